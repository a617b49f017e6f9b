// The whole client command catalogue against its fixture: every sender, sent
// through the real CoreManager, must put exactly its command on the wire with
// its data keys in order and in their wire forms, number and buffer it by its
// kind, and leave nothing of itself in the shared data map.

#include <cctype>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "connection/CoreManager.h"
#include "tests/senders/RecordingSocket.h"
#include "tests/senders/SenderTable.h"

namespace SendersTest {
namespace {

#ifdef KORVANE_DEBUG
constexpr bool kDebugBuild = true;
#else
constexpr bool kDebugBuild = false;
#endif

const Json& Fixture() {
    static const Json fixture = [] {
        std::ifstream in(std::string(KORVANE_SOURCE_DIR) +
                         "/tests/senders/fixtures/catalogue.json");
        std::stringstream text;
        text << in.rdbuf();
        return Json::parse(text.str(), nullptr, false);
    }();
    return fixture;
}

// The rows of the commands this build carries.
std::vector<Json> BuildRows() {
    std::vector<Json> rows;
    const Json& fixture = Fixture();
    if (!fixture.is_object() || !fixture.contains("rows"))
        return rows;
    for (const Json& row : fixture["rows"]) {
        if (row.value("debug", false) && !kDebugBuild)
            continue;
        rows.push_back(row);
    }
    return rows;
}

// The envelope the row's command must go out in, seq taken from before the send.
Json ExpectedEnvelope(const Json& row, int seq) {
    Json envelope = Json::object();
    envelope["command"] = row["command"];
    envelope["data"] = row["data"];
    if (row["kind"] != "unnumbered")
        envelope["seq"] = seq;
    return envelope;
}

std::string TestName(const testing::TestParamInfo<Json>& info) {
    std::string name;
    for (char c : RowKey(info.param)) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name;
}

class SenderCatalogueTest : public SenderSession, public testing::WithParamInterface<Json> {};

TEST_P(SenderCatalogueTest, PutsItsCommandOnTheWire) {
    const Json& row = GetParam();
    const auto sender = SenderTable().find(RowKey(row));
    ASSERT_NE(sender, SenderTable().end()) << "no way to call " << RowKey(row);

    Connect();
    if (!row.value("logged_out", false))
        Login();
    ClearEmits();
    const int seqBefore = core->Seq();
    const size_t bufferedBefore = core->GetCommandsBuffer().Size();

    sender->second(*core);

    const auto commands = Commands();
    ASSERT_EQ(commands.size(), 1u);
    const Json expected = ExpectedEnvelope(row, seqBefore);
    // The exact packet text: name, key order, numbers without ".0", JSON booleans.
    EXPECT_EQ(commands[0]->wire, WireOf("command", expected));

    const std::string kind = row["kind"];
    EXPECT_EQ(core->Seq(), kind == "unnumbered" ? seqBefore : seqBefore + 1)
        << "a numbered command takes exactly one seq, an unnumbered one none";
    const auto& buffer = core->GetCommandsBuffer();
    if (kind == "buffered") {
        ASSERT_EQ(buffer.Size(), bufferedBefore + 1);
        const Korvane::CommandBufferItem* item = buffer.Find(seqBefore);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->Command(), row["command"].get<std::string>());
        // The resend copy is what the server gets if the first send is lost.
        EXPECT_EQ(item->Data().dump(), row["data"].dump());
    } else {
        EXPECT_EQ(buffer.Size(), bufferedBefore) << "sign-in commands are never resent";
    }
}

INSTANTIATE_TEST_SUITE_P(Catalogue, SenderCatalogueTest, testing::ValuesIn(BuildRows()), TestName);

TEST(SenderCatalogue, FixtureAndSenderTableCoverTheSameSenders) {
    ASSERT_TRUE(Fixture().is_object()) << "catalogue fixture missing or not JSON";
    std::set<std::string> rowKeys;
    std::set<std::string> senders;
    std::set<std::string> commands;
    for (const Json& row : BuildRows()) {
        EXPECT_TRUE(rowKeys.insert(RowKey(row)).second) << "duplicate row " << RowKey(row);
        senders.insert(row.value("sender", ""));
        commands.insert(row.value("command", ""));
    }
    std::set<std::string> tableKeys;
    for (const auto& [key, call] : SenderTable()) tableKeys.insert(key);
    EXPECT_EQ(rowKeys, tableKeys);

    if (kDebugBuild) {
        // The full catalogue: two quest senders share "c_get_current_server_quests".
        EXPECT_EQ(senders.size(), 107u);
        EXPECT_EQ(commands.size(), 106u);
    }
}

TEST(SenderCatalogue, FixtureKindsMatchTheCommandStream) {
    for (const Json& row : BuildRows()) {
        const std::string command = row.value("command", "");
        const std::string kind = row.value("kind", "");
        EXPECT_EQ(Korvane::CoreManager::MustAddCommandToBuffer(command), kind == "buffered")
            << command;
    }
}

// All senders one after another in one session, as a player's run would: the
// shared data map is refilled by each, so a sender that forgot to clear it, or
// a buffered copy that still shared it, shows here and not in a fresh session.
TEST_F(SenderSession, WholeCatalogueInOneSessionKeepsEveryCommandApart) {
    const std::vector<Json> rows = BuildRows();
    ASSERT_FALSE(rows.empty());

    auto sendRow = [&](const Json& row) {
        ClearEmits();
        const int seqBefore = core->Seq();
        SenderTable().at(RowKey(row))(*core);
        const auto commands = Commands();
        ASSERT_EQ(commands.size(), 1u) << RowKey(row);
        EXPECT_EQ(commands[0]->wire, WireOf("command", ExpectedEnvelope(row, seqBefore)))
            << RowKey(row);
    };

    Connect();
    for (const Json& row : rows) {
        if (row.value("logged_out", false))
            sendRow(row);
    }
    Login();
    std::vector<std::pair<int, const Json*>> buffered;
    for (const Json& row : rows) {
        if (row.value("logged_out", false))
            continue;
        if (row["kind"] == "buffered")
            buffered.emplace_back(core->Seq(), &row);
        sendRow(row);
    }

    // No acknowledgement came: 5 s after the last send every buffered command
    // goes out again, in issue order, each with its own data.
    ClearEmits();
    Advance(5.1);
    const auto resent = Commands();
    ASSERT_EQ(resent.size(), buffered.size());
    for (size_t i = 0; i < resent.size(); ++i) {
        const Json& row = *buffered[i].second;
        const Json& envelope = resent[i]->map;
        EXPECT_EQ(envelope.value("command", ""), row["command"].get<std::string>());
        EXPECT_EQ(envelope.value("seq", -1), buffered[i].first);
        EXPECT_EQ(envelope["data"].dump(), row["data"].dump()) << RowKey(row);
    }
}

}  // namespace
}  // namespace SendersTest
