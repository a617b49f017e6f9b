/*
 * Checks the local notification service: registering channels, scheduling, the move from pending
 * to shown once the wall clock passes the fire time, and the JSON file that carries this state
 * over to a later start. Most tests go through the Notifications singleton, while those about
 * particular files build a LocalNotificationService on a path of their own. Changes are saved at
 * the end of a frame and not inside the call, so a test that reads the file through a second
 * service runs Step first. A channel must be registered before a notification can use it.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/Engine.h"
#include "platform/core/Files.h"
#include "platform/core/Time.h"
#include "platform/services/NotificationService.h"
#include "tests/services/ServicesTest.h"

using namespace Platform;
namespace fs = std::filesystem;
using std::chrono::seconds;

namespace {

// Importance is left out, so these channels get the default value. The tests compare the stored
// channels with this list by index, which makes the order part of the expectation.
const std::vector<NotificationChannel> kChannels = {
    {"chest_channel", "Chests", "Free, daily, member chest"},
    {"energy_channel", "Energy Mana", "PVP Mana and PVE Energy"},
    {"village_channel", "Village", "Full Tharnite"},
    {"arena_channel", "Arena", "Arena"},
    {"event_channel", "Events", "Events"},
    {"quests_channel", "Quests", "Quests"},
};

// Adds builders and readers for notifications to the shared services fixture, which supplies the
// test clock, the data folder and the captured log.
class NotificationServiceTest : public Testing::ServicesTest {
protected:
    // Fetched anew on each call and not kept, because some tests replace the service halfway.
    static NotificationService& Service() { return Notifications::Instance(); }

    static void RegisterChannels() {
        for (const auto& channel : kChannels) Service().RegisterChannel(channel);
    }

    // The fire time counts from the wall clock at the moment of the call. With a negative
    // inSeconds the notification is due already. The text contains the id, so mixed-up entries
    // show when texts are compared.
    static LocalNotification Make(int id, int inSeconds,
                                  const std::string& channel = "chest_channel") {
        LocalNotification n;
        n.id = id;
        n.title = "Notice";
        n.text = "text " + std::to_string(id);
        n.fireTime = Time::WallClock() + seconds(inSeconds);
        n.channelId = channel;
        n.smallIcon = "icon_small_notification_48";
        n.largeIcon = "icon_notification_192_b";
        return n;
    }

    // Keeps the order of the list, so the comparisons also check how the service sorts.
    static std::vector<int> Ids(const std::vector<LocalNotification>& list) {
        std::vector<int> ids;
        for (const auto& n : list) ids.push_back(n.id);
        return ids;
    }

    fs::path FileIn(const fs::path& folder) const {
        return folder / LocalNotificationService::kFileName;
    }

    // Finds the files the service has set aside, recognised by ".damaged-" in the name. It looks
    // only at the folder itself, not at subfolders.
    static std::vector<fs::path> DamagedCopies(const fs::path& folder) {
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(folder)) {
            if (entry.path().filename().string().find(".damaged-") != std::string::npos)
                found.push_back(entry.path());
        }
        return found;
    }
};

// The second call comes 20 s later and asks for 300 s, so the notice is due 320 s after the start
// and not at the first call's 600 s.
TEST_F(NotificationServiceTest, ReschedulingAnIdReplacesItsPendingNotification) {
    RegisterChannels();
    ASSERT_TRUE(Service().Schedule(Make(3000, 600, "energy_channel")));
    Clock().Advance(20);
    ASSERT_TRUE(Service().Schedule(Make(3000, 300, "energy_channel")));
    const auto dueAt = Time::WallClock() + seconds(300);

    const auto pending = Service().Scheduled();
    ASSERT_EQ(pending.size(), 1u);
    EXPECT_EQ(pending[0].id, 3000);
    EXPECT_EQ(pending[0].fireTime, dueAt);
    EXPECT_EQ(pending[0].channelId, "energy_channel");
    EXPECT_TRUE(LogContains("rescheduled 3000 on energy_channel in 300 s"));

    // Event ids are offset per kind, so one event's three notices live side by side.
    ASSERT_TRUE(Service().Schedule(Make(10012, 100, "event_channel")));
    ASSERT_TRUE(Service().Schedule(Make(20012, 200, "event_channel")));
    ASSERT_TRUE(Service().Schedule(Make(30012, 400, "event_channel")));
    // Sorted by fire time and not by id or order of scheduling: due in 100, 200, 300 and 400 s.
    EXPECT_EQ(Ids(Service().Scheduled()), (std::vector<int>{10012, 20012, 3000, 30012}));
}

TEST_F(NotificationServiceTest, RefusesUnknownChannelsAndMoreThanTheSystemHolds) {
    EXPECT_FALSE(Service().Schedule(Make(1000, 60, "chest_channel")));  // nothing registered yet
    EXPECT_TRUE(LogContains("refused 1000 on chest_channel: no such channel"));
    RegisterChannels();
    // Channel ids are compared exactly, so a different case or an empty id is unknown.
    EXPECT_FALSE(Service().Schedule(Make(1000, 60, "Chest_Channel")));
    EXPECT_FALSE(Service().Schedule(Make(1000, 60, "")));
    EXPECT_TRUE(Service().Scheduled().empty());

    // Fills the service to its limit with ids from 0 up, due 60 s from now and later. A new id is
    // then refused, but id 7 already has a place and can be replaced. Its new delay of 5 s puts it
    // at the front.
    for (int id = 0; id < static_cast<int>(LocalNotificationService::kMaxNotifications); ++id)
        ASSERT_TRUE(Service().Schedule(Make(id, 60 + id)));
    EXPECT_FALSE(Service().Schedule(Make(-1, 60)));
    EXPECT_TRUE(Service().Schedule(Make(7, 5)));  // replacing still works when full
    EXPECT_EQ(Service().Scheduled().front().id, 7);
    EXPECT_EQ(Service().Scheduled().size(), LocalNotificationService::kMaxNotifications);
}

TEST_F(NotificationServiceTest, OnceDueANotificationIsShownUntilCancelled) {
    RegisterChannels();
    Service().Schedule(Make(1000, 60));
    Service().Schedule(Make(4000, 600, "energy_channel"));
    Service().Schedule(Make(9000, -5, "quests_channel"));  // already due: shown at once
    EXPECT_TRUE(LogContains("scheduled 9000 on quests_channel, shown at once"));
    EXPECT_EQ(Ids(Service().Scheduled()), (std::vector<int>{1000, 4000}));
    EXPECT_EQ(Ids(Service().Displayed()), (std::vector<int>{9000}));

    // Only the clock moves here and no frame runs, so the lists have to be worked out from the
    // time when asked. Exactly 60 s later counts as due. The shown list has 9000 first, which was
    // due 5 s before the start.
    Clock().Advance(60);
    EXPECT_EQ(Ids(Service().Scheduled()), (std::vector<int>{4000}));
    EXPECT_EQ(Ids(Service().Displayed()), (std::vector<int>{9000, 1000}));
    ASSERT_TRUE(Service().Find(1000).has_value());

    // Removes the two shown notices and returns how many there were. The pending 4000 is
    // untouched, as the Cancel below proves.
    EXPECT_EQ(Service().CancelAllDisplayed(), 2u);
    EXPECT_TRUE(Service().Displayed().empty());
    EXPECT_FALSE(Service().Find(1000).has_value());
    EXPECT_EQ(Service().CancelAllDisplayed(), 0u);

    EXPECT_TRUE(Service().Cancel(4000));
    // A second cancel finds nothing and returns false.
    EXPECT_FALSE(Service().Cancel(4000));
    Service().Schedule(Make(5000, 60, "village_channel"));
    // Already due, so CancelAll has both a pending and a shown notice to remove.
    Service().Schedule(Make(6000, -1));
    Service().CancelAll();
    EXPECT_TRUE(Service().Scheduled().empty());
    EXPECT_TRUE(Service().Displayed().empty());
}

TEST_F(NotificationServiceTest, ALaterStartSeesWhatIsScheduledAndNotWhatWasCancelled) {
    RegisterChannels();
    Service().Schedule(Make(1000, 3600));
    Service().Schedule(Make(3000, 600, "energy_channel"));
    Service().Schedule(Make(7000, 86400, "arena_channel"));
    Service().Cancel(3000);
    // Taken after the cancel, so it holds 1000 and 7000 and lines up by index with the list read
    // after the restart.
    const auto before = Service().Scheduled();

    // Half an hour passes between the two runs. The cancelled 3000 was due after 600 s, so it
    // would turn up as shown had the cancel not been saved, while 1000 still has 1800 s to go.
    Restart(seconds(1800));
    const auto channels = Service().Channels();
    ASSERT_EQ(channels.size(), kChannels.size());
    for (size_t i = 0; i < channels.size(); ++i) {
        EXPECT_EQ(channels[i].id, kChannels[i].id);
        EXPECT_EQ(channels[i].name, kChannels[i].name);
        EXPECT_EQ(channels[i].description, kChannels[i].description);
        EXPECT_EQ(channels[i].importance, ENotificationImportance::DEFAULT);
    }
    const auto after = Service().Scheduled();
    ASSERT_EQ(Ids(after), (std::vector<int>{1000, 7000}));
    for (size_t i = 0; i < after.size(); ++i) {
        EXPECT_EQ(after[i].title, before[i].title);
        EXPECT_EQ(after[i].text, before[i].text);
        EXPECT_EQ(after[i].fireTime, before[i].fireTime);
        EXPECT_EQ(after[i].channelId, before[i].channelId);
        EXPECT_EQ(after[i].smallIcon, "icon_small_notification_48");
        EXPECT_EQ(after[i].largeIcon, "icon_notification_192_b");
    }

    // An hour in: the chest notice has been shown meanwhile.
    Restart(seconds(1801));
    EXPECT_EQ(Ids(Service().Displayed()), (std::vector<int>{1000}));
    EXPECT_EQ(Ids(Service().Scheduled()), (std::vector<int>{7000}));
}

// Registering a known id again updates its name but keeps its place and its first importance: HIGH
// is ignored for the chest channel. A new id goes to the end with the importance it asked for.
TEST_F(NotificationServiceTest, ChannelsKeepTheirOrderAndImportanceWhenRenamed) {
    RegisterChannels();
    Service().RegisterChannel(
        {"chest_channel", "Cofres", "Free, daily, member chest", ENotificationImportance::HIGH});
    Service().RegisterChannel({"new_channel", "New", "", ENotificationImportance::LOW});
    Restart();
    const auto channels = Service().Channels();
    ASSERT_EQ(channels.size(), kChannels.size() + 1);
    EXPECT_EQ(channels[0].name, "Cofres");
    EXPECT_EQ(channels[0].importance, ENotificationImportance::DEFAULT);
    EXPECT_EQ(channels.back().id, "new_channel");
    EXPECT_EQ(channels.back().importance, ENotificationImportance::LOW);
}

// Each content fails as a whole: no valid JSON, not an object, another version, a version of the
// wrong type, or a list that is missing or not an array. The service then starts empty and keeps
// the old file under another name.
TEST_F(NotificationServiceTest, ADamagedFileIsMovedAsideAndReadAsEmpty) {
    const std::vector<std::string> damaged = {
        "",
        "{\"version\":1,\"channels\":[",
        "[]",
        "null",
        R"({"version":2,"channels":[],"notifications":[]})",
        R"({"version":"1","channels":[],"notifications":[]})",
        R"({"version":1,"channels":{},"notifications":[]})",
        R"({"version":1,"channels":[]})",
        std::string("\xff\xfe{\0}", 5),
    };
    int n = 0;
    for (const auto& content : damaged) {
        // A folder for each case, so that exactly one damaged copy can be expected in it.
        const fs::path folder = DataDir() / ("case" + std::to_string(n++));
        fs::create_directories(folder);
        ASSERT_TRUE(Files::WriteAtomically(FileIn(folder), content));
        Logged().Clear();

        LocalNotificationService service(FileIn(folder));
        EXPECT_TRUE(service.Channels().empty()) << content;
        EXPECT_TRUE(service.Scheduled().empty()) << content;
        EXPECT_TRUE(LogContains("damaged")) << content;
        EXPECT_EQ(DamagedCopies(folder).size(), 1u) << content;

        // And it works on: a fresh, valid file.
        service.RegisterChannel(kChannels[0]);
        ASSERT_TRUE(service.Schedule(Make(1000, 60)));
        // The change is saved with the frame; without this the second service would not find the
        // notification.
        Step();
        LocalNotificationService reread(FileIn(folder));
        EXPECT_EQ(Ids(reread.Scheduled()), (std::vector<int>{1000})) << content;
    }
}

// Here the file as a whole is valid, so bad entries are dropped one by one and the file is not
// moved aside. A wrong value in a minor field does not cost the entry: importance 99 becomes the
// default and the title 5 becomes empty.
TEST_F(NotificationServiceTest, BrokenEntriesAreSkippedAndTheRestKept) {
    const fs::path file = FileIn(DataDir());
    const std::string content = R"({"version":1,
        "channels":[{"id":"chest_channel","name":"Chests","importance":3},
                    {"name":"no id"}, 7, {"id":"chest_channel","name":"again"},
                    {"id":"odd","importance":99}],
        "notifications":[
            {"id":1000,"title":"t","text":"x","fire_time_ms":1704114000000,"channel":"chest_channel"},
            {"title":"no id","fire_time_ms":1704114000000,"channel":"chest_channel"},
            {"id":"2000","fire_time_ms":1704114000000,"channel":"chest_channel"},
            {"id":3000,"fire_time_ms":1e30,"channel":"chest_channel"},
            {"id":4000,"fire_time_ms":999999999999999999,"channel":"chest_channel"},
            {"id":5000000000,"fire_time_ms":1704114000000,"channel":"chest_channel"},
            {"id":1000,"fire_time_ms":1704117600000,"channel":"chest_channel"},
            {"id":6000,"fire_time_ms":1704117600000},
            {"id":7000,"title":5,"fire_time_ms":1704117600000,"channel":"odd"}]})";
    ASSERT_TRUE(Files::WriteAtomically(file, content));

    const auto channels = Service().Channels();
    ASSERT_EQ(channels.size(), 2u);
    EXPECT_EQ(channels[1].id, "odd");
    EXPECT_EQ(channels[1].importance, ENotificationImportance::DEFAULT);
    const auto pending = Service().Scheduled();
    // Seven notifications go: no id, an id given as text, two fire times out of range, an id too
    // large for a 32-bit int, a repeated id and a missing channel. Of the two entries for 1000 the
    // first wins, as its text "x" shows.
    ASSERT_EQ(Ids(pending), (std::vector<int>{1000, 7000}));
    EXPECT_EQ(pending[0].text, "x");
    EXPECT_EQ(pending[1].title, "");
    // Three channel entries (no id, the bare 7, the repeated chest_channel) and seven
    // notifications make 10.
    EXPECT_TRUE(LogContains("skipped 10 broken entries"));
    EXPECT_TRUE(DamagedCopies(DataDir()).empty());
}

TEST_F(NotificationServiceTest, ServerTextsOfAnyBytesAreStoredSafely) {
    RegisterChannels();
    auto odd = Make(1000, 60);
    // The byte c3 opens a two-byte UTF-8 character, but 28 cannot continue it. By default
    // nlohmann::json throws when it writes out such a string, so the title has to be repaired
    // before saving.
    odd.title = std::string("bad \xc3\x28 bytes\n\"quoted\"");
    std::string longText = "x";
    while (longText.size() < 2 * LocalNotificationService::kMaxTextBytes) longText += "\xc3\xa9";
    odd.text = longText;
    ASSERT_TRUE(Service().Schedule(odd));

    const auto stored = Service().Find(1000);
    ASSERT_TRUE(stored.has_value());
    EXPECT_LE(stored->text.size(), LocalNotificationService::kMaxTextBytes);
    EXPECT_EQ(stored->text.size() % 2, 1u);  // "x" and whole two-byte characters only

    Restart();
    const auto reread = Service().Find(1000);
    ASSERT_TRUE(reread.has_value());
    EXPECT_EQ(reread->text, stored->text);
    EXPECT_NE(reread->title.find("\"quoted\""), std::string::npos);
    // The file must be strict JSON and not merely something the service itself can read back.
    EXPECT_TRUE(nlohmann::json::accept(*Files::ReadAll(FileIn(DataDir()))));
}

// The singleton switches files when the data folder changes, without a restart. Channels belong to
// the folder too, so the energy channel has to be registered again before it can be used there.
TEST_F(NotificationServiceTest, FollowsTheDataFolderAsItChanges) {
    RegisterChannels();
    Service().Schedule(Make(1000, 60));
    const fs::path other = DataDir() / "other";
    fs::create_directories(other);
    DataFolder::Set(other);
    EXPECT_TRUE(Service().Channels().empty());
    Service().RegisterChannel(kChannels[1]);
    Service().Schedule(Make(4000, 60, "energy_channel"));
    Step();
    EXPECT_TRUE(fs::exists(FileIn(other)));

    // No frame ran between scheduling 1000 and leaving this folder, so the change must have
    // outlived the switch without the usual save.
    DataFolder::Set(DataDir());
    EXPECT_EQ(Ids(Service().Scheduled()), (std::vector<int>{1000}));
}

TEST_F(NotificationServiceTest, AFailedSaveKeepsTheChangeForThisRun) {
    // A plain file where the folder should be: every write fails.
    ASSERT_TRUE(Files::WriteAtomically(DataDir() / "blocked", "x"));
    const fs::path file = DataDir() / "blocked" / LocalNotificationService::kFileName;
    LocalNotificationService service(file);
    service.RegisterChannel(kChannels[0]);
    EXPECT_TRUE(service.Schedule(Make(1000, 60)));
    // Runs the frame in which the save is tried and fails. The notification stays pending in
    // memory all the same.
    Step();
    EXPECT_EQ(Ids(service.Scheduled()), (std::vector<int>{1000}));
    EXPECT_TRUE(LogContains("could not save"));
}

TEST_F(NotificationServiceTest, AFrameOfChangesIsWrittenOnceAndNothingIsLostOnTheWayOut) {
    const fs::path file = FileIn(DataDir());
    // Shown or not: without the engine the wall clock is the real one.
    auto read = [&] {
        LocalNotificationService disk(file);
        auto ids = Ids(disk.Displayed());
        for (int id : Ids(disk.Scheduled())) ids.push_back(id);
        return ids;
    };
    RegisterChannels();
    for (int id : {1000, 2000, 3000}) Service().Schedule(Make(id, 60 + id));
    EXPECT_FALSE(fs::exists(file));  // still in this frame
    // The four kinds of change above, six channels and three notices, reach the disk with this one
    // frame.
    Step();
    EXPECT_EQ(read(), (std::vector<int>{1000, 2000, 3000}));

    // The service replaced, the engine stopped, or no engine at all: written at once.
    Service().Cancel(1000);
    // Dropping the service must save the cancel of 1000, as no frame follows. The next Service()
    // call works on a service again, which reads what was saved.
    Notifications::SetService(nullptr);
    EXPECT_EQ(read(), (std::vector<int>{2000, 3000}));
    Service().Cancel(2000);
    // Stopping the engine has to save as well, since no later frame would do it.
    Engine::Shutdown();
    EXPECT_EQ(read(), (std::vector<int>{3000}));
    // With no engine there is no frame to wait for, so this cancel is on disk when the call
    // returns.
    Service().Cancel(3000);
    EXPECT_EQ(read(), (std::vector<int>{}));
    // Leaves an engine running again, as there was when the test began.
    Engine::Init({std::make_unique<ManualClock>()});
}

}  // namespace
