// The dispatcher's rules: list order, one handler per exact name, "s_ok" and
// the ignored name, wrong commands, everything of one subcommand (handler and
// listeners) finished before the next, and a bad element never stopping the
// rest of the pack.

#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/data/CharacterManager.h"
#include "tests/dispatch/DispatchFixture.h"
#include "tests/dispatch/EventRecorder.h"

namespace DispatchTest {
namespace {

using Korvane::CharacterManager;
using Korvane::CoreManager;

class DispatcherTest : public DispatchFixture {};

TEST_F(DispatcherTest, OkRaisesOnOkReceivedFromTheDispatcher) {
    // The recorder has to exist before the delivery to hear it. The whole list is compared, so a
    // second raise or an unrelated event fails the test as well as a missing one.
    EventRecorder recorder(*core);
    DeliverSubcommands(Json::array({Sub("s_ok")}));
    EXPECT_EQ(recorder.raised, std::vector<std::string>{"OnOkReceived()"});
}

TEST_F(DispatcherTest, OkWithoutListenersAndTheIgnoredNameDoNothing) {
    DeliverSubcommands(Json::array({Sub("s_ok"), Sub("s_update_character_has_changed_equipment")}));
    EXPECT_EQ(Errors(), std::vector<std::string>{});
    EXPECT_EQ(Warnings(), std::vector<std::string>{});
}

TEST_F(DispatcherTest, UnknownAndWronglyCasedNamesAreWrongCommands) {
    EventRecorder recorder(*core);
    // The wrong names are near misses: S_OK differs only in case, s_update_Level in one letter and
    // the last by a leading space, so trimming or case folding in the lookup would show here. The
    // two level values differ so that the final level tells which element was handled: 9 sits
    // under the wrong name, 4 under the right one.
    DeliverSubcommands(
        Json::array({Sub("s_no_such_thing"), Sub("S_OK"), Sub("s_update_Level", {{"level", 9}}),
                     Sub(" s_ok"), Sub("s_update_level", {{"level", 4}})}));
    EXPECT_EQ(Errors(), (std::vector<std::string>{
                            "Wrong command : s_no_such_thing", "Wrong command : S_OK",
                            "Wrong command : s_update_Level", "Wrong command :  s_ok"}));
    // Dispatch went on after them.
    EXPECT_EQ(recorder.raised, std::vector<std::string>{"OnLevelUpdatedEvent()"});
    EXPECT_EQ(CharacterManager::Player.Level, 4);
}

TEST_F(DispatcherTest, ANameThatIsNotTextIsMatchedByItsTextForm) {
    // These elements are written out by hand because the name is not a string. The boolean is
    // expected as "True" with a capital, which is not the JSON spelling, so the logged text is not
    // simply the raw JSON of the value.
    DeliverSubcommands(Json::array({Json{{"command", 12}}, Json{{"command", true}}}));
    EXPECT_EQ(Errors(), (std::vector<std::string>{"Wrong command : 12", "Wrong command : True"}));
}

TEST_F(DispatcherTest, AHugeWrongNameIsCutInTheLog) {
    DeliverSubcommands(Json::array({Sub(std::string(100000, 'x'))}));
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_LT(Errors()[0].size(), 200u);
    // rfind with position 0 can match only at the start, which makes this a prefix check. With the
    // size limit above it, it shows that the front of the 100000-character name is kept and the
    // tail dropped.
    EXPECT_EQ(Errors()[0].rfind("Wrong command : xxx", 0), 0u);
}

// The level is stored before the level-up notice is raised, and the notice's
// listeners run before the next subcommand is looked at.
TEST_F(DispatcherTest, EachSubcommandFinishesWithItsListenersBeforeTheNext) {
    std::vector<std::string> seen;
    const int levelUp = CoreManager::OnCharacterHasLeveledUp.Add([&] {
        seen.push_back("leveled up at " + std::to_string(CharacterManager::Player.Level) +
                       ", experience " +
                       std::to_string(CharacterManager::Player.CurrentExperience));
    });
    const int experience = CoreManager::OnExperienceUpdatedEvent.Add([&] {
        seen.push_back("experience " + std::to_string(CharacterManager::Player.CurrentExperience));
    });
    // The level-up listener reads both values at the moment it runs. Level 12 is already stored,
    // while experience is still 0 because its subcommand comes third. If the handlers ran first
    // and the listeners after the whole pack, the first line would say "experience 50" instead.
    DeliverSubcommands(Json::array({Sub("s_update_level", {{"level", 12}}),
                                    Sub("trigger_character_has_leveled_up"),
                                    Sub("s_update_experience", {{"experience", 50}})}));
    // The events are reached through the class and not through the fixture, and the lambdas hold
    // references to locals of this test. A listener left attached would write to a dead vector on
    // a later raise.
    CoreManager::OnCharacterHasLeveledUp.Remove(levelUp);
    CoreManager::OnExperienceUpdatedEvent.Remove(experience);
    EXPECT_EQ(seen, (std::vector<std::string>{"leveled up at 12, experience 0", "experience 50"}));
}

// A screen that attaches while one subcommand is handled already hears the
// later subcommands of the same pack.
TEST_F(DispatcherTest, AListenerAttachedDuringAPackHearsItsLaterSubcommands) {
    int rankRaises = 0;
    int rankListener = 0;
    // The inner id is assigned only while "s_ok" is being dispatched, so the later Remove of
    // rankListener depends on that subcommand having run.
    const int opener = CoreManager::OnOkReceived.Add(
        [&] { rankListener = CoreManager::PlayerRankUpdated.Add([&](int) { ++rankRaises; }); });
    // Rank 1 is raised before the counter is attached and is not replayed to it, "s_ok" then
    // attaches it, and rank 2 brings the count to 1. A listener list fixed at the start of the
    // pack would leave it at 0.
    DeliverSubcommands(Json::array(
        {Sub("s_update_rank", {{"rank", 1}}), Sub("s_ok"), Sub("s_update_rank", {{"rank", 2}})}));
    CoreManager::OnOkReceived.Remove(opener);
    CoreManager::PlayerRankUpdated.Remove(rankListener);
    EXPECT_EQ(rankRaises, 1);
}

TEST_F(DispatcherTest, TheSameNameTwiceIsHandledTwiceAndTheSecondWriteWins) {
    EventRecorder recorder(*core);
    DeliverSubcommands(Json::array({Sub("s_update_name_visible", {{"name_visible", "First"}}),
                                    Sub("s_update_name_visible", {{"name_visible", "Second"}})}));
    // Two raises are expected although both carry the same event, so repeats within a pack must
    // not be merged into one notice.
    EXPECT_EQ(recorder.raised, (std::vector<std::string>{"OnNameVisibleUpdatedEvent()",
                                                         "OnNameVisibleUpdatedEvent()"}));
    EXPECT_EQ(CharacterManager::Player.NameVisible, "Second");
}

// Whatever one element holds, the rest of the pack is handled.
TEST_F(DispatcherTest, BadElementsInTheMiddleAreLoggedAndSkipped) {
    EventRecorder recorder(*core);
    // Eleven bad elements stand between two good ones: ten end as warnings and one as a wrong
    // command with an empty name. Level must stay 3, which a lenient conversion would break, for
    // example 7.5 cut to 7, "12abc" read as 12 or the one-element list taken as 5. The experience
    // at the end proves that the loop reached the last element.
    DeliverSubcommands(Json::array({
        Sub("s_update_level", {{"level", 3}}),
        42,
        "s_update_level",
        Json::array({Sub("s_ok")}),
        Json{{"level", 8}},                                  // no "command"
        Json{{"command", nullptr}},                          // a null name
        Sub("s_update_level", {{"level", 99999999999999}}),  // does not fit an int
        Sub("s_update_level", {{"level", "12abc"}}),
        Sub("s_update_level", {{"level", 7.5}}),
        Sub("s_update_level", {{"level", nullptr}}),
        Sub("s_update_level", {{"level", Json::array({5})}}),
        Sub("s_update_level"),  // the key is missing
        Sub("s_update_experience", {{"experience", 10}}),
    }));
    EXPECT_EQ(CharacterManager::Player.Level, 3);
    EXPECT_EQ(CharacterManager::Player.CurrentExperience, 10);
    EXPECT_EQ(recorder.raised,
              (std::vector<std::string>{"OnLevelUpdatedEvent()", "OnExperienceUpdatedEvent()"}));
    EXPECT_EQ(Warnings().size(), 10u);
    EXPECT_EQ(Errors(), std::vector<std::string>{"Wrong command : "});
}

TEST_F(DispatcherTest, PacksWithNothingToDispatchAreStillAcknowledged) {
    const int before = core->Ack();
    EventRecorder recorder(*core);
    // Three shapes with nothing to dispatch: an empty list, no "subcommands" key, and an object
    // where a list belongs. Only the last earns a warning. Each number is taken from Ack() just
    // before its delivery, so every pack must be accepted for the next to be in order: from 7 they
    // are 8, 9 and 10, and the final "last_ack" is 10.
    DeliverSubcommands(Json::array());
    Deliver({{"seq", core->Ack() + 1}});
    Deliver({{"seq", core->Ack() + 1}, {"subcommands", {{"command", "s_ok"}}}});
    EXPECT_EQ(core->Ack(), before + 3);
    EXPECT_EQ(recorder.raised, std::vector<std::string>{});
    EXPECT_EQ(Warnings(), std::vector<std::string>{"\"subcommands\" is not a list; pack ignored"});
    ASSERT_EQ(socket->emits.size(), 3u);
    EXPECT_EQ(socket->emits.back().event, "ack_sent_from_client");
    EXPECT_EQ(socket->emits.back().data["last_ack"], before + 3);
}

TEST_F(DispatcherTest, ARejectedPackDispatchesNothingAndAPackWithoutSeqIsTaken) {
    EventRecorder recorder(*core);
    // Both packs are numbered from the same Ack() before either is delivered. With 7 as the last
    // accepted, the first repeats 7 and the second is 9, which skips 8.
    const Json repeat = {{"seq", core->Ack()}, {"subcommands", Json::array({Sub("s_ok")})}};
    const Json gap = {{"seq", core->Ack() + 2}, {"subcommands", Json::array({Sub("s_ok")})}};
    Deliver(repeat);
    Deliver(gap);
    EXPECT_EQ(recorder.raised, std::vector<std::string>{});
    // The empty list was checked just before, so the single raise expected now can come only from
    // this pack without a number.
    Deliver({{"subcommands", Json::array({Sub("s_ok")})}});
    EXPECT_EQ(recorder.raised, std::vector<std::string>{"OnOkReceived()"});
}

TEST_F(DispatcherTest, ARankThatIsNotAnIntegerChangesNothingAndRaisesNothing) {
    // A starting value other than 0 makes a silent reset visible, and reading only the leading
    // digits of "1.5k" would leave 1. The three forms cover unreadable text, null and a missing
    // key.
    CharacterManager::Player.RankPoints = 700;
    EventRecorder recorder(*core);
    DeliverSubcommands(
        Json::array({Sub("s_update_rank", {{"rank", "1.5k"}}),
                     Sub("s_update_rank", {{"rank", nullptr}}), Sub("s_update_rank")}));
    EXPECT_EQ(CharacterManager::Player.RankPoints, 700);
    EXPECT_EQ(recorder.raised, std::vector<std::string>{});
}

// Every listener of one raise gets the element of the pack itself.
TEST_F(DispatcherTest, ListenersShareTheDecodedMessage) {
    // Staging is needed here because Deliver copies its argument into m_args, and the addresses in
    // the caller's pack would then not match. Nothing else may be staged before the checks, since
    // pack and the collected pointers all lead into m_args.
    const Json& pack = StagePack(Json::array({Sub("s_update_member_chest_info", {{"k", 1}})}));
    std::vector<const Json*> seen;
    const int a =
        CoreManager::OnMemberChestInfoUpdated.Add([&](const Json& m) { seen.push_back(&m); });
    const int b =
        CoreManager::OnMemberChestInfoUpdated.Add([&](const Json& m) { seen.push_back(&m); });
    DeliverStaged();
    CoreManager::OnMemberChestInfoUpdated.Remove(a);
    CoreManager::OnMemberChestInfoUpdated.Remove(b);
    ASSERT_EQ(seen.size(), 2u);
    // This compares addresses and not contents, so a copy with equal values fails.
    EXPECT_EQ(seen[0], &pack["subcommands"][0]);
    EXPECT_EQ(seen[1], &pack["subcommands"][0]);
}

// A screen's fault is reported; the other screens and the rest of the pack
// are not affected.
TEST_F(DispatcherTest, AThrowingListenerDoesNotStopTheOthersOrThePack) {
    int after = 0;
    // The thrower is added ahead of the counter: if the raise went through listeners in that order
    // and stopped at the exception, after would stay 0.
    const int thrower =
        CoreManager::OnLevelUpdatedEvent.Add([] { throw std::runtime_error("screen bug"); });
    const int second = CoreManager::OnLevelUpdatedEvent.Add([&] { ++after; });
    DeliverSubcommands(Json::array(
        {Sub("s_update_level", {{"level", 5}}), Sub("s_update_experience", {{"experience", 9}})}));
    CoreManager::OnLevelUpdatedEvent.Remove(thrower);
    CoreManager::OnLevelUpdatedEvent.Remove(second);
    EXPECT_EQ(after, 1);
    EXPECT_EQ(CharacterManager::Player.CurrentExperience, 9);
    // The log line joins the event's name and the text of the exception. It must be the only
    // error, so the experience subcommand that follows is handled without one.
    EXPECT_EQ(Errors(),
              std::vector<std::string>{"listener of OnLevelUpdatedEvent failed: screen bug"});
}

// One bad field makes the whole subcommand change nothing.
TEST_F(DispatcherTest, AMalformedSubcommandWritesNothingOfIt) {
    // These values differ from the ones sent, so a partial write would show. In the first
    // subcommand slimChin 0.25 is readable and the fault comes last, in hairTrianglePos; a handler
    // that stored fields as it read them would leave 0.25 here, and likewise 40 in Attack.
    CharacterManager::Player.SlimChin = 0.9f;
    CharacterManager::Player.Attack = 1.0f;
    EventRecorder recorder(*core);
    DeliverSubcommands(Json::array({
        Sub("s_update_character_customization", {{"slimChin", 0.25},
                                                 {"eyeColor", 0.5},
                                                 {"hairWhitePos", 0.1},
                                                 {"wrinkles", 0.2},
                                                 {"raceTrianglePos", "(0.1, 0.2)"},
                                                 {"hairTrianglePos", "not a vector"}}),
        Sub("s_update_character_combat_stats",
            {{"attack", 40}, {"defense", 30}, {"critical_chance", "NaN"}}),
        Sub("s_update_arena_constants_info", {{"medals_per_combat", 25}}),
    }));
    EXPECT_FLOAT_EQ(CharacterManager::Player.SlimChin, 0.9f);
    EXPECT_FLOAT_EQ(CharacterManager::Player.Attack, 1.0f);
    EXPECT_EQ(recorder.raised, std::vector<std::string>{});
    // One warning for each of the three subcommands, including the arena one, which carries a
    // single field and has to be refused too.
    EXPECT_EQ(Warnings().size(), 3u);
}

// Sums and conversions stay within range whatever the server sends.
TEST_F(DispatcherTest, HugeNumbersAreLimitedNotWrapped) {
    // Only 647 is left below the largest int. Adding 2147483000 gives 4294966000, which would wrap
    // to -1296 in 32 bits; the expected result stops at 2147483647.
    CharacterManager::Player.SetGold(2147483000);
    // The energy of 3e38 still fits a float but is far outside the range of int, and the
    // protection time is the largest int, so adding it to any later moment needs a wider type. For
    // these two the test asks only that no error is logged.
    DeliverSubcommands(Json::array({
        Sub("s_update_campaign_reward_video_success", {{"reward_video_quantity", 2147483000}}),
        Sub("s_update_energy_data", {{"seconds_to_full_energy", 0},
                                     {"energy", 3e38},
                                     {"max_energy", 30},
                                     {"seconds_to_recover_one_energy_unit", 60},
                                     {"instant_client_update", false}}),
        Sub("s_update_protection_time", {{"seconds_to_end_protection_time", 2147483647}}),
    }));
    EXPECT_EQ(CharacterManager::Player.Gold(), 2147483647);
    EXPECT_EQ(Errors(), std::vector<std::string>{});
}

}  // namespace
}  // namespace DispatchTest
