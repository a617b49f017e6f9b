// The fighter's state behaviours: time-percentage entries, the fields the
// shipped controllers write, the layer restriction, and what they change.

#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "combat/AnimationEventsReceiver.h"
#include "combat/behaviours/FightStateBehaviours.h"
#include "tests/driver/DriverFixture.h"

namespace Korvane::Testing {
namespace {

// One sequence of calls on one entry: times[i] is passed to Fires and fires[i] is the expected
// answer, so both lists must have the same length.
struct PercentageCase {
    const char* name;
    // A fraction of one pass. The times count whole loops before the point, so with eachLoop an
    // entry at 0.5 is due again at 1.5: 1.2 does not fire and 1.6 does.
    float percentage;
    bool eachLoop;
    // When set, the same time given twice does not fire again, as sound triggers need.
    bool strict;
    std::vector<float> times;
    std::vector<bool> fires;
};

TEST(TimePercentage, FiresOncePerPassOverItsPercentage) {
    const PercentageCase cases[] = {
        {"Once", 0.5f, false, false, {0.2f, 0.6f, 0.7f, 1.4f}, {false, true, false, false}},
        {"EachLoop", 0.5f, true, false, {0.4f, 0.6f, 1.2f, 1.6f}, {false, true, false, true}},
        {"AtStart", 0.0f, false, false, {0.0f, 0.1f}, {true, false}},
        // Re-entered: the time went back, the entry fires again.
        {"ReEntered", 0.5f, false, false, {0.6f, 0.1f, 0.6f}, {true, false, true}},
        // The same time twice (a paused frame) counts as a new pass, except
        // for sound triggers.
        {"RepeatedTime", 0.5f, false, false, {0.6f, 0.6f}, {true, true}},
        {"RepeatedTimeStrict", 0.5f, false, true, {0.6f, 0.6f}, {true, false}},
    };
    for (const auto& c : cases) {
        // Made anew for each case, because an entry remembers the last time it saw and would carry
        // it into the next sequence.
        TimePercentageEntry entry;
        entry.percentage = c.percentage;
        entry.eachLoop = c.eachLoop;
        std::vector<bool> fired;
        for (float t : c.times) fired.push_back(entry.Fires(t, c.strict));
        EXPECT_EQ(fired, c.fires) << c.name;
    }
}

TEST(VarsToDeactivate, ReadsTheShippedNamesAndClearsThem) {
    // Names missing from the JSON stay false, as releaseAttackA shows.
    const auto vars = VarsToDeactivate::FromJson(nlohmann::json::parse(
        R"({"pressAttackA": true, "dodge": true, "blindFury": true, "maintainCoverState": true})"));
    EXPECT_TRUE(vars.pressAttackA);
    EXPECT_TRUE(vars.dodge);
    EXPECT_TRUE(vars.blindFury);
    EXPECT_FALSE(vars.releaseAttackA);
}

TEST(FightStateBehaviours, FactoriesReadTheirFieldsAndRefuseNonsense) {
    // Must run before Find, which knows only registered behaviours.
    RegisterFightStateBehaviours();
    const auto* factory = Platform::Anim::StateBehaviours::Find("StateAttackType");
    ASSERT_NE(factory, nullptr);
    auto made =
        (*factory)(nlohmann::json::parse(R"({"m_side": "DOWN_RIGHT", "m_breakCover": true})"));
    auto* attack = dynamic_cast<StateAttackType*>(made.get());
    ASSERT_NE(attack, nullptr);
    EXPECT_EQ(attack->m_side, EAttackType::DOWN_RIGHT);
    EXPECT_TRUE(attack->m_breakCover);
    // Left out of the JSON, so this is the default: the behaviour acts on the base layer only.
    EXPECT_EQ(attack->onlyForLayer, 0);

    // An unknown side and a value of the wrong type both throw, so a mistake in the data shows
    // when it is loaded and does not become a silent default.
    EXPECT_ANY_THROW((*factory)(nlohmann::json::parse(R"({"m_side": "SIDEWAYS"})")));
    EXPECT_ANY_THROW((*factory)(nlohmann::json::parse(R"({"m_breakCover": "yes"})")));

    auto info =
        (*Platform::Anim::StateBehaviours::Find("StateSetInfoVars"))(nlohmann::json::object());
    // Here the default differs: -1 lifts the restriction, so the behaviour acts on every layer.
    EXPECT_EQ(dynamic_cast<StateSetInfoVars*>(info.get())->onlyForLayer, -1);
    EXPECT_TRUE(dynamic_cast<StateSetInfoVars*>(info.get())->useFirstLayerValuesForAllLayers);
}

TEST_F(DriverTest, EveryShippedBehaviourIsMade) {
    // Each of the shipped types is made for the fight controller's states.
    EXPECT_FALSE(AnimatorOf(player).GetBehaviours<StateAttackType>().empty());
    EXPECT_FALSE(AnimatorOf(player).GetBehaviours<StateDodge>().empty());
    EXPECT_FALSE(AnimatorOf(player).GetBehaviours<StateDeactivatePersistentInput>().empty());
    EXPECT_FALSE(AnimatorOf(player).GetBehaviours<StateSetInfoVars>().empty());
    EXPECT_FALSE(AnimatorOf(player).GetBehaviours<StateLookAtEnemy>().empty());
    EXPECT_FALSE(AnimatorOf(player).GetBehaviours<StatePickableObjectInUse>().empty());
    EXPECT_FALSE(AnimatorOf(player).GetBehaviours<StateTremorDeactivated>().empty());
    EXPECT_FALSE(AnimatorOf(player).GetBehaviours<StateTriggerEvent>().empty());
    EXPECT_FALSE(AnimatorOf(player).GetBehaviours<ResetSpecialAttacksBehaviour>().empty());
}

TEST_F(DriverTest, TheLayerRestrictionKeepsABehaviourOffOtherLayers) {
    // Built directly, without a controller, and entered by hand. It keeps the default layer 0, so
    // entering on layer 1 must leave the last attack direction at CENTER.
    StateAttackType attack(nlohmann::json::parse(R"({"m_side": "LOADED"})"));
    const auto info = AnimatorOf(player).GetCurrentAnimatorStateInfo(1);
    attack.OnStateEnter(AnimatorOf(player), info, 1);
    EXPECT_EQ(Controller(player).GetLastAttackDirection(), EAttackType::CENTER);
    // The same entry on layer 1 now takes effect, so the layer check alone had stopped the first
    // one.
    attack.onlyForLayer = -1;
    attack.OnStateEnter(AnimatorOf(player), info, 1);
    EXPECT_EQ(Controller(player).GetLastAttackDirection(), EAttackType::LOADED);
}

TEST_F(DriverTest, ABehaviourDoesNothingBeforeItsFirstEntry) {
    StateDeactivatePersistentInput clear(
        nlohmann::json::parse(R"({"deactivateOnExit": {"dodge": true}})"));
    Controller(player).m_persistentInputDodge = true;
    const auto info = AnimatorOf(player).GetCurrentAnimatorStateInfo(0);
    // An exit with no entry before it must change nothing. After one entry the same exit clears
    // the dodge request.
    clear.OnStateExit(AnimatorOf(player), info, 0);
    EXPECT_TRUE(Controller(player).m_persistentInputDodge);
    clear.OnStateEnter(AnimatorOf(player), info, 0);
    clear.OnStateExit(AnimatorOf(player), info, 0);
    EXPECT_FALSE(Controller(player).m_persistentInputDodge);
}

TEST_F(DriverTest, ADodgeStateReportsItsKind) {
    std::vector<bool> rolls;
    // The listener writes to a local list by reference, so it must not be called after the test
    // body ends.
    Controller(player).OnDodgeDone.Add([&](bool isRoll) { rolls.push_back(isRoll); });
    StickOf(player).dodge = true;
    StickOf(player).dodgeYaw = -1.5f;  // right
    ASSERT_TRUE(RunUntilTag(player, "DODGE", 1.0));
    // Exactly one report, and it says that the dodge was not a roll. Entering the state also uses
    // up the stored dodge request, or the fighter would dodge again.
    EXPECT_EQ(rolls, std::vector<bool>{false});
    EXPECT_FALSE(Controller(player).m_persistentInputDodge);
}

TEST_F(DriverTest, AFailedBleedingStrikeSetsOffNoReaction) {
    player->GetGameObject().AddComponent<BleedingStrikeEvents>();
    // Sends an animation event as a clip would, through the dispatcher to the components on the
    // player.
    auto event = [&](const char* name) {
        Platform::Anim::AnimationEvent e;
        e.function = name;
        Platform::Anim::AnimationEvents::Dispatch(player->GetGameObject(), e,
                                                  Platform::Anim::HashName(name));
    };
    // The flag sits on the attacker, but the reaction is stored on the opponent. The second event
    // differs only in this flag, so the silence after the first is due to it and not to an event
    // that found no receiver.
    Controller(player).m_bleedingStrikeFailed = true;
    event("LaunchBleedingStrikeReceivedOnEnemy");
    EXPECT_FALSE(Controller(enemy).m_persistentInputBleedingStrikeReceived);
    Controller(player).m_bleedingStrikeFailed = false;
    event("LaunchBleedingStrikeReceivedOnEnemy");
    EXPECT_TRUE(Controller(enemy).m_persistentInputBleedingStrikeReceived);
}

}  // namespace
}  // namespace Korvane::Testing
