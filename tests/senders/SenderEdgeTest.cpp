// The senders that do more than fill the map: the tower-event unsubscribe that
// only goes out while logged in, the equipment change that refuses a broken
// pairing, the login's language fallback, secrets kept out of the trace, and
// the cheat commands that a release build must not carry.

#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "connection/CoreManager.h"
#include "foundation/localization/Localization.h"
#include "foundation/settings/GameState.h"
#include "platform/core/KeyValueStore.h"
#include "platform/core/Log.h"
#include "platform/core/Trace.h"
#include "tests/senders/RecordingSocket.h"

namespace SendersTest {
namespace {

using Korvane::CoreManager;

// Cheats ask the server for free gems and items: only debug builds have them.
template <class T>
concept HasCheatCommands = requires(T& core) {
    core.C_AddGems();
    core.C_AddAllItemsToInventory();
    core.C_LearnAllTalents();
    core.C_CompleteCampaignProgression();
};
#ifdef KORVANE_DEBUG
static_assert(HasCheatCommands<CoreManager>);
#else
static_assert(!HasCheatCommands<CoreManager>, "a release client must not carry the cheats");
#endif

std::vector<std::string> Names(const std::vector<const Emitted*>& commands) {
    std::vector<std::string> names;
    for (const Emitted* e : commands) names.push_back(e->map.value("command", ""));
    return names;
}

using TowerUnsubscribeTest = SenderSession;

TEST_F(TowerUnsubscribeTest, LoggedOutSendsNothingAndTakesNoSeq) {
    // Before any socket, and connected but before the login reply.
    core->C_TowerEventUnsubscribeRooms();
    Connect();
    const int seq = core->Seq();
    core->C_TowerEventUnsubscribeRooms();

    EXPECT_TRUE(Commands().empty());
    EXPECT_TRUE(core->GetCommandsBuffer().Empty());
    EXPECT_EQ(core->Seq(), seq);

    // Nothing of it comes out after the login either, unlike a command that is
    // buffered while logged out.
    core->C_GetServerEvents();
    Login();
    const auto sent = Commands();
    ASSERT_EQ(Names(sent), std::vector<std::string>{"c_get_server_events"});
    EXPECT_EQ(sent[0]->map.value("seq", -1), 1);
}

TEST_F(TowerUnsubscribeTest, LoggedInGoesOutBuffered) {
    ConnectAndLogin();
    ClearEmits();
    core->C_TowerEventUnsubscribeRooms();
    core->C_GetServerEvents();
    EXPECT_EQ(Names(Commands()),
              (std::vector<std::string>{"c_tower_event_unsubscribe_rooms_character",
                                        "c_get_server_events"}));
    EXPECT_EQ(core->GetCommandsBuffer().Seqs(), (std::vector<int>{1, 2}));
}

using EquipTest = SenderSession;

TEST_F(EquipTest, IdsAndSlotsOfDifferentLengthsAreNotSent) {
    ConnectAndLogin();
    ClearEmits();
    Platform::LogCapture log;
    const int seq = core->Seq();

    core->C_ChangeEquippedItems({"it-1", "it-2"}, {0});

    EXPECT_TRUE(Commands().empty());
    EXPECT_EQ(core->Seq(), seq);
    EXPECT_TRUE(core->GetCommandsBuffer().Empty());
    EXPECT_EQ(log.Count(Platform::LogLevel::Error), 1u);

    // Empty lists are a valid pairing (nothing equipped).
    core->C_ChangeEquippedItems({}, {});
    const auto sent = Commands();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]->map["data"].dump(), R"({"ids":[],"slots":[]})");
}

using LoginTest = SenderSession;

TEST_F(LoginTest, LanguageIsTheChosenOneElseTheDevicesMapped) {
    struct Case {
        const char* name;
        const char* device;  // nullptr: no device source (reads English)
        int chosen;          // -1: the player never chose
        int expected;
    };
    const Case cases[] = {
        {"chosen wins over the device", "German", 4, 4},
        {"device language", "German", -1, 3},
        {"device variant of a language", "ChineseSimplified", -1, 6},
        {"device language without texts", "Catalan", -1, 1},
        {"unknown device language", "Klingon", -1, 0},
        {"no device source", nullptr, -1, 0},
    };
    Connect();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Platform::KeyValueStore::Instance().DeleteKey("game_language");
        if (c.chosen >= 0)
            Korvane::GameState::SetLanguage(static_cast<Korvane::Localization::Language>(c.chosen));
        Korvane::Localization::Localization::SetSystemLanguageSource(
            c.device ? Korvane::Localization::Localization::SystemLanguageSource(
                           [device = std::string(c.device)] { return device; })
                     : nullptr);
        ClearEmits();
        core->C_Login("user-1", "pw");
        const auto sent = Commands();
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0]->map["data"].value("language", -100), c.expected);
    }
}

TEST_F(LoginTest, RemembersTheUserIdAndGoesOutBeforeLogin) {
    Connect();
    core->C_Login("user-7", "pw");
    EXPECT_EQ(core->LoginUserId(), "user-7");
    const auto sent = Commands();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_FALSE(sent[0]->map.contains("seq"));
    EXPECT_EQ(sent[0]->map["data"].value("reset", -1), 1);
}

using SecretsTest = SenderSession;

// Passwords, the recovery code, the push token and store receipts reach the
// server but never the trace or the log.
TEST_F(SecretsTest, NeverReachTheTraceOrTheLog) {
    Platform::TraceCapture trace;
    Platform::LogCapture log;
    const Platform::LogLevel level = Platform::Log::GetMinLevel();
    Platform::Log::SetMinLevel(Platform::LogLevel::Debug);
    Connect();
    core->C_Login("user-1", "pw-9f2c1");
    core->C_GetUser("ann@example.com", "CODE-5521");
    core->C_SendDeviceInfo("push-7f1e");  // buffered while logged out: traced as queued
    core->C_BuyInAppPurchase("rcpt-2b9d", "google_play");
    Login();  // the buffer goes out: traced as sent
    core->C_SendDeviceInfo("push-7f1e");
    core->C_BuyInAppPurchase("rcpt-2b9d", "google_play");
    Platform::Log::SetMinLevel(level);

    std::string wire;
    for (const Emitted* e : Commands()) wire += e->wire;
    std::string traced;
    for (const auto& entry : trace.Entries()) traced += entry.line + "\n";
    ASSERT_FALSE(traced.empty()) << "the commands are traced";
    for (const char* secret : {"pw-9f2c1", "CODE-5521", "push-7f1e", "rcpt-2b9d"}) {
        SCOPED_TRACE(secret);
        EXPECT_NE(wire.find(secret), std::string::npos) << "the server must get it";
        EXPECT_EQ(traced.find(secret), std::string::npos);
        EXPECT_FALSE(log.Contains(secret));
    }
}

}  // namespace
}  // namespace SendersTest
