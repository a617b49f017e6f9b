// The members' chest against the local game server over real sockets: only
// a member claims, only the record's chest, once a period; every refusal is
// the server's error and grants nothing.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "connection/ConnectionManager.h"
#include "connection/CoreManager.h"
#include "connection/SocketManager.h"
#include "tests/support/SignedInWireTest.h"

namespace {

using Json = nlohmann::ordered_json;
using Korvane::CoreManager;
using Korvane::SocketManager;

// Claims the chest through CoreManager and judges the outcome by which of two events comes back, a
// chest record or a server error, each collected in its own vector. Membership and the length of
// the period are set on the server through its control channel, which also lists the claims it
// received. Server state carries over from one claim to the next within a test, so the order of
// claims matters.
class MemberChestWireTest : public TestSupport::SignedInWireTest {
protected:
    void SetUp() override {
        StartServer({{"id", "u1"}, {"password", "secret"}});
        if (HasFatalFailure())
            return;
        // Both handlers are in place before signing in, so an answer cannot arrive unheard. A
        // missing field is stored as a default, which still counts as an answer.
        m_info = CoreManager::OnMemberChestInfoUpdated.Add(
            [this](const Json& map) { records.push_back(map.value("member_chest_info", Json())); });
        m_errors = CoreManager::ServerErrorReceived.Add(
            [this](const Json& map) { errors.push_back(map.value("message", "")); });
        ConnectAndSignIn();
    }
    void TearDown() override {
        // The handlers capture this fixture and the events are static, so they must be removed
        // before it goes away.
        CoreManager::OnMemberChestInfoUpdated.Remove(m_info);
        CoreManager::ServerErrorReceived.Remove(m_errors);
        SignedInWireTest::TearDown();
    }
    void SetMember(int seconds) {
        ASSERT_TRUE(
            m_server.ControlOk("set_account", {{"id", "u1"}, {"member_remaining_time", seconds}}));
    }
    // Claims and waits for the answer: the record again or an error.
    void Claim(int excelId) {
        // Counted before sending, since the wait ends on the first growth of either vector. An
        // unrelated server error would end it too.
        const size_t before = records.size() + errors.size();
        core->C_ClaimMemberChest(excelId);
        ASSERT_TRUE(RunUntil([&] { return records.size() + errors.size() > before; }));
    }
    Json Claims() { return m_server.Control("member_chest", Json::object())["claims"]; }

    std::vector<Json> records;
    std::vector<std::string> errors;

private:
    int m_info = 0;
    int m_errors = 0;
};

TEST_F(MemberChestWireTest, OnlyAMemberClaimsTheRecordsChestOnceAPeriod) {
    core->C_GetMemberChestInfo();
    ASSERT_TRUE(RunUntil([&] { return !records.empty(); }));
    EXPECT_EQ(records.back().value("excel_id", ""), "20");
    EXPECT_EQ(records.back().value("seconds_to_chest_available", ""), "0");
    EXPECT_EQ(records.back().value("first_time_member_chest", ""), "True");

    struct Step {
        const char* what;
        int memberSeconds;
        int excelId;
        const char* error;  // nullptr: granted
    };
    // The order matters: the third step's grant uses up the period, which is what makes the
    // fourth, identical claim fail.
    const Step steps[] = {
        {"not a member", 0, 20, "ERR_NOT_A_MEMBER"},
        {"a member, another chest", 3600, 21, "ERR_NO_SUCH_ITEM"},
        {"a member, the chest", 3600, 20, nullptr},
        {"again in the same period", 3600, 20, "ERR_MEMBER_CHEST_NOT_AVAILABLE"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        SetMember(s.memberSeconds);
        // Emptied for each step so that the sizes below speak of this claim alone.
        errors.clear();
        records.clear();
        Claim(s.excelId);
        if (s.error) {
            ASSERT_EQ(errors.size(), 1u);
            EXPECT_EQ(errors[0], s.error);
            EXPECT_TRUE(records.empty());
        } else {
            EXPECT_TRUE(errors.empty());
            ASSERT_EQ(records.size(), 1u);
            // The seconds come as text. A missing field reads as 0 and fails the bound below
            // instead of throwing.
            const int next = std::stoi(records[0].value("seconds_to_chest_available", "0"));
            EXPECT_GT(next, 86000);
            EXPECT_EQ(records[0].value("first_time_member_chest", ""), "False");
        }
    }
    const Json claims = Claims();
    // Refused claims are listed as well, so four steps give four entries with one granted.
    ASSERT_EQ(claims.size(), 4u) << claims.dump();
    int granted = 0;
    for (const Json& c : claims) granted += c.value("granted", false) ? 1 : 0;
    EXPECT_EQ(granted, 1);
}

TEST_F(MemberChestWireTest, ANewPeriodMakesTheChestClaimableAgain) {
    SetMember(3600);
    // With a period of zero seconds the chest is due again at once, so two claims in a row both
    // return a record. A negative period is refused by the server, as the last line checks.
    ASSERT_TRUE(m_server.ControlOk("member_chest", {{"period_seconds", 0}}));
    Claim(20);
    Claim(20);
    EXPECT_TRUE(errors.empty());
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[1].value("seconds_to_chest_available", ""), "0");
    EXPECT_FALSE(m_server.ControlOk("member_chest", {{"period_seconds", -1}}));
}

}  // namespace
