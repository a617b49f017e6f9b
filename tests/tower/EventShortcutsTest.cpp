// The home banner's event shortcuts: one panel per event, the carousel
// restarted once, routed shortcut data, and the event pictures.

#include <chrono>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "foundation/data/CharacterManager.h"
#include "foundation/localization/LocalizationManager.h"
#include "foundation/util/Constants.h"
#include "menu/HomeBanner.h"
#include "platform/core/GameObject.h"
#include "platform/core/Trace.h"
#include "platform/net/IoLoop.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIFactory.h"
#include "progression/events/EventShortcut.h"
#include "progression/events/EventShortcutManager.h"
#include "tests/support/DispatchSupport.h"
#include "tests/support/GameServerProcess.h"

namespace TowerTest {
namespace {

using Json = nlohmann::ordered_json;
using Korvane::EventShortcut;
using Korvane::EventShortcutManager;

// One row of the server's event list. Numbers travel as strings, and the default row has already
// started and ends in an hour. The picture's host uses the reserved .invalid domain, which never
// resolves, so tests that care about pictures overwrite image_url.
Json Event(int id, int type, const std::string& title, int secondsToEnd = 3600) {
    return Json{{"event_excel_id", std::to_string(id)},
                {"event_type", std::to_string(type)},
                {"seconds_to_start", "0"},
                {"seconds_to_end", std::to_string(secondsToEnd)},
                {"title", title},
                {"description", "#event_text"},
                {"image_url", "https://pictures.invalid/e.png"}};
}

class EventShortcutsTest : public Korvane::Testing::SignedInFixture {
protected:
    void SetUp() override {
        SignedInFixture::SetUp();
        auto canvas = Platform::UIFactory::CreateCanvas("HomeCanvas", 5);
        banner = Korvane::HomeBanner::Create(
            Platform::Ref<Platform::GameObject>(canvas->GetGameObject()));
        manager = EventShortcutManager::Build(
            Platform::Ref<Platform::GameObject>(canvas->GetGameObject()), banner);
        // The first test expects the event list to have been requested exactly once by the time
        // this frame is over.
        Step();
    }

    // Hands the client a pack as if the server had sent it, then runs a frame before the caller
    // checks anything. The sequence number is read afresh on each call to be one past the last
    // acknowledged: with Ack() at 4 the pack carries 5.
    void Deliver(const Json& subcommands) {
        socket->Deliver(
            "subcommands_pack",
            Json::array({Json{{"seq", core->Ack() + 1}, {"subcommands", subcommands}}}));
        Step();
    }
    void Events(const Json& rows) {
        Deliver(Json::array({Sub("s_update_server_events", {{"events", rows}})}));
    }
    // Counts over everything the socket has sent, including what SetUp caused, so a test about one
    // later request compares with an earlier count.
    size_t CountSent(const std::string& name) {
        size_t n = 0;
        for (const auto& command : socket->CommandsSent()) n += command == name;
        return n;
    }
    // at() throws if the list is shorter than expected. The entry must still be alive, because it
    // is dereferenced without a check.
    EventShortcut& Shortcut(size_t i) { return *manager->_eventShortcutsList.at(i); }

    Platform::Ref<Korvane::HomeBanner> banner;
    Platform::Ref<EventShortcutManager> manager;
};

// The second delivery repeats ids 1 and 4, so the two panels are reused and only the text changes.
// The accented title checks that upper-casing goes beyond ASCII.
TEST_F(EventShortcutsTest, TwoEventsMakeTwoPanelsAndRestartOnceThenOnlyRetitle) {
    EXPECT_EQ(CountSent("c_get_server_events"), 1u);
    Platform::TraceCapture trace;
    Events(Json::array({Event(1, 0, "tower of trials"), Event(4, 1, "guerre des clans é")}));
    ASSERT_EQ(banner->panelsDataList.size(), 2u);
    EXPECT_EQ(banner->panelsDataList[0].TextKey, "TOWER OF TRIALS");
    EXPECT_EQ(banner->panelsDataList[1].TextKey, "GUERRE DES CLANS É");
    EXPECT_EQ(CountSent("c_get_event_shortcut_data"), 2u);
    Events(Json::array({Event(1, 0, "tower renamed"), Event(4, 1, "guerre des clans é")}));
    EXPECT_EQ(banner->panelsDataList.size(), 2u);
    EXPECT_EQ(banner->panelsDataList[0].TextKey, "TOWER RENAMED");
    // One trace line per delivered list, not per event: the list that added panels reports a
    // restart, the one that only changed a title does not.
    const auto lines = trace.Lines("event_shortcut");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(Json::parse(lines[0])["restart"], true);
    EXPECT_EQ(Json::parse(lines[1])["restart"], false);
}

TEST_F(EventShortcutsTest, ARowLackingAKeyStopsTheListWithoutRestart) {
    Json broken = Event(2, 0, "broken");
    broken.erase("image_url");
    Json unparsable = Event(3, 0, "bad number");
    unparsable["seconds_to_end"] = "soon";
    Platform::TraceCapture trace;
    // The row before the broken one keeps its panel and the valid row after it is never reached,
    // hence one panel and not two.
    Events(Json::array({Event(1, 0, "first"), broken, Event(5, 0, "after")}));
    EXPECT_EQ(banner->panelsDataList.size(), 1u);
    // A list whose only row fails to parse neither adds a panel nor removes the one already there.
    Events(Json::array({unparsable}));
    EXPECT_EQ(banner->panelsDataList.size(), 1u);
    for (const std::string& line : trace.Lines("event_shortcut"))
        EXPECT_EQ(Json::parse(line)["restart"], false);
}

// A reply that names an event goes to that event's shortcut. One without an id goes to a shortcut
// that is still waiting, which by then is only the first. Positions arrive as a string or a
// number, and -1 is shown as "-".
TEST_F(EventShortcutsTest, EachWaitingShortcutGetsItsOwnReply) {
    Korvane::CharacterManager::Player.NameVisible = "Me#0001";
    Events(Json::array({Event(1, 0, "one"), Event(2, 0, "two")}));
    ASSERT_TRUE(Shortcut(0).IsWaitingForData());
    ASSERT_TRUE(Shortcut(1).IsWaitingForData());
    // The reply for the second event first, then one that names none.
    Deliver(Json::array({Sub("s_update_event_shortcut_data", {{"event_excel_id", "2"},
                                                              {"top_character_name", "Leader2"},
                                                              {"character_position", "-1"}})}));
    EXPECT_EQ(Shortcut(1)._topPlayerNameText->GetText(), "Leader2");
    EXPECT_EQ(Shortcut(1)._playerPositionText->GetText(), "-");
    EXPECT_FALSE(Shortcut(1).IsWaitingForData());
    EXPECT_TRUE(Shortcut(0).IsWaitingForData());
    EXPECT_EQ(Shortcut(0)._topPlayerNameText->GetText(), "");
    Deliver(Json::array({Sub("s_update_event_shortcut_data",
                             {{"top_character_name", "Leader1"}, {"character_position", 7}})}));
    EXPECT_EQ(Shortcut(0)._topPlayerNameText->GetText(), "Leader1");
    EXPECT_EQ(Shortcut(0)._playerPositionText->GetText(), "7");
    EXPECT_EQ(Shortcut(0)._playerNameText->GetText(), "Me#0001");
    EXPECT_EQ(Shortcut(1)._topPlayerNameText->GetText(), "Leader2");
}

// Both shortcuts are waiting when the first is destroyed. A reply without an id must then skip it
// and reach the second, which keeps index 1 in the list.
TEST_F(EventShortcutsTest, ADestroyedShortcutStopsWaiting) {
    Events(Json::array({Event(1, 0, "one"), Event(2, 0, "two")}));
    Platform::Destroy(Platform::Ref<Platform::GameObject>(Shortcut(0).GetGameObject()));
    Step();
    Deliver(Json::array({Sub("s_update_event_shortcut_data",
                             {{"top_character_name", "Leader"}, {"character_position", 3}})}));
    // The reference is tested on the list itself, since Shortcut(1) would dereference it first.
    ASSERT_TRUE(manager->_eventShortcutsList[1]);
    EXPECT_EQ(manager->_eventShortcutsList[1]->_topPlayerNameText->GetText(), "Leader");
}

TEST_F(EventShortcutsTest, ALanguageChangeAsksForTheListAgain) {
    // SetUp has already caused one request, so the check is relative. An empty localization list
    // is enough to trigger the new one.
    const size_t before = CountSent("c_get_server_events");
    Korvane::Localization::LocalizationManager::UpdateServerLocalization(Json::array());
    Step();
    EXPECT_EQ(CountSent("c_get_server_events"), before + 1);
}

TEST_F(EventShortcutsTest, ThePanelShowsWhetherTheEventHasStarted) {
    Json later = Event(1, 0, "later");
    later["seconds_to_start"] = "600";
    Events(Json::array({later, Event(2, 0, "now")}));
    // SetPanel is called by hand on both, so the check does not hang on which panel the carousel
    // is showing.
    Shortcut(0).SetPanel();
    Shortcut(1).SetPanel();
    EXPECT_TRUE(Shortcut(0)._eventHasToStartPanel->ActiveSelf());
    EXPECT_FALSE(Shortcut(0)._eventInProgressPanel->ActiveSelf());
    EXPECT_FALSE(Shortcut(1)._eventHasToStartPanel->ActiveSelf());
    EXPECT_TRUE(Shortcut(1)._eventInProgressPanel->ActiveSelf());
}

// Pictures from a real local server.
class EventPictureTest : public EventShortcutsTest {
protected:
    void SetUp() override {
        EventShortcutsTest::SetUp();
        std::string error;
        ASSERT_TRUE(server.Start({}, &error)) << error;
        base = "http://127.0.0.1:" + std::to_string(server.Port());
        // The address is set through static functions and would outlast this fixture, so the old
        // value is kept for TearDown to put back.
        saved = Korvane::Constants::SOCKET_SERVER();
        Korvane::Constants::SetSocketServer(base + "/core/");
    }
    void TearDown() override {
        Korvane::Constants::SetSocketServer(saved);
        server.Stop();
        EventShortcutsTest::TearDown();
    }
    // Frames with the network loop until the picture is settled or 10 s passed.
    void WaitForPicture(EventShortcut& shortcut) {
        // A non-empty sprite name counts as settled, and the default picture has one too, so cases
        // that fail to download can end early. On a timeout this returns silently and leaves the
        // failure to the caller's checks.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < deadline &&
               shortcut._eventImage->GetSprite().empty()) {
            Step();
            Platform::Net::RunFor(std::chrono::milliseconds(5));
        }
    }

    TestSupport::GameServerProcess server;
    std::string base;
    std::string saved;
};

// name becomes the end of the generated test's name, so it must be unique and made of characters
// GoogleTest accepts there, without spaces or dashes.
struct PictureCase {
    const char* name;
    const char* address;  // "$" stands for the local server
    bool downloaded;
};

class EventPictureCaseTest : public EventPictureTest,
                             public ::testing::WithParamInterface<PictureCase> {};

TEST_P(EventPictureCaseTest, OnlyARealPictureReplacesTheDefault) {
    std::string url = GetParam().address;
    if (url[0] == '$')
        url = base + url.substr(1);
    Json row = Event(1, 0, "pictured");
    row["image_url"] = url;
    Events(Json::array({row}));
    EventShortcut& shortcut = Shortcut(0);
    WaitForPicture(shortcut);
    if (GetParam().downloaded) {
        ASSERT_NE(shortcut.Picture(), nullptr);
        // The sprite's name ends in 1, the id given to Event above.
        EXPECT_EQ(shortcut._eventImage->GetSprite(), "ServerEvents/shortcut_1");
    } else {
        EXPECT_EQ(shortcut.Picture(), nullptr);
        EXPECT_EQ(shortcut._eventImage->GetSprite(), EventShortcut::K_DEFAULT_PICTURE);
    }
}

// One good picture, then four ways to end on the default: an address from a range reserved for
// documentation, a body that is no image, a request for 3000000 bytes, and no address at all.
INSTANTIATE_TEST_SUITE_P(
    Pictures, EventPictureCaseTest,
    ::testing::Values(PictureCase{"LocalPicture", "$/test/image.png", true},
                      PictureCase{"RemoteHttp", "http://203.0.113.9/e.png", false},
                      PictureCase{"NotAnImage", "$/test/not-image", false},
                      PictureCase{"Oversized", "$/test/bytes?n=3000000", false},
                      PictureCase{"NoAddress", "", false}),
    [](const auto& info) { return info.param.name; });

// The same event is delivered twice with different addresses, and the network loop is not run here
// in between. A result of the first download must not replace what the second fill decided.
TEST_F(EventPictureTest, APictureOfAnEarlierFillIsDropped) {
    Json slow = Event(1, 0, "slow");
    slow["image_url"] = base + "/test/image.png";
    Events(Json::array({slow}));
    // Filled again before the download ends: the remote address wins.
    Json again = Event(1, 0, "slow");
    again["image_url"] = "http://203.0.113.9/e.png";
    Events(Json::array({again}));
    EventShortcut& shortcut = Shortcut(0);
    // WaitForPicture would return as soon as the default is set, before a late download could do
    // harm. A fixed 200 rounds of 5 ms gives it about a second of network time to arrive.
    for (int i = 0; i < 200; ++i) {
        Step();
        Platform::Net::RunFor(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(shortcut.Picture(), nullptr);
    EXPECT_EQ(shortcut._eventImage->GetSprite(), EventShortcut::K_DEFAULT_PICTURE);
}

}  // namespace
}  // namespace TowerTest
