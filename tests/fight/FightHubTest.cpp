// The fight hub's event rows from the server's list: a row that starts in an
// hour (its button, countdown, day information and start notice), the
// ending-soon and end notices, the level lock, pooled rows with a repeated
// id, a picture that arrives after its row was reused, and which picture
// addresses are fetched at all.

#include <chrono>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "connection/notifications/LocalNotifications.h"
#include "fight/hub/FightScreenArena.h"
#include "fight/hub/FightScreenEvent.h"
#include "fight/hub/FightScreenUI.h"
#include "foundation/data/CharacterManager.h"
#include "foundation/localization/LocalizationManager.h"
#include "foundation/settings/GameState.h"
#include "foundation/ui/Countdown.h"
#include "foundation/ui/ScreenControllerUI.h"
#include "foundation/ui/UISetup.h"
#include "foundation/util/Constants.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/net/IoLoop.h"
#include "platform/render/Texture2D.h"
#include "platform/services/NotificationService.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIFactory.h"
#include "platform/ui/UITree.h"
#include "tests/support/EngineTest.h"
#include "tests/support/GameServerProcess.h"

namespace Korvane::Testing {
namespace {

using Json = nlohmann::ordered_json;

// Feeds hand-built event lists to a live FightScreenUI, then reads back the row objects and the
// local notifications they scheduled. Row builds one list entry, UpdateCurrentEvents fills the
// screen from it, and Shown finds the resulting row by its id text. Row objects come from a pool,
// so the same object can stand for different events from one list to the next. The derived picture
// fixture adds a running local server and points the socket server constant at it. The player
// level, the server address and the localization tables are static state outside the fixture.
class FightHubTest : public Platform::Testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Level 9 sits just under the 10 that the lock test asks for and above the 1 used by the
        // countdown test.
        CharacterManager::Player.Level = 9;
        auto object = Platform::GameObject::Create("FightScreen");
        screen = object->AddComponent<FightScreenUI>().Get();
        Step();
    }
    // Ids, booleans and seconds are all written as text. The extras are applied after the
    // defaults, so a key given there replaces the default, as is_visible "False" does for a hidden
    // row.
    static Json Row(int id, Json extra = Json::object()) {
        Json row = {{"event_excel_id", std::to_string(id)}, {"is_visible", "True"}};
        for (const auto& [key, value] : extra.items()) row[key] = value;
        return row;
    }
    // The lookup key is the id in decimal text, so -5 is found under "-5". at() throws for an id
    // with no row, which fails the test instead of adding an empty entry. The reference is to a
    // pooled object: after the next list it may show another event.
    FightScreenEvent& Shown(int id) { return *screen->currentItems.at(std::to_string(id)).Get(); }
    // The result is empty when no notice is pending under that id. The tests read three ranges per
    // event: 10000 + id for the start, 20000 + id for ending soon and 30000 + id for the end.
    static std::optional<Platform::LocalNotification> Notice(int id) {
        return Platform::Notifications::Instance().Find(id);
    }
    FightScreenUI* screen = nullptr;
};

TEST_F(FightHubTest, AnEventInAnHourShowsItsButtonAndCountdownAndSchedulesItsStart) {
    screen->UpdateCurrentEvents({{"events",
                                  {Row(7, {{"seconds_to_start", "3600"},
                                           {"show_coming_soon", "False"},
                                           {"seconds_to_end", "90000"},
                                           {"level_required", "1"}})}}});
    FightScreenEvent& row = Shown(7);
    EXPECT_TRUE(row.GetGameObject().ActiveSelf());
    EXPECT_TRUE(row.notAvailableButton->ActiveSelf());
    EXPECT_TRUE(row.eventStartCountdown->GetGameObject().ActiveSelf());
    EXPECT_TRUE(row.eventStartCountdown->IsCountDownActive());
    EXPECT_FALSE(row.dayInfo->ActiveSelf());
    EXPECT_FALSE(row.comingSoonText->ActiveSelf());
    // The required level is 1 and the player has 9, so it is the wait for the start, not the
    // level, that disables the button.
    EXPECT_FALSE(row.bgmButton->IsInteractable());

    // The clock is read after the update, so the measured distance can fall slightly short of 3600
    // s. The 2 s tolerance absorbs that.
    const auto now = Platform::Time::WallClock();
    const auto start = Notice(10000 + 7);
    ASSERT_TRUE(start.has_value());
    EXPECT_NEAR(std::chrono::duration<double>(start->fireTime - now).count(), 3600.0, 2.0);
    // 90000 s to the end: the ending-soon notice a day before, the end one at the end.
    const auto soon = Notice(20000 + 7);
    ASSERT_TRUE(soon.has_value());
    // 90000 - 86400 = 3600, so here the ending-soon notice falls at the same moment as the start
    // notice.
    EXPECT_NEAR(std::chrono::duration<double>(soon->fireTime - now).count(), 3600.0, 2.0);
    ASSERT_TRUE(Notice(30000 + 7).has_value());
}

TEST_F(FightHubTest, ComingSoonReplacesTheCountdownAndAShortEventCancelsItsEndingSoonNotice) {
    screen->UpdateCurrentEvents({{"events",
                                  {Row(3, {{"seconds_to_start", "3600"},
                                           {"show_coming_soon", "True"},
                                           {"seconds_to_end", "86400"}})}}});
    FightScreenEvent& row = Shown(3);
    EXPECT_TRUE(row.comingSoonText->ActiveSelf());
    EXPECT_FALSE(row.eventStartCountdown->GetGameObject().ActiveSelf());
    // 86400 - 86400 leaves 0 s before the ending-soon notice, so none may be pending, while the
    // end notice still has a full day to go.
    EXPECT_FALSE(Notice(20000 + 3).has_value());
    EXPECT_TRUE(Notice(30000 + 3).has_value());

    // The same id comes again with no start time and 0 s to the end. A new list therefore has to
    // cancel what the earlier one scheduled, not just add to it.
    screen->UpdateCurrentEvents({{"events", {Row(3, {{"seconds_to_end", "0"}})}}});
    EXPECT_FALSE(Notice(10000 + 3).has_value());
    EXPECT_FALSE(Notice(30000 + 3).has_value());
}

TEST_F(FightHubTest, ATitleOrDescriptionSentAsAKeyShowsItsText) {
    // The texts must be in place before the list arrives, because the row's labels are checked
    // right after the update with no frame between.
    Localization::LocalizationManager::UpdateServerLocalization(
        Json::array({{{"key", "#war_title"}, {"text", "Guild war"}},
                     {{"key", "#war_text"}, {"text", "Join the war"}}}));
    struct Case {
        const char* title;
        const char* description;
        const char* shownTitle;
        const char* shownDescription;
    };
    // The first case resolves keys and the second passes plain text through. In both, the title is
    // shown in capitals and the description keeps its case. Both use id 4, so the second pass also
    // proves that refilling a row replaces its old texts.
    for (const Case& c : {Case{"#war_title", "#war_text", "GUILD WAR", "Join the war"},
                          Case{"Tower of trials", "Climb", "TOWER OF TRIALS", "Climb"}}) {
        screen->UpdateCurrentEvents(
            {{"events", {Row(4, {{"title", c.title}, {"description", c.description}})}}});
        EXPECT_EQ(Shown(4).titleText->GetText(), c.shownTitle);
        EXPECT_EQ(Shown(4).descriptionText->GetText(), c.shownDescription);
    }
}

TEST_F(FightHubTest, ALevelBelowTheEventsShowsTheLockAndDisablesPlay) {
    // The "@" stands where the required level goes. "from level @" with 10 becomes "from level 10"
    // and is then shown in capitals.
    Localization::LocalizationManager::UpdateServerLocalization(
        Json::array({{{"key", "#BLOCKED_DESC"}, {"text", "from level @"}}}));
    // The player's 9 is one short of the 10 asked for, the closest value that still locks the row.
    screen->UpdateCurrentEvents({{"events", {Row(4, {{"level_required", "10"}})}}});
    FightScreenEvent& row = Shown(4);
    EXPECT_TRUE(row.lockedText->GetGameObject().ActiveSelf());
    EXPECT_EQ(row.lockedText->GetText(), "FROM LEVEL 10");
    EXPECT_FALSE(row.bgmButton->IsInteractable());
    // The entry has no seconds_to_start, so the day information is shown even though the row is
    // locked. In the countdown test it is hidden.
    EXPECT_TRUE(row.dayInfo->ActiveSelf());
}

TEST_F(FightHubTest, RowsReturnToThePoolOnEveryListAndARepeatedIdKeepsItsRow) {
    // The screen starts with three spare rows, fewer than the next list needs, so the pool is
    // forced to grow.
    EXPECT_EQ(screen->FreeRows(), 3u);
    screen->UpdateCurrentEvents(
        {{"events",
          {Row(1), Row(1), Row(2), Json("not a row"), Row(-5, {{"is_visible", "False"}})}}});
    // Five entries give four items: ids 1, 2 and -5 take one each, the second 1 adds none, and the
    // entry that is plain text still takes one.
    EXPECT_EQ(screen->currentItems.size(), 4u);
    EXPECT_EQ(screen->FreeRows(), 0u);
    // A hidden event keeps its place in currentItems; just its object is inactive.
    EXPECT_FALSE(Shown(-5).GetGameObject().ActiveSelf());
    // A row without id schedules nothing.
    EXPECT_FALSE(Notice(10000 - 5).has_value());
    screen->UpdateCurrentEvents({{"events", Json::array()}});
    EXPECT_TRUE(screen->currentItems.empty());
    // An empty list hands back all four rows, including the one created beyond the first three.
    EXPECT_EQ(screen->FreeRows(), 4u);
}

TEST_F(FightHubTest, APictureThatArrivesAfterItsRowWasReusedSetsNothingOnIt) {
    // Gives event 2 a known picture in advance. If the late answer for event 1 were applied to the
    // reused row, it would overwrite this name and the last checks would notice.
    screen->eventImages[2] = "ServerEvents/event_2";
    // Refused at once; its fallback comes a frame later.
    screen->UpdateCurrentEvents(
        {{"events", {Row(1, {{"image_url", "http://pictures.example/one.png"}})}}});
    // The address is kept to prove that the next list reuses this very object.
    FightScreenEvent* row = &Shown(1);
    screen->UpdateCurrentEvents({{"events", {Row(2)}}});
    // Without this reuse the rest of the test would prove nothing, so it is an assertion that
    // stops the test.
    ASSERT_EQ(&Shown(2), row);
    // These frames give the fallback for event 1 time to arrive while its old row already shows
    // event 2.
    Step();
    Step();
    EXPECT_EQ(row->image->GetSprite(), "ServerEvents/event_2");
    // The late result is still recorded under its own event, as the default picture, although no
    // row shows that event now.
    EXPECT_EQ(screen->eventImages.at(1), FightScreenUI::K_DEFAULT_PICTURE);
}

// A picture downloaded from the local server reaches its row, and a row
// refilled with the same event later shows it from the cache.
class FightHubPictureTest : public FightHubTest {
protected:
    // The old address is saved before it is replaced. A server that does not start is a fatal
    // failure here, and gtest then skips the test body.
    void SetUp() override {
        FightHubTest::SetUp();
        std::string error;
        ASSERT_TRUE(server.Start({}, &error)) << error;
        base = "http://127.0.0.1:" + std::to_string(server.Port());
        saved = Constants::SOCKET_SERVER();
        // Plain http pictures are accepted just when the game server is itself local, so without
        // this address the download would be refused.
        Constants::SetSocketServer(base + "/core/");
    }
    // Undoes SetUp in reverse: the address first, then the server, then the base fixture.
    void TearDown() override {
        Constants::SetSocketServer(saved);
        server.Stop();
        FightHubTest::TearDown();
    }
    TestSupport::GameServerProcess server;
    std::string base;
    std::string saved;
};

TEST_F(FightHubPictureTest, ADownloadedPictureReachesItsRowAndIsReusedFromTheCache) {
    screen->UpdateCurrentEvents({{"events", {Row(5, {{"image_url", base + "/test/image.png"}})}}});
    FightScreenEvent* row = &Shown(5);
    // The download runs over a real socket, so the limit is measured in real time and not on the
    // engine's clock.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline && row->image->GetSprite().empty()) {
        // Step runs engine frames and RunFor gives the network loop real time. The loop needs
        // both, for the transfer and for the row that shows its result.
        Step();
        Platform::Net::RunFor(std::chrono::milliseconds(5));
    }
    // Also covers the timeout: when the ten seconds run out, the name is still empty and the test
    // stops here.
    ASSERT_EQ(row->image->GetSprite(), "ServerEvents/event_5");
    const Platform::Texture2D* picture = row->Picture();
    ASSERT_NE(picture, nullptr) << "the row names a picture it does not hold";
    EXPECT_EQ(picture->GetWidth(), 2);
    EXPECT_EQ(picture->GetHeight(), 2);
    bool red = false;
    // One opaque pure red texel in the 2 by 2 picture is enough to show that the served pixels
    // were decoded, since a blank texture has none.
    for (const Platform::Color32& texel : picture->GetPixels32())
        red |= texel.r == 255 && texel.g == 0 && texel.b == 0 && texel.a == 255;
    EXPECT_TRUE(red) << "the server's pixels";

    // Rebuilt: the same row object now shows another event, then this one again.
    screen->UpdateCurrentEvents({{"events", {Row(6)}}});
    // Event 6 has no picture address. The reused row must let go of event 5's texture instead of
    // showing it under another event.
    EXPECT_EQ(Shown(6).Picture(), nullptr);
    screen->UpdateCurrentEvents({{"events", {Row(5, {{"image_url", base + "/test/image.png"}})}}});
    EXPECT_EQ(Shown(5).image->GetSprite(), "ServerEvents/event_5");
    // The same pointer means the same texture object. No frame or network time passes after the
    // update, so the picture must be there at once.
    EXPECT_EQ(Shown(5).Picture(), picture) << "from the cache, not downloaded again";
}

// The hub's own notices are built from keys: the box shows their texts.
TEST_F(FightHubTest, TheArenaAnnouncementAndTheNotYetOpenNoticeShowTexts) {
    using Localization::LocalizationManager;
    // Reloads English from a clean start, since the notices are compared with the loaded texts.
    LocalizationManager::Shutdown();
    LocalizationManager::LoadHelperEnglishLanguage();
    LocalizationManager::LoadLanguage(Localization::Language::English);
    UISetup::Install();
    auto canvas = Platform::UIFactory::CreateCanvas("SceneCanvas");
    canvas->GetGameObject().AddComponent<ScreenControllerUI>();
    Step();
    // The order is title, text, button; the later checks index the result as 0, 1 and 2.
    const auto boxTexts = [] {
        return std::vector<std::string>{Platform::UITree::ReadText("MessageBox/Box/Title"),
                                        Platform::UITree::ReadText("MessageBox/Box/Text"),
                                        Platform::UITree::ReadText("MessageBox/Box/Button")};
    };

    GameState::SetShowArenaUnlocked(true);
    auto arena = Platform::GameObject::Create("Arena")->AddComponent<FightScreenArena>();
    arena->CheckShowArenaUnlocked();
    EXPECT_EQ(boxTexts(),
              (std::vector<std::string>{LocalizationManager::GetLocalizedValue("#notice"),
                                        LocalizationManager::GetLocalizedValue("#VERSUS_UNBLOCKED"),
                                        LocalizationManager::GetLocalizedValue("#OK")}));
    // The first box has to be closed and a frame run before the next notice. Otherwise boxTexts
    // could still read the arena's announcement.
    ASSERT_TRUE(Platform::UITree::Click("MessageBox/Box/Button"));
    Step();

    screen->UpdateCurrentEvents({{"events", {Row(7, {{"seconds_to_start", "3600"}})}}});
    Shown(7).OnNotAvailablePress();
    const std::vector<std::string> shown = boxTexts();
    EXPECT_EQ(shown[0], LocalizationManager::GetLocalizedValue("#notice"));
    // rfind with position 0 tests for a prefix. The remaining time that follows depends on the
    // clock, so it is left out of the comparison.
    EXPECT_EQ(shown[1].rfind(LocalizationManager::GetLocalizedValue("#available_in") + " ", 0), 0u)
        << shown[1];
    EXPECT_EQ(shown[2], LocalizationManager::GetLocalizedValue("#OK"));
    // A key without a text could make both sides of the comparisons above equal and still show the
    // raw key. The leading '#' gives that away.
    for (const std::string& text : shown) EXPECT_NE(text.front(), '#') << text;
    UISetup::Uninstall();
    LocalizationManager::Shutdown();
}

TEST_F(FightHubTest, OnlySecureOrLocalPictureAddressesAreFetched) {
    const std::string server = Constants::SOCKET_SERVER();
    struct Case {
        const char* server;
        const char* url;
        bool allowed;
    };
    // With an https game server just https pictures pass, and even a local http address is
    // refused. With a local http server, local http passes, while another host, another scheme or
    // text that is no address is refused.
    for (const Case& c : {Case{"https://game.example/core/", "https://cdn.example/a.png", true},
                          Case{"https://game.example/core/", "http://cdn.example/a.png", false},
                          Case{"https://game.example/core/", "http://127.0.0.1:8080/a.png", false},
                          Case{"http://127.0.0.1:9000/core/", "http://127.0.0.1:9000/a.png", true},
                          Case{"http://127.0.0.1:9000/core/", "http://cdn.example/a.png", false},
                          Case{"http://127.0.0.1:9000/core/", "ftp://127.0.0.1/a.png", false},
                          Case{"http://127.0.0.1:9000/core/", "not an address", false}}) {
        // The verdict depends on the current game server as well as the picture address, so the
        // server is set before the call.
        Constants::SetSocketServer(c.server);
        EXPECT_EQ(FightScreenUI::IsAllowedPictureUrl(c.url), c.allowed) << c.server << " " << c.url;
    }
    // The loop uses EXPECT, which does not leave the test on a failure, so this restore is still
    // reached.
    Constants::SetSocketServer(server);
}

}  // namespace
}  // namespace Korvane::Testing
