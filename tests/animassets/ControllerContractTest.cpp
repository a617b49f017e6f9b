// Every shipped animator controller, loaded through the real loader, against
// what the fighter's code relies on: the parameters it writes and their kinds,
// the tags and state names it looks for, the behaviours and clip events it
// receives; and graphs in which every state can be reached, none freezes,
// every latched input is cleared by the state that consumes it and every hit
// window closes inside its clip.

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/anim/AnimatorController.h"
#include "platform/core/Assets.h"
#include "tests/animassets/ControllerGraph.h"
#include "tests/support/EngineTest.h"

namespace {

using namespace Platform;
using namespace Platform::Anim;
using namespace Korvane::Testing;
using Json = nlohmann::json;

// The fight tests loop over this list, so a set named here must pass all of them: blows, dodges,
// special attacks, cover and the ends of a fight.
const std::vector<std::string> kFightSets = {"FightSet0", "FightSet1", "FightSet2", "FightSet3",
                                             "FightSet4"};
// These must offer the idle variations, the equip reactions and the versus poses.
const std::vector<std::string> kMenuSets = {"MenuSet0", "MenuSet1", "MenuSet2", "MenuSet3",
                                            "MenuSet4", "MenuSet5", "MenuSet6"};
const std::vector<std::string> kCreation = {"CreationPlayer", "CreationEnemy"};

// The names that must be shipped. The check goes one way: a shipped controller missing from these
// lists is not an error, and the tests that loop over ShippedControllerNames still cover it.
std::vector<std::string> AllExpected() {
    std::vector<std::string> all = kFightSets;
    all.insert(all.end(), kMenuSets.begin(), kMenuSets.end());
    all.insert(all.end(), kCreation.begin(), kCreation.end());
    return all;
}

// What the fighter's controller writes on every update, and the names other
// code sets on the same animator.
const std::vector<std::pair<const char*, EParameterType>> kParameters = {
    {"movementForwardX", EParameterType::FLOAT},
    {"movementForwardY", EParameterType::FLOAT},
    {"movementBackwardX", EParameterType::FLOAT},
    {"movementBackwardY", EParameterType::FLOAT},
    {"movementMagnitude", EParameterType::FLOAT},
    {"shouldMove", EParameterType::BOOL},
    {"isForwardMovement", EParameterType::BOOL},
    {"sideLookPercentage", EParameterType::FLOAT},
    {"sideLookPercentageNoLimits", EParameterType::FLOAT},
    {"pIPressAttackA", EParameterType::BOOL},
    {"pIReleaseAttackA", EParameterType::BOOL},
    {"isAttackAPressed", EParameterType::BOOL},
    {"injured", EParameterType::BOOL},
    {"attackRejected", EParameterType::BOOL},
    {"percentageOfTimeInState", EParameterType::FLOAT},
    {"percentageOfTimeInStateThisLoop", EParameterType::FLOAT},
    {"pIDodge", EParameterType::BOOL},
    {"setRollAnimation", EParameterType::BOOL},
    {"dodgeYaw", EParameterType::FLOAT},
    {"cover", EParameterType::BOOL},
    {"attackMovementX", EParameterType::FLOAT},
    {"attackMovementY", EParameterType::FLOAT},
    {"attackMovementMagnitude", EParameterType::FLOAT},
    {"damageAngle", EParameterType::FLOAT},
    {"rejectedAttackSide", EParameterType::INT},
    {"has2HWeaponEquipped", EParameterType::BOOL},
    {"attackSpeedFactor", EParameterType::FLOAT},
    {"distanceToEnemy", EParameterType::FLOAT},
    {"hasLost", EParameterType::BOOL},
    {"hasSurrendered", EParameterType::BOOL},
    {"specialAttackIncomingSmoothLook", EParameterType::BOOL},
    {"specialAttackIncomingNoLook", EParameterType::BOOL},
    {"tremor", EParameterType::BOOL},
    {"devasting", EParameterType::BOOL},
    {"intercept", EParameterType::BOOL},
    {"stun", EParameterType::BOOL},
    {"hemorrhage", EParameterType::BOOL},
    {"hemorrhageFailed", EParameterType::BOOL},
    {"hemorrhageReceived", EParameterType::BOOL},
    {"bleedingStrike", EParameterType::BOOL},
    {"bleedingStrikeFailed", EParameterType::BOOL},
    {"bleedingStrikeReceived", EParameterType::BOOL},
    {"demoralizingHowl", EParameterType::BOOL},
    {"demoralizingHowlReceived", EParameterType::BOOL},
    {"sprint", EParameterType::BOOL},
    {"blindRage", EParameterType::BOOL},
    {"blindRageAnimBlend", EParameterType::FLOAT},
    {"entrySkipped", EParameterType::BOOL},
    {"hasWon", EParameterType::TRIGGER},
    {"idleV2", EParameterType::TRIGGER},
    {"idleV3", EParameterType::TRIGGER},
    {"idleV4", EParameterType::TRIGGER},
    {"weaponTricks", EParameterType::TRIGGER},
    {"weaponTricksOneHand", EParameterType::TRIGGER},
    {"yes", EParameterType::TRIGGER},
    {"isInCustomization", EParameterType::BOOL},
    {"equipTorsoBetter", EParameterType::TRIGGER},
    {"equipTorsoWorse", EParameterType::TRIGGER},
    {"equipHandsBetter", EParameterType::TRIGGER},
    {"equipHandsWorse", EParameterType::TRIGGER},
    {"equipLegsBetter", EParameterType::TRIGGER},
    {"equipLegsWorse", EParameterType::TRIGGER},
    {"equipWeaponShieldBetter", EParameterType::TRIGGER},
    {"equipWeaponShieldWorse", EParameterType::TRIGGER},
    {"idleVSTrigger", EParameterType::TRIGGER},
    {"VSidleTrigger", EParameterType::TRIGGER},
    {"idleVSEnemy", EParameterType::BOOL},
};

// The empty string stands for an untagged state. Tags are compared exactly, so "attack" is lower
// case while the others are upper case.
const std::set<std::string> kTags = {"", "MOVEMENT", "IDLE", "INJURED", "DODGE", "attack"};

// The clip events the fighter's components receive.
const std::set<std::string> kCommonEvents = {"DisableActionCamera",
                                             "EnableCanMove",
                                             "DisableCanMove",
                                             "DropPickableObjectsEvent",
                                             "AttackCenter",
                                             "AddForceToLastInjuredRigidBody",
                                             "SetLeftHandObjectInUseAttackOn",
                                             "SetLeftHandObjectInUseDefenseOn",
                                             "SetLeftHandObjectInUseOff",
                                             "SetRightHandObjectInUseAttackOn",
                                             "SetRightHandObjectInUseDefenseOn",
                                             "SetRightHandObjectInUseOff",
                                             "PlayEvadeSound",
                                             "PlayBodyFallSound",
                                             "ResetIsRollingFromAnimation",
                                             "HurtEvent",
                                             "PlayStepFX",
                                             "PlayWeaponShieldFX"};

// One row describes a special attack from its input to the opponent's reaction.
// FightSetsPlayEverySpecialAttackWithItsEvents plays the graph against it; a null input skips the
// check of the way in, a null reactionInput the check of the reaction.
struct Special {
    const char* skill;  // the blow's text parameter
    int skillIndex;     // the action camera's argument
    const char* input;  // null: entered by name
    const char* state;
    std::set<std::string> events;  // of the special attacks' receivers, exactly
    bool blows;
    bool camera;
    const char* reactionInput;  // the opponent's reaction, or null
    std::set<std::string> reactionEvents;
};

// Event names listed here also become known events for every shipped controller, through
// SpecialReceiverEvents. A row with a reaction input and no reaction events, as for the howl,
// still demands the reaction state but forbids special-attack events in it.
const std::vector<Special> kSpecials = {
    {"TREMOR",
     0,
     "tremor",
     "Tremor",
     {"PlayEffortFXEvent", "TremorDoneEvent"},
     false,
     false,
     nullptr,
     {}},
    {"DEVASTATING_ATTACK",
     1,
     "devasting",
     "DevastatingAttack",
     {"SetTimeScaleDevastingAttack", "PlayDevastatingAttackEffort"},
     true,
     true,
     nullptr,
     {}},
    {"INTERCEPT",
     2,
     nullptr,
     "Intercept",
     {"UseInterceptEvent", "SetTimeScaleIntercept", "PlayInterceptEffort"},
     true,
     true,
     nullptr,
     {}},
    {"DEMORALIZING_HOWL",
     3,
     "demoralizingHowl",
     "DemoralizingHowl",
     {"ActivateDemoralizingHowlParticles"},
     false,
     true,
     "demoralizingHowlReceived",
     {}},
    {"BLEEDING_STRIKE",
     4,
     "bleedingStrike",
     "BleedingStrike",
     {"SetTimeScaleBleedingStrike", "LaunchBleedingStrikeReceivedOnEnemy",
      "PlayBleedingStrikeEffort", "PlayPunchFX"},
     true,
     true,
     "bleedingStrikeReceived",
     {"BleedingStrikeReceivedEvent", "PlayBleedingStrikeReceived"}},
    {"BLIND_RAGE",
     5,
     "blindRage",
     "BlindRage",
     {"PlayBlindRageEffort", "ToggleBlindRageParticles"},
     false,
     true,
     nullptr,
     {}},
    {"HEMORRHAGE",
     6,
     "hemorrhage",
     "Hemorrhage",
     {"LaunchHemorrhageReceivedOnEnemy", "PlayHemorrhageEffort", "PlayHemorrhageHitEvent"},
     true,
     true,
     "hemorrhageReceived",
     {"HemorrhageReceivedEvent", "PlayHemorrhageReceived"}},
};

// The union of the events of attackers and victims. Besides widening the list of known names, it
// is the filter that picks the special events out of a chain, leaving common ones such as hit
// windows aside.
std::set<std::string> SpecialReceiverEvents() {
    std::set<std::string> all;
    for (const auto& s : kSpecials) {
        all.insert(s.events.begin(), s.events.end());
        all.insert(s.reactionEvents.begin(), s.reactionEvents.end());
    }
    return all;
}

// Used twice: a StateAttackType may carry no other side, and each fight set must have exactly one
// attack state for each of these.
const std::vector<std::string> kAttackSides = {"CENTER",    "UP_LEFT",    "UP_RIGHT",
                                               "DOWN_LEFT", "DOWN_RIGHT", "LOADED"};

// States entered by name from code or scene data rather than by a transition.
const std::set<std::string> kEnteredByName = {"Intercept", "Taunt"};
// States that end the animation on purpose.
const std::set<std::string> kFinalStates = {"Death", "VictoryIdle", "SurrenderKneel", "CoverIdle"};

// --- behaviour fields ---------------------------------------------------------

const std::set<std::string> kDeactivateVars = {"specialAttackTriggered",
                                               "specialAttackIncoming",
                                               "pressAttackA",
                                               "releaseAttackA",
                                               "dodge",
                                               "roll",
                                               "injured",
                                               "maintainCoverState",
                                               "attackRejected",
                                               "stun",
                                               "tremor",
                                               "devasting",
                                               "intercept",
                                               "hemorrhage",
                                               "hemorrhageReceived",
                                               "bleedingStrike",
                                               "bleedingStrikeReceived",
                                               "demoralizingHowl",
                                               "demoralizingHowlReceived",
                                               "sprint",
                                               "blindFury"};

// Returns "" when all is well, else the first problem found, as the other checkers here do, so
// callers can put their field's name in front. An empty object passes: no flag is required.
std::string CheckBoolSet(const Json& set, const std::set<std::string>& allowed) {
    if (!set.is_object())
        return "not an object";
    for (const auto& [k, v] : set.items()) {
        // Checked before the value, so a misspelt flag is reported as unknown even when it holds a
        // proper bool.
        if (!allowed.count(k))
            return "unknown flag \"" + k + "\"";
        if (!v.is_boolean())
            return "\"" + k + "\" is not a bool";
    }
    return "";
}

// There is no upper limit, so 1.5 passes. The type test comes first because get<double> throws on
// a value that is not a number.
bool IsPercentage(const Json& j) {
    return j.is_number() && j.get<double>() >= 0.0 && std::isfinite(j.get<double>());
}

// Shared by the fields that hold a list of timed entries. With a payload name, check sees just
// that member of each entry; with null, it sees the whole entry, for entries that keep their
// settings beside the percentage.
std::string CheckPercentageEntries(const Json& array, const char* payload,
                                   const std::function<std::string(const Json&)>& check) {
    if (!array.is_array())
        return "not an array";
    for (const auto& entry : array) {
        // The order of the tests matters: operator[] on a const json must not be given a missing
        // key, so contains comes first.
        if (!entry.is_object() || !entry.contains("percentage") ||
            !IsPercentage(entry["percentage"]))
            return "an entry without a percentage";
        // Optional: an entry without eachLoop passes.
        if (entry.contains("eachLoop") && !entry["eachLoop"].is_boolean())
            return "eachLoop is not a bool";
        if (payload) {
            if (!entry.contains(payload))
                return std::string("an entry without ") + payload;
            if (auto why = check(entry[payload]); !why.empty())
                return why;
        } else if (auto why = check(entry); !why.empty()) {
            return why;
        }
    }
    return "";
}

std::string CheckRadii(const Json& vars) {
    if (!vars.is_array() || vars.empty())
        return "no radii";
    // Written as not greater than 0, so that 0, negative values and anything unordered are refused
    // alike. The range is above 0 up to and including 2, so 2.0 passes and 2.1 does not.
    for (const auto& v : vars)
        if (!v.is_object() || !v.contains("radius") || !v["radius"].is_number() ||
            !(v["radius"].get<double>() > 0.0) || v["radius"].get<double>() > 2.0)
            return "a radius that is not a positive number of metres";
    return "";
}

// "" when the behaviour's fields are what its type reads on the given layer.
std::string CheckBehaviour(const BehaviourDef& b, int layerIndex) {
    // The branch for the type checks its own fields and adds their names to keys; what is in the
    // json but not in keys is then reported at the end. A new behaviour type needs a branch here,
    // or it ends as unknown.
    const Json& f = *b.fields;
    // Accepted on every behaviour type, and therefore in the set from the start.
    std::set<std::string> keys = {"onlyForLayer"};
    auto allow = [&](std::initializer_list<const char*> names) {
        for (const char* n : names) keys.insert(n);
    };
    std::string why;
    // Looked at before the type, because no branch below checks it again.
    if (f.contains("onlyForLayer") && !f["onlyForLayer"].is_number_integer())
        return "onlyForLayer is not an int";
    if (b.type == "StateAttackType") {
        allow({"m_side", "m_breakCover"});
        // Presence and type are tested before get<std::string>, which would throw on a number. The
        // side is required, not defaulted.
        if (!f.contains("m_side") || !f["m_side"].is_string() ||
            std::find(kAttackSides.begin(), kAttackSides.end(), f["m_side"].get<std::string>()) ==
                kAttackSides.end())
            return "m_side is not an attack type";
        if (!f.contains("m_breakCover") || !f["m_breakCover"].is_boolean())
            return "m_breakCover is not a bool";
    } else if (b.type == "StateDodge") {
        allow({"isRoll"});
        if (!f.contains("isRoll") || !f["isRoll"].is_boolean())
            return "isRoll is not a bool";
    } else if (b.type == "StateDeactivatePersistentInput") {
        // All four fields are optional, so a behaviour that clears nothing passes here. Whether a
        // state clears what it consumes is tested separately, in
        // LatchedInputsAreClearedByTheStatesThatConsumeThem.
        allow({"deactivateOnEnter", "deactivateOnExit", "deactivateOnEachFrame",
               "deactivateOnPercentage"});
        // why is assigned inside the condition, which keeps the inner message for the return; a
        // missing set is skipped before that happens.
        for (const char* set : {"deactivateOnEnter", "deactivateOnExit", "deactivateOnEachFrame"})
            if (f.contains(set) && !(why = CheckBoolSet(f[set], kDeactivateVars)).empty())
                return std::string(set) + ": " + why;
        if (f.contains("deactivateOnPercentage") &&
            !(why = CheckPercentageEntries(
                  f["deactivateOnPercentage"], "varsToDeactivate",
                  [](const Json& v) { return CheckBoolSet(v, kDeactivateVars); }))
                 .empty())
            return "deactivateOnPercentage: " + why;
    } else if (b.type == "StateSetInfoVars") {
        allow({"varsForLayer", "varsForLayerOnPercentage", "useFirstLayerValuesForAllLayers"});
        // A missing flag counts as true: the layer then uses the first radius.
        const bool first = !f.contains("useFirstLayerValuesForAllLayers") ||
                           f["useFirstLayerValuesForAllLayers"].get<bool>();
        // Checked before the size below, so a malformed list is reported as such and not as a
        // missing radius.
        if (f.contains("varsForLayer") && !(why = CheckRadii(f["varsForLayer"])).empty())
            return "varsForLayer: " + why;
        // A radius index beyond the array is skipped: the state would set nothing.
        const size_t index = first ? 0u : static_cast<size_t>(layerIndex);
        // On layer 1 with the flag false, index is 1 and the array needs two radii; with the flag
        // true or left out, one is enough on any layer.
        if (!f.contains("varsForLayer") || f["varsForLayer"].size() <= index)
            return "no radius for layer " + std::to_string(layerIndex);
        // Each timed entry carries its own list of radii under the same name, held to the same
        // limits. Its length is not compared with the layer index.
        if (f.contains("varsForLayerOnPercentage") &&
            !(why =
                  CheckPercentageEntries(f["varsForLayerOnPercentage"], "varsForLayer", CheckRadii))
                 .empty())
            return "varsForLayerOnPercentage: " + why;
    } else if (b.type == "StateLookAtEnemy") {
        allow({"instantlyOnEnter", "instantlyEveryUpdate", "smoothOnEnter",
               "smoothOnEnterAndThenInstantly", "maintainInitEnemyPosInSmooths",
               "freezeEnemyPosWhenEnemyDodges", "computeYawOnExit"});
        // onlyForLayer holds an int and would fail the bool check, so it is taken out first, from
        // a copy because f is const.
        Json flags = f;
        flags.erase("onlyForLayer");
        // Here keys serves as the list of allowed flags, so a name added to allow above is
        // accepted as a bool without further code.
        if (!(why = CheckBoolSet(flags, keys)).empty())
            return why;
    } else if (b.type == "StatePickableObjectInUse") {
        allow({"m_deactivateOnExit"});
        // A missing field leaves why empty, and the message below uses that to tell "missing" from
        // a malformed set.
        if (!f.contains("m_deactivateOnExit") ||
            !(why = CheckBoolSet(f["m_deactivateOnExit"],
                                 {"m_leftHandInUseOff", "m_rightHandInUseOff"}))
                 .empty())
            return "m_deactivateOnExit: " + (why.empty() ? std::string("missing") : why);
    } else if (b.type == "StateTriggerEvent") {
        allow({"m_playOnPercentage"});
        if (!f.contains("m_playOnPercentage"))
            return "no m_playOnPercentage";
        // The payload is null because probability and eventType sit in the entry itself, next to
        // its percentage.
        why = CheckPercentageEntries(f["m_playOnPercentage"], nullptr, [](const Json& e) {
            // A probability of 0 is refused as well as a missing one; there is no upper limit.
            if (!e.contains("probability") || !e["probability"].is_number() ||
                e["probability"].get<double>() <= 0.0)
                return std::string("a probability that never fires");
            if (!e.contains("eventType") || !e["eventType"].is_string() ||
                (e["eventType"] != "STEP_SOUND" && e["eventType"] != "SCREAM"))
                return std::string("an unknown eventType");
            return std::string();
        });
        if (!why.empty())
            return "m_playOnPercentage: " + why;
        allow({});
    } else if (b.type == "StateTremorDeactivated" || b.type == "StateTryItem" ||
               b.type == "ResetSpecialAttacksBehaviour") {
        // No settings.
    } else {
        return "unknown behaviour type";
    }
    // Has to come after the branches, which fill keys. For the types without settings nothing but
    // onlyForLayer gets through.
    for (const auto& [k, v] : f.items())
        if (!keys.count(k) && b.type != "StateTriggerEvent")
            return "unknown field \"" + k + "\"";
    return "";
}

// --- fixture ------------------------------------------------------------------

class ShippedControllers : public Platform::Testing::EngineTest {
protected:
    // The base fixture goes first, so the asset root set here is the one the test body works with.
    void SetUp() override {
        EngineTest::SetUp();
        Assets::SetRoot(std::filesystem::path(KORVANE_SOURCE_DIR) / "assets");
    }

    // Reports a failed load with EXPECT, since ASSERT cannot be used in a function that returns a
    // value. The null goes back to the caller, which moves on to the next controller, so one
    // broken file does not hide the others.
    std::shared_ptr<const AnimatorController> Get(const std::string& name) {
        auto c = LoadShipped(name);
        EXPECT_TRUE(c) << name << " did not load";
        return c;
    }

    // The reference points into the controller, so the caller has to keep its shared pointer alive
    // while using it. Layer 0 must exist; the layer count is tested on its own.
    static const Layer& Base(const AnimatorController& c) { return c.Layers()[0]; }

    // A missing state fails the test here without ending it, and the negative index is passed
    // back. Callers that can do without the state test for it and move on.
    static int StateIndex(const Layer& layer, const std::string& name) {
        const int i = layer.FindState(name);
        EXPECT_GE(i, 0) << "no state " << name << " in layer " << layer.name;
        return i;
    }

    // Does not check the range: a negative index would turn into a huge one in the cast, so it
    // takes indices that were resolved or tested before.
    static const State& StateOf(const Layer& layer, int index) {
        return layer.states[static_cast<size_t>(index)];
    }
};

// The place a failure message points at, for example "FightSet0/Base.Idle".
std::string Where(const AnimatorController& c, const Layer& l, const State& s) {
    return c.GetName() + "/" + l.name + "." + s.name;
}

TEST_F(ShippedControllers, EveryFileLoadsAndEverySetIsShipped) {
    const auto names = ShippedControllerNames();
    for (const auto& expected : AllExpected())
        EXPECT_NE(std::find(names.begin(), names.end(), expected), names.end())
            << expected << " is not shipped";
    for (const auto& name : names) {
        auto c = Get(name);
        if (c) {
            // Controllers are loaded by file name but identify themselves by their own name, which
            // Where prints; a copied file with its old name would send a reader to the wrong
            // asset.
            EXPECT_EQ(name, c->GetName()) << "the file and the controller's name differ";
        }
    }
}

// Holds for menu and creation controllers too, not just the fight sets: each has to declare the
// whole list, even parameters that none of its transitions reads.
TEST_F(ShippedControllers, DeclareEveryParameterWithItsKind) {
    for (const auto& name : ShippedControllerNames()) {
        auto c = Get(name);
        if (!c)
            continue;
        for (const auto& [parameter, type] : kParameters) {
            const int i = c->FindParameter(parameter);
            // An ASSERT, because a negative index must not reach Parameters() below. It ends the
            // whole test, so the first missing parameter is the one reported.
            ASSERT_GE(i, 0) << name << " lacks \"" << parameter << "\"";
            // Compares the kinds by their names, so a failure prints words instead of enum
            // numbers.
            EXPECT_EQ(ParameterTypeName(type),
                      std::string(ParameterTypeName(c->Parameters()[static_cast<size_t>(i)].type)))
                << name << " \"" << parameter << "\"";
        }
    }
}

TEST_F(ShippedControllers, HaveABaseAndACoverLayerWithTagsOnlyOnTheBase) {
    for (const auto& name : ShippedControllerNames()) {
        auto c = Get(name);
        if (!c)
            continue;
        // The size is asserted before layers 0 and 1 are read below. More layers are allowed.
        ASSERT_GE(c->Layers().size(), 2u) << name << ": the collider radius needs two layers";
        EXPECT_EQ(1.0f, c->Layers()[0].weight) << name;
        // The cover layer starts out of the pose; the driver raises its weight.
        EXPECT_EQ(0.0f, c->Layers()[1].weight) << name;
        for (size_t li = 0; li < c->Layers().size(); ++li)
            for (const auto& s : c->Layers()[li].states) {
                // The empty tag is in kTags, so an untagged state passes; a misspelt one does not.
                EXPECT_TRUE(kTags.count(s.tag)) << Where(*c, c->Layers()[li], s) << " " << s.tag;
                if (li > 0) {
                    EXPECT_EQ("", s.tag) << Where(*c, c->Layers()[li], s)
                                         << ": tags are read on the base layer only";
                }
            }
    }
}

// The loader has turned names into indices by now; this checks that the indices are usable and
// that each condition's mode suits the kind of its parameter.
TEST_F(ShippedControllers, TransitionsResolveAndConditionsMatchTheirKinds) {
    for (const auto& name : ShippedControllerNames()) {
        auto c = Get(name);
        if (!c)
            continue;
        for (const auto& layer : c->Layers()) {
            // ASSERT inside a lambda leaves the lambda only, so a broken transition ends its own
            // check and the rest are still tested.
            auto check = [&](const Transition& t, const std::string& from) {
                ASSERT_GE(t.toIndex, 0) << from;
                ASSERT_LT(static_cast<size_t>(t.toIndex), layer.states.size()) << from;
                // An index in range is not enough: it must lead to the state the transition names.
                EXPECT_EQ(t.to, layer.states[static_cast<size_t>(t.toIndex)].name) << from;
                for (const auto& cond : t.conditions) {
                    ASSERT_GE(cond.parameterIndex, 0) << from << " " << cond.parameter;
                    const auto type =
                        c->Parameters()[static_cast<size_t>(cond.parameterIndex)].type;
                    // IF and IF_NOT test a flag and ignore the threshold; the other modes compare
                    // a number with it.
                    const bool flag =
                        cond.mode == EConditionMode::IF || cond.mode == EConditionMode::IF_NOT;
                    switch (type) {
                        case EParameterType::BOOL:
                            EXPECT_TRUE(flag) << from;
                            break;
                        case EParameterType::TRIGGER:
                            // Stricter than for a bool: a trigger is an event to be used up, so
                            // waiting for its absence with IF_NOT is refused.
                            EXPECT_EQ(EConditionMode::IF, cond.mode)
                                << from << " " << cond.parameter;
                            break;
                        case EParameterType::FLOAT:
                            EXPECT_TRUE(cond.mode == EConditionMode::GREATER ||
                                        cond.mode == EConditionMode::LESS)
                                << from << " " << cond.parameter;
                            break;
                        case EParameterType::INT:
                            // Any comparing mode will do for an int, equality included, while a
                            // float is held to GREATER and LESS.
                            EXPECT_FALSE(flag) << from;
                            break;
                    }
                }
            };
            for (const auto& t : layer.anyStateTransitions)
                check(t, c->GetName() + "/" + layer.name + ".AnyState -> " + t.to);
            for (const auto& s : layer.states)
                for (const auto& t : s.transitions) check(t, Where(*c, layer, s) + " -> " + t.to);
            if (layer.states.size() > 0)
                for (const auto& s : layer.states)
                    if (s.blendTree)
                        for (int p : s.blendTree->parameterIndices) {
                            // Blend trees read their position from these parameters, so a bool or
                            // int here would be the wrong kind of value.
                            EXPECT_EQ(EParameterType::FLOAT,
                                      c->Parameters()[static_cast<size_t>(p)].type)
                                << Where(*c, layer, s);
                        }
        }
    }
}

// Reachability is judged on the graph alone: a transition counts whatever its conditions, so this
// does not show that the parameters can ever take the needed values.
TEST_F(ShippedControllers, EveryStateCanBeReachedAndNoneFreezesByAccident) {
    for (const auto& name : ShippedControllerNames()) {
        auto c = Get(name);
        if (!c)
            continue;
        for (const auto& layer : c->Layers()) {
            std::vector<bool> seen(layer.states.size(), false);
            // A search from all ways in: the default state, the targets of any-state transitions
            // and the states that are entered by name.
            std::vector<int> open{layer.defaultStateIndex};
            for (const auto& t : layer.anyStateTransitions) open.push_back(t.toIndex);
            // Names that a layer does not have are simply not found, so the same set serves every
            // controller and layer.
            for (size_t i = 0; i < layer.states.size(); ++i)
                if (kEnteredByName.count(layer.states[i].name))
                    open.push_back(static_cast<int>(i));
            while (!open.empty()) {
                const int i = open.back();
                open.pop_back();
                // A state can be pushed once for every transition leading to it; skipping the ones
                // already seen is also what ends the search in a graph with cycles.
                if (seen[static_cast<size_t>(i)])
                    continue;
                seen[static_cast<size_t>(i)] = true;
                for (const auto& t : StateOf(layer, i).transitions) open.push_back(t.toIndex);
            }
            for (size_t i = 0; i < layer.states.size(); ++i) {
                // Both checks run on every layer, so a state of the cover layer has to be
                // reachable within its own layer.
                const State& s = layer.states[i];
                EXPECT_TRUE(seen[i]) << Where(*c, layer, s) << " can never be entered";
                if (kFinalStates.count(s.name))
                    continue;
                // For a loop one transition of any kind is enough, and any-state transitions of
                // the layer count as well, because the clip keeps moving while it waits.
                if (s.loop) {
                    EXPECT_FALSE(s.transitions.empty() && layer.anyStateTransitions.empty())
                        << Where(*c, layer, s) << " loops forever";
                } else {
                    // A clip that ends needs a way on that no parameter can block.
                    const bool ends = std::any_of(
                        s.transitions.begin(), s.transitions.end(),
                        [](const Transition& t) { return t.hasExitTime && t.conditions.empty(); });
                    // Both parts are needed: an exit time with a condition could wait for ever on
                    // its parameter, and a transition without exit time but with conditions could
                    // do the same.
                    EXPECT_TRUE(ends) << Where(*c, layer, s) << " freezes at its last frame";
                }
            }
        }
    }
}

TEST_F(ShippedControllers, BehavioursAreKnownTypesWithWellFormedFields) {
    for (const auto& name : ShippedControllerNames()) {
        auto c = Get(name);
        if (!c)
            continue;
        // Loops by index because CheckBehaviour needs the layer number: the same StateSetInfoVars
        // can be right on layer 0 and one radius short on layer 1.
        for (size_t li = 0; li < c->Layers().size(); ++li) {
            const Layer& layer = c->Layers()[li];
            for (const auto& s : layer.states)
                for (const auto& b : s.behaviours)
                    EXPECT_EQ("", CheckBehaviour(b, static_cast<int>(li)))
                        << Where(*c, layer, s) << " " << b.type;
        }
    }
}

TEST_F(ShippedControllers, EventsCallKnownReceiversAndHitWindowsCloseInsideTheirClips) {
    // Start from the common events and add those of the special attacks, so an event is accepted
    // on any state; which special attack may send which event is tested in the fight set tests.
    std::set<std::string> known = kCommonEvents;
    const auto specials = SpecialReceiverEvents();
    known.insert(specials.begin(), specials.end());
    for (const auto& name : ShippedControllerNames()) {
        auto c = Get(name);
        if (!c)
            continue;
        for (const auto& layer : c->Layers())
            for (const auto& s : layer.states) {
                const std::string where = Where(*c, layer, s);
                for (const auto& e : s.events) {
                    EXPECT_TRUE(known.count(e.function)) << where << " calls " << e.function;
                    // Event times are fractions of the clip, with both ends allowed.
                    EXPECT_GE(e.time, 0.0f) << where;
                    EXPECT_LE(e.time, 1.0f) << where;
                }
                // Each hand: on, off, on, off... never two windows open at once,
                // none left open at the end of the clip.
                for (const char* hand : {"Right", "Left"}) {
                    // Only AttackOn opens a window. DefenseOn is passed over, so an Off that
                    // follows DefenseOn alone counts as an off without an on.
                    const std::string on = std::string("Set") + hand + "HandObjectInUseAttackOn";
                    const std::string off = std::string("Set") + hand + "HandObjectInUseOff";
                    bool open = false;
                    // -1 means that no window has closed. Event times start at 0, so any real
                    // close is told apart from it.
                    float lastOff = -1.0f;
                    float openedAt = 0.0f;
                    // Relies on the stored order of the events being their order in time. On at
                    // 0.3, off at 0.5, on at 0.6, off at 0.8 passes and leaves lastOff at 0.8.
                    for (const auto& e : s.events) {
                        if (e.function == on) {
                            EXPECT_FALSE(open) << where << ": overlapping " << hand << " windows";
                            open = true;
                            openedAt = e.time;
                        } else if (e.function == off) {
                            EXPECT_TRUE(open) << where << ": " << hand << " off without on";
                            // Strict: a window that opens and closes at the same moment could hit
                            // nothing.
                            EXPECT_LT(openedAt, e.time) << where;
                            open = false;
                            lastOff = e.time;
                        }
                    }
                    // Catches the clip whose last window has no Off, which would leave the weapon
                    // dealing damage in the next state.
                    EXPECT_FALSE(open) << where << ": a " << hand << " window stays open";
                    // Leaving the state by its end before the window closes
                    // would cut the blow.
                    if (lastOff >= 0.0f)
                        for (const auto& t : s.transitions)
                            if (t.hasExitTime) {
                                // Strict again: with the last close at 0.6, an exit time of 0.6
                                // fails and 0.65 passes. Transitions without an exit time are left
                                // out, since an interruption such as an injury may cut a blow.
                                EXPECT_GT(t.exitTime, lastOff) << where << " -> " << t.to;
                            }
                }
            }
    }
}

TEST_F(ShippedControllers, LatchedInputsAreClearedByTheStatesThatConsumeThem) {
    // A transition on a latched input whose target does not clear it would
    // fire again as soon as the target is left.
    for (const auto& name : ShippedControllerNames()) {
        auto c = Get(name);
        if (!c)
            continue;
        const Layer& base = Base(*c);
        // Turned round for lookup by condition: from an animator parameter to the flag that clears
        // it. Should two flags clear the same parameter, the later one in the set's order is kept.
        std::map<std::string, std::string> varOf;
        for (const auto& var : kDeactivateVars)
            for (const auto& parameter : ParametersClearedBy(var)) varOf[parameter] = var;
        // Judges one transition by its target state; several latched conditions on the same
        // transition are each checked.
        auto check = [&](const Transition& t, const std::string& from) {
            const State& target = StateOf(base, t.toIndex);
            for (const auto& cond : t.conditions) {
                // A condition that the input is off does not consume it.
                if (cond.mode != EConditionMode::IF)
                    continue;
                const auto it = varOf.find(cond.parameter);
                // A parameter that no flag clears is not a latched input, so nothing is asked of
                // the target.
                if (it == varOf.end() || it->first == "setRollAnimation")
                    continue;  // the roll input is copied from the fighter every frame
                // Clearing on exit is early enough, because the input is then gone by the time the
                // next state looks at it.
                EXPECT_TRUE(ClearsOnEnter(target, it->second) || ClearsOnExit(target, it->second))
                    << from << " -> " << target.name << " does not clear " << it->second;
            }
        };
        // Only the base layer is looked at, any-state transitions first and then those of each
        // state.
        for (const auto& t : base.anyStateTransitions) check(t, c->GetName() + "/AnyState");
        for (const auto& s : base.states)
            for (const auto& t : s.transitions) check(t, Where(*c, base, s));
    }
}

// --- fight sets -------------------------------------------------------------

TEST_F(ShippedControllers, FightSetsHaveOneAttackStatePerBlowDirection) {
    for (const auto& name : kFightSets) {
        auto c = Get(name);
        if (!c)
            continue;
        const Layer& base = Base(*c);
        std::map<std::string, int> sides;
        for (const auto& s : base.states) {
            const Json* type = FindBehaviour(s, "StateAttackType");
            // The tag and the behaviour must come together: an attack needs a side, and a state
            // with a side needs the tag.
            if (s.tag != "attack") {
                EXPECT_EQ(nullptr, type) << Where(*c, base, s) << " has a side but no tag";
                continue;
            }
            ASSERT_NE(nullptr, type) << Where(*c, base, s);
            // A side met for the first time starts from 0, so the map counts the states of each
            // side.
            sides[(*type)["m_side"].get<std::string>()]++;
            // Both inputs have to be cleared on entering, which is stricter than the general test,
            // where clearing on exit will do.
            EXPECT_TRUE(ClearsOnEnter(s, "pressAttackA")) << Where(*c, base, s);
            EXPECT_TRUE(ClearsOnEnter(s, "releaseAttackA")) << Where(*c, base, s);
            // About a second, slowed or sped up by the attack speed.
            EXPECT_GE(s.length, 0.5f) << Where(*c, base, s);
            EXPECT_LE(s.length, 2.0f) << Where(*c, base, s);
            EXPECT_EQ("attackSpeedFactor", s.speedParameter) << Where(*c, base, s);
            // Counts the right hand's hit windows: a normal blow has exactly one.
            int on = 0;
            for (const auto& e : s.events) {
                if (e.function == "SetRightHandObjectInUseAttackOn") {
                    ++on;
                    // A special attack puts its skill name here, so an empty parameter is what
                    // marks a normal blow.
                    EXPECT_EQ("", e.stringParameter) << Where(*c, base, s) << ": a normal blow";
                    EXPECT_GT(e.time, 0.2f) << Where(*c, base, s) << ": no wind-up";
                }
                if (e.function == "SetRightHandObjectInUseOff") {
                    EXPECT_EQ("", e.stringParameter) << Where(*c, base, s);
                }
            }
            EXPECT_EQ(1, on) << Where(*c, base, s);
        }
        // A side without a state is inserted with 0 by the lookup and fails; two states for one
        // side fail with 2.
        for (const auto& side : kAttackSides) EXPECT_EQ(1, sides[side]) << name << " " << side;
        // By now every expected side is in the map, so a larger size means an attack state with a
        // side outside the list.
        EXPECT_EQ(kAttackSides.size(), sides.size()) << name;
    }
}

// A direction as it stands at the moment the attack button is let go, and the m_side of the blow
// it must lead to.
struct Release {
    float x, y;
    const char* side;
};

TEST_F(ShippedControllers, FightSetsPickTheBlowFromTheReleaseDirection) {
    // Directions as the player's and the AI's input send them: a tap is
    // (0, 0); a slide on an axis is moved off it.
    const std::vector<Release> releases = {
        {0.0f, 0.0f, "CENTER"},      {-1.0f, 1.0f, "UP_LEFT"},    {1.0f, 1.0f, "UP_RIGHT"},
        {-1.0f, -1.0f, "DOWN_LEFT"}, {1.0f, -1.0f, "DOWN_RIGHT"}, {-0.1f, 0.9f, "UP_LEFT"},
        {0.9f, -0.1f, "DOWN_RIGHT"}, {0.05f, 0.08f, "CENTER"},    {-0.5f, -0.5f, "DOWN_LEFT"},
    };
    for (const auto& name : kFightSets) {
        auto c = Get(name);
        if (!c)
            continue;
        const Layer& base = Base(*c);
        const int idle = StateIndex(base, "Idle");
        // The press goes first, since the state it leads to is where every release starts from.
        ParameterValues press(*c);
        press.Set("pIPressAttackA", 1.0f);
        press.Set("isAttackAPressed", 1.0f);
        const Transition* toLoad = NextTransition(base, idle, press, 0.3f);
        ASSERT_NE(nullptr, toLoad) << name << ": a press does nothing";
        // Taken from the graph rather than by name, so the wind-up state may be called anything.
        const int load = toLoad->toIndex;
        for (const auto& r : releases) {
            // New values for each release, so the press and its held button are no longer set.
            ParameterValues v(*c);
            v.Set("pIReleaseAttackA", 1.0f);
            v.Set("attackMovementX", r.x);
            v.Set("attackMovementY", r.y);
            // The length of the direction, capped at 1: (1, 1) gives 1.41 and becomes 1, (-0.5,
            // -0.5) gives 0.71, and (0.05, 0.08) gives 0.09, small enough to count as a tap.
            v.Set("attackMovementMagnitude", std::min(1.0f, std::hypot(r.x, r.y)));
            const Transition* t = NextTransition(base, load, v, 0.1f);
            ASSERT_NE(nullptr, t) << name << " release (" << r.x << ", " << r.y << ")";
            // The blow is recognised by the side in its behaviour and not by the state's name,
            // which is what the failure message prints.
            const Json* side = FindBehaviour(StateOf(base, t->toIndex), "StateAttackType");
            ASSERT_NE(nullptr, side) << name << " -> " << t->to;
            EXPECT_EQ(r.side, (*side)["m_side"].get<std::string>())
                << name << " release (" << r.x << ", " << r.y << ")";
        }
        // Held to the end of the wind-up: the loaded blow, which breaks cover.
        ParameterValues held(*c);
        // The button is down and no release is set: half way through nothing may happen, at the
        // end the transition must be there.
        held.Set("isAttackAPressed", 1.0f);
        EXPECT_EQ(nullptr, NextTransition(base, load, held, 0.5f)) << name << ": left too early";
        const Transition* t = NextTransition(base, load, held, 1.0f);
        ASSERT_NE(nullptr, t) << name;
        const Json* side = FindBehaviour(StateOf(base, t->toIndex), "StateAttackType");
        ASSERT_NE(nullptr, side) << name << " -> " << t->to;
        EXPECT_EQ("LOADED", (*side)["m_side"].get<std::string>()) << name;
        EXPECT_TRUE((*side)["m_breakCover"].get<bool>()) << name;
    }
}

TEST_F(ShippedControllers, FightSetsReactToAHitByItsAngle) {
    const float pi = 3.14159265f;
    for (const auto& name : kFightSets) {
        auto c = Get(name);
        if (!c)
            continue;
        const Layer& base = Base(*c);
        // Keyed by the angle. Exact float keys work because the lookups below use the very same
        // values, and pi and -pi stay two entries.
        std::map<float, int> stateOf;
        for (const float angle : {0.0f, pi / 2, -pi / 2, pi, -pi}) {
            ParameterValues v(*c);
            v.Set("injured", 1.0f);
            v.Set("damageAngle", angle);
            // A hit has to be answered standing, walking and in the middle of a blow.
            for (const char* from : {"Idle", "WalkForward", "AttackCenter"}) {
                const Transition* t = NextTransition(base, StateIndex(base, from), v, 0.5f);
                ASSERT_NE(nullptr, t) << name << " " << from << " angle " << angle;
                EXPECT_EQ("INJURED", StateOf(base, t->toIndex).tag) << name << " -> " << t->to;
                // Each starting state overwrites the one before, so the comparisons below use the
                // reaction out of AttackCenter.
                stateOf[angle] = t->toIndex;
            }
        }
        // Both angles mean a hit from straight behind, one turn apart, and a condition that covers
        // one end of the range has to cover the other.
        EXPECT_EQ(stateOf[pi], stateOf[-pi]) << name << ": the same side";
        const std::set<int> distinct = {stateOf[0.0f], stateOf[pi / 2], stateOf[-pi / 2],
                                        stateOf[pi]};
        // Angle 0, a quarter turn either way and half a turn must give four different states; one
        // shared by two sides makes the set smaller.
        EXPECT_EQ(4u, distinct.size()) << name << ": one reaction per side";
        // A lethal hit ends in the death, not in a reaction.
        ParameterValues lethal(*c);
        lethal.Set("injured", 1.0f);
        // injured is still set, so both the reaction and the death are open and the death has to
        // come first.
        lethal.Set("hasLost", 1.0f);
        const Transition* t = NextTransition(base, StateIndex(base, "Idle"), lethal, 0.5f);
        ASSERT_NE(nullptr, t) << name;
        EXPECT_EQ("Death", t->to) << name;
        // Death must be final: even with both parameters still on and long after the clip, there
        // is no way out.
        EXPECT_EQ(nullptr, NextTransition(base, StateIndex(base, "Death"), lethal, 5.0f)) << name;
    }
}

// The same four yaws are tried twice, once as dodges and once as rolls, and each round has to give
// four states of its own.
TEST_F(ShippedControllers, FightSetsDodgeOrRollTowardsTheDodgeYaw) {
    const float pi = 3.14159265f;
    for (const auto& name : kFightSets) {
        auto c = Get(name);
        if (!c)
            continue;
        const Layer& base = Base(*c);
        for (const bool roll : {false, true}) {
            std::set<int> states;
            for (const float yaw : {1.57f, -1.57f, pi, 0.0f}) {
                ParameterValues v(*c);
                v.Set("pIDodge", 1.0f);
                v.Set("setRollAnimation", roll ? 1.0f : 0.0f);
                v.Set("dodgeYaw", yaw);
                const Transition* t = NextTransition(base, StateIndex(base, "Idle"), v, 0.5f);
                // Asserted because the target is read right after; a gap between the yaw ranges of
                // the transitions shows up here.
                ASSERT_NE(nullptr, t) << name << " yaw " << yaw;
                const State& s = StateOf(base, t->toIndex);
                EXPECT_EQ("DODGE", s.tag) << name << " -> " << s.name;
                const Json* dodge = FindBehaviour(s, "StateDodge");
                ASSERT_NE(nullptr, dodge) << name << " -> " << s.name;
                // The state must say itself which of the two it is, and agree with the input that
                // led to it.
                EXPECT_EQ(roll, (*dodge)["isRoll"].get<bool>()) << name << " -> " << s.name;
                if (roll) {
                    // A roll needs the event that ends it; a plain dodge is not asked for one.
                    const bool resets = std::any_of(s.events.begin(), s.events.end(), [](auto& e) {
                        return e.function == "ResetIsRollingFromAnimation";
                    });
                    EXPECT_TRUE(resets) << name << " -> " << s.name;
                }
                // The dodge moves the fighter to that side: yaw +pi/2 is left (-x).
                const glm::vec3 m = s.rootMotion;
                // The unit vector of the yaw: 0 gives (0, 1), 1.57 gives about (-1, 0), pi gives
                // about (0, -1).
                const float expectX = -std::sin(yaw), expectZ = std::cos(yaw);
                // The dot product is the speed towards that side, so more than 1 is wanted. A clip
                // that moves the wrong way gives a negative number, a sideways one about 0.
                EXPECT_GT(m.x * expectX + m.z * expectZ, 1.0f) << name << " -> " << s.name;
                states.insert(t->toIndex);
            }
            EXPECT_EQ(4u, states.size()) << name;
        }
    }
}

TEST_F(ShippedControllers, FightSetsWalkTowardsAndAwayFromTheOpponent) {
    for (const auto& name : kFightSets) {
        auto c = Get(name);
        if (!c)
            continue;
        const Layer& base = Base(*c);
        // Both directions start from Idle and differ in isForwardMovement alone, so that flag has
        // to choose between the two walks.
        for (const bool forward : {true, false}) {
            ParameterValues v(*c);
            v.Set("shouldMove", 1.0f);
            v.Set("isForwardMovement", forward ? 1.0f : 0.0f);
            const Transition* t = NextTransition(base, StateIndex(base, "Idle"), v, 0.5f);
            ASSERT_NE(nullptr, t) << name;
            const State& walk = StateOf(base, t->toIndex);
            EXPECT_EQ("MOVEMENT", walk.tag) << name << " -> " << walk.name;
            // Asserted before the tree is read; the two parameters are then checked in order, X
            // before Y, since the positions of the children depend on it.
            ASSERT_TRUE(walk.blendTree) << name << " " << walk.name;
            ASSERT_EQ(2u, walk.blendTree->parameters.size());
            EXPECT_EQ(forward ? "movementForwardX" : "movementBackwardX",
                      walk.blendTree->parameters[0]);
            EXPECT_EQ(forward ? "movementForwardY" : "movementBackwardY",
                      walk.blendTree->parameters[1]);
            // The child at the stick's straight-ahead (or straight-back) end.
            const glm::vec2 end(0.0f, forward ? 1.0f : -1.0f);
            // The closest child is searched for instead of an exact position, so a set may place
            // its child slightly off the end. Of two equally close ones the first is kept.
            const BlendChild* nearest = nullptr;
            for (const auto& child : walk.blendTree->children)
                if (!nearest ||
                    glm::length(child.position - end) < glm::length(nearest->position - end))
                    nearest = &child;
            ASSERT_NE(nullptr, nearest);
            // Root motion along Z is positive towards the opponent, so walking back has to be
            // negative. The backward walk is allowed to be slower.
            if (forward)
                EXPECT_GT(nearest->rootMotion.z, 0.8f) << name << ": closes in";
            else
                EXPECT_LT(nearest->rootMotion.z, -0.6f) << name << ": backs off";
            // Stopping the stick stops the walk.
            ParameterValues stop(*c);
            // No parameter is set on stop, so the way back must not depend on anything but the
            // missing movement. The target is judged by its tag, whichever idle state it is.
            const Transition* back = NextTransition(base, t->toIndex, stop, 0.3f);
            ASSERT_NE(nullptr, back) << name;
            EXPECT_EQ("IDLE", StateOf(base, back->toIndex).tag) << name;
        }
    }
}

// Gathers the events of a run of states, state by state in the order they are played. The pointers
// lead into the layer, so they are good only while the controller lives.
std::vector<const ClipEvent*> ChainEvents(const Layer& layer, const std::vector<int>& chain) {
    std::vector<const ClipEvent*> events;
    for (int i : chain)
        for (const auto& e : layer.states[static_cast<size_t>(i)].events) events.push_back(&e);
    return events;
}

// Plays each special attack through the graph without an animator and compares what its clips send
// with the row in kSpecials: the way in, the chain of states up to the reset, then the opponent's
// reaction.
TEST_F(ShippedControllers, FightSetsPlayEverySpecialAttackWithItsEvents) {
    const auto receiverEvents = SpecialReceiverEvents();
    for (const auto& name : kFightSets) {
        auto c = Get(name);
        if (!c)
            continue;
        const Layer& base = Base(*c);
        for (const auto& sp : kSpecials) {
            SCOPED_TRACE(name + " " + sp.skill);
            // A missing state has been reported by StateIndex already; the attack is then skipped
            // and the others go on.
            const int start = StateIndex(base, sp.state);
            if (start < 0)
                continue;
            if (sp.input) {
                // Started from wherever the fighter stands, walks or swings.
                for (const char* from : {"Idle", "WalkForward", "WalkBackward", "AttackUpLeft"}) {
                    ParameterValues v(*c);
                    v.Set(sp.input, 1.0f);
                    // The input has to win over whatever the state would do by itself, a swing in
                    // progress included.
                    const Transition* t = NextTransition(base, StateIndex(base, from), v, 0.3f);
                    ASSERT_NE(nullptr, t) << from;
                    EXPECT_EQ(sp.state, t->to) << from;
                }
            }
            // Played to its end, the special attack reaches the state that ends it
            // (the intercept's sprint once the opponent is near).
            ParameterValues arrived(*c);
            arrived.Set("distanceToEnemy", 4.0f);
            // The distance is set for all attacks, though it is the intercept that needs it: its
            // looping sprint would otherwise never be left.
            const auto chain = FollowChain(base, start, arrived);
            // The length of the chain stands for "not found" and is what the ASSERT below refuses.
            size_t reset = chain.size();
            for (size_t i = 0; i < chain.size(); ++i)
                if (FindBehaviour(StateOf(base, chain[i]), "ResetSpecialAttacksBehaviour")) {
                    reset = i;
                    break;
                }
            ASSERT_LT(reset, chain.size()) << "never reaches ResetSpecialAttacksBehaviour";
            // The resetting state itself is cut off, so its events do not count as part of the
            // attack.
            const std::vector<int> played(chain.begin(), chain.begin() + static_cast<long>(reset));
            // An attack whose first state carries the reset would have no clips to check.
            ASSERT_FALSE(played.empty());
            // A set, so an event sent twice, for example to slow time and to restore it, counts
            // once.
            std::set<std::string> special;
            int on = 0, off = 0;
            std::string lastOff;
            for (const ClipEvent* e : ChainEvents(base, played)) {
                if (receiverEvents.count(e->function))
                    special.insert(e->function);
                if (e->function == "SetRightHandObjectInUseAttackOn") {
                    ++on;
                    // Each blow of a special attack names its skill, where a normal blow leaves
                    // the text empty.
                    EXPECT_EQ(sp.skill, e->stringParameter);
                }
                if (e->function == "SetRightHandObjectInUseOff") {
                    // Looks back at the Off before this one: since another has come, that one was
                    // not the last and must be empty. Two blows have to read "", then
                    // "LAST_ATTACK".
                    if (off > 0) {
                        EXPECT_EQ("", lastOff) << "LAST_ATTACK before the last blow";
                    }
                    ++off;
                    lastOff = e->stringParameter;
                }
                if (e->function == "DisableActionCamera") {
                    // Sending the event is not demanded of an attack with a camera; but an attack
                    // without one must not send it, and the number must be its own.
                    EXPECT_TRUE(sp.camera);
                    EXPECT_EQ(sp.skillIndex, e->intParameter);
                }
                if (e->function == "ToggleBlindRageParticles") {
                    EXPECT_NE("false", e->stringParameter) << "the start switches the look on";
                }
            }
            // Equality both ways: a missing event fails, and so does one that belongs to another
            // special attack.
            EXPECT_EQ(sp.events, special);
            // Checked over the whole chain, so each window opened by one of its states is closed
            // before the reset.
            EXPECT_EQ(on, off);
            if (sp.blows) {
                EXPECT_GE(on, 1);
                // The final Off has to announce itself, which together with the check in the loop
                // makes it the only one that does.
                EXPECT_EQ("LAST_ATTACK", lastOff);
            } else {
                EXPECT_EQ(0, on);
            }
            if (sp.reactionInput) {
                // From here on the parameters are those of the opponent, who receives the attack
                // and plays the same controller.
                ParameterValues v(*c);
                v.Set(sp.reactionInput, 1.0f);
                // Also while stunned: a tremor may come first.
                const Transition* stunned =
                    NextTransition(base, StateIndex(base, "Stunned"), v, 0.3f);
                ASSERT_NE(nullptr, stunned) << sp.reactionInput;
                const Transition* t = NextTransition(base, StateIndex(base, "Idle"), v, 0.3f);
                ASSERT_NE(nullptr, t) << sp.reactionInput;
                // Stunned or not, the victim ends in the same reaction, so its events need
                // checking once.
                EXPECT_EQ(t->to, stunned->to);
                std::set<std::string> reaction;
                // Looks at the reaction state alone, not at a chain after it.
                for (const auto& e : StateOf(base, t->toIndex).events)
                    if (receiverEvents.count(e.function))
                        reaction.insert(e.function);
                EXPECT_EQ(sp.reactionEvents, reaction) << t->to;
                // A hit of the special attack does not cut the reaction short.
                if (sp.blows) {
                    // The reaction input stays set as well, so neither it nor the hit may lead out
                    // of the reaction at this point.
                    v.Set("injured", 1.0f);
                    EXPECT_EQ(nullptr, NextTransition(base, t->toIndex, v, 0.3f)) << t->to;
                }
            }
        }
    }
}

TEST_F(ShippedControllers, FightSetsInterceptStrikesFromAnyStartingPoint) {
    // The intercept is cross-faded into part-way, up to its very end; its sprint
    // strides on while the opponent is far and strikes once it is near.
    for (const auto& name : kFightSets) {
        auto c = Get(name);
        if (!c)
            continue;
        const Layer& base = Base(*c);
        const int intercept = StateIndex(base, "Intercept");
        if (intercept < 0)
            continue;
        // The sprint has to loop, or a start near the end of the clip would leave the fighter
        // standing before the opponent is reached.
        EXPECT_TRUE(StateOf(base, intercept).loop) << name;
        ParameterValues far(*c);
        far.Set("distanceToEnemy", 6.96f);
        // Up to three passes of the loop: time alone must not end the sprint.
        for (const float time : {0.5f, 1.0f, 2.0f, 3.0f})
            EXPECT_EQ(nullptr, NextTransition(base, intercept, far, time)) << name << " " << time;
        ParameterValues near(*c);
        near.Set("distanceToEnemy", 4.12f);
        // Being near is enough from any of these times, so the transition may not wait for an exit
        // time that a late start has already passed.
        for (const float time : {0.5f, 1.0f, 2.0f}) {
            const Transition* strike = NextTransition(base, intercept, near, time);
            ASSERT_NE(nullptr, strike) << name << " " << time;
            EXPECT_EQ("InterceptStrike", strike->to) << name;
        }
    }
}

TEST_F(ShippedControllers, FightSetsCutATremorShortByTheFightsEnd) {
    for (const auto& name : kFightSets) {
        auto c = Get(name);
        if (!c)
            continue;
        const Layer& base = Base(*c);
        ParameterValues v(*c);
        v.Set("hasLost", 1.0f);
        // The time in the state reaches the graph twice, as a parameter that conditions can read
        // and as the time passed to NextTransition, so both are set to the same point.
        v.Set("percentageOfTimeInState", 0.2f);
        const Transition* t = NextTransition(base, StateIndex(base, "Tremor"), v, 0.2f);
        ASSERT_NE(nullptr, t) << name;
        // Any state will do as the target so long as it carries the behaviour that ends a tremor,
        // so the check goes by behaviour and not by name.
        EXPECT_NE(nullptr, FindBehaviour(StateOf(base, t->toIndex), "StateTremorDeactivated"))
            << name << " -> " << t->to;
    }
}

// Each of the three endings has to be reachable directly, with its own parameter and nothing else,
// from the intro, at rest, in a blow and in an injury.
TEST_F(ShippedControllers, FightSetsEndTheFightInVictoryDeathOrSurrender) {
    struct End {
        const char* parameter;
        const char* state;
    };
    for (const auto& name : kFightSets) {
        auto c = Get(name);
        if (!c)
            continue;
        const Layer& base = Base(*c);
        // hasWon is a trigger and the other two are bools; for the conditions both are on when set
        // to 1.
        for (const End& end : {End{"hasWon", "Victory"}, End{"hasLost", "Death"},
                               End{"hasSurrendered", "Surrender"}}) {
            ParameterValues v(*c);
            v.Set(end.parameter, 1.0f);
            for (const char* from : {"Entry", "Idle", "AttackLoaded", "InjuredPushBack"}) {
                const Transition* t = NextTransition(base, StateIndex(base, from), v, 0.5f);
                ASSERT_NE(nullptr, t) << name << " " << from;
                EXPECT_EQ(end.state, t->to) << name << " " << from;
            }
        }
        // Surrendering drops what the hands hold.
        const State& surrender = StateOf(base, StateIndex(base, "Surrender"));
        EXPECT_TRUE(std::any_of(surrender.events.begin(), surrender.events.end(), [](auto& e) {
            return e.function == "DropPickableObjectsEvent";
        })) << name;
        // The intro ends when the fight controller says so.
        ParameterValues skipped(*c);
        skipped.Set("entrySkipped", 1.0f);
        // Starts from the default state, so this also fixes that a fight set begins in something
        // entrySkipped can end.
        const Transition* t = NextTransition(base, base.defaultStateIndex, skipped, 0.2f);
        ASSERT_NE(nullptr, t) << name;
        EXPECT_EQ("Idle", t->to) << name;
    }
}

TEST_F(ShippedControllers, FightSetsCoverLayerTakesTheHitsWhileCovering) {
    for (const auto& name : kFightSets) {
        auto c = Get(name);
        if (!c)
            continue;
        // Layer 1 is the cover layer; its existence is asserted in
        // HaveABaseAndACoverLayerWithTagsOnlyOnTheBase.
        const Layer& cover = c->Layers()[1];
        ParameterValues v(*c);
        v.Set("injured", 1.0f);
        v.Set("cover", 1.0f);
        const Transition* t = NextTransition(cover, cover.defaultStateIndex, v, 0.2f);
        ASSERT_NE(nullptr, t) << name;
        v.Set("cover", 0.0f);
        // The same hit without cover must leave this layer alone, or it would react together with
        // the base layer.
        EXPECT_EQ(nullptr, NextTransition(cover, cover.defaultStateIndex, v, 0.2f)) << name;
        // The covered body is wider: the collider grows with the layer's weight.
        const Json* vars =
            FindBehaviour(StateOf(cover, cover.defaultStateIndex), "StateSetInfoVars");
        ASSERT_NE(nullptr, vars) << name;
        // With the flag true, layer 1 would read the first radius, and the wider one beside it
        // would never be used.
        EXPECT_FALSE((*vars)["useFirstLayerValuesForAllLayers"].get<bool>()) << name;
        // Entry 0 belongs to the base layer and entry 1 to the cover layer, so the second must be
        // the larger.
        EXPECT_GT((*vars)["varsForLayer"][1]["radius"].get<double>(),
                  (*vars)["varsForLayer"][0]["radius"].get<double>())
            << name;
    }
}

// --- menu and creation sets -------------------------------------------------------

TEST_F(ShippedControllers, MenuSetsPlayIdleVariationsAndEquipReactionsBackToIdle) {
    // Each of these is fired from Idle and has to lead away and back; a trigger left without a
    // transition in one of the sets is caught by name.
    const std::vector<const char*> triggers = {"idleV2",
                                               "idleV3",
                                               "idleV4",
                                               "weaponTricks",
                                               "weaponTricksOneHand",
                                               "equipTorsoBetter",
                                               "equipTorsoWorse",
                                               "equipHandsBetter",
                                               "equipHandsWorse",
                                               "equipLegsBetter",
                                               "equipLegsWorse",
                                               "equipWeaponShieldBetter",
                                               "equipWeaponShieldWorse"};
    for (const auto& name : kMenuSets) {
        auto c = Get(name);
        if (!c)
            continue;
        const Layer& base = Base(*c);
        const int idle = StateIndex(base, "Idle");
        if (idle < 0)
            continue;
        // The menu starts in the state that all variations return to.
        EXPECT_EQ(idle, base.defaultStateIndex) << name;
        for (const char* trigger : triggers) {
            ParameterValues v(*c);
            v.Set(trigger, 1.0f);
            const auto chain = FollowChain(base, idle, v);
            // The chain begins with Idle itself, so a length of 1 means that the trigger moved
            // nothing.
            ASSERT_GE(chain.size(), 2u) << name << " ignores " << trigger;
            // Back in "Idle", which re-arms the idle countdown.
            const Transition* back =
                NextTransition(base, chain.back(), ParameterValues(*c), 100.0f);
            // Asked with fresh values, the trigger gone, and at a time past any exit time, so what
            // is left to take is the way out at the clip's end.
            ASSERT_NE(nullptr, back)
                << name << " " << trigger << " ends in " << StateOf(base, chain.back()).name;
            EXPECT_EQ(idle, back->toIndex) << name << " " << trigger;
        }
    }
}

TEST_F(ShippedControllers, MenuSetsReachTheVersusPoses) {
    for (const auto& name : kMenuSets) {
        auto c = Get(name);
        if (!c)
            continue;
        const Layer& base = Base(*c);
        const int idle = StateIndex(base, "Idle");
        // Both states are looked up before either is used, so a set lacking both reports both.
        const int vsEnemy = StateIndex(base, "VSIdleEnemy");
        if (idle < 0 || vsEnemy < 0)
            continue;
        // The opponent's model settles in "VSIdleEnemy" and stays there: the
        // versus screen waits for it before the fight loads.
        ParameterValues enemy(*c);
        enemy.Set("idleVSEnemy", 1.0f);
        // The versus screen can come up at any moment: at rest, during a variation or during an
        // equip reaction. Each has to end in the same state.
        for (const char* from : {"Idle", "IdleV3", "EquipLegsWorse"}) {
            const auto chain = FollowChain(base, StateIndex(base, from), enemy);
            EXPECT_EQ(vsEnemy, chain.back()) << name << " from " << from;
        }
        // Held as long as idleVSEnemy is on, even long after the clip has ended.
        EXPECT_EQ(nullptr, NextTransition(base, vsEnemy, enemy, 100.0f)) << name;
        // With the bool off again the way back must be open, so the model can be used for the menu
        // once more.
        const Transition* back = NextTransition(base, vsEnemy, ParameterValues(*c), 0.5f);
        ASSERT_NE(nullptr, back) << name;
        EXPECT_EQ(idle, back->toIndex) << name;
        // The player's model strikes its pose and leaves it on the second trigger.
        ParameterValues player(*c);
        player.Set("idleVSTrigger", 1.0f);
        const auto pose = FollowChain(base, idle, player);
        ASSERT_GE(pose.size(), 2u) << name;
        // The pose must not fall back to Idle on its own before the second trigger comes.
        EXPECT_NE(idle, pose.back()) << name;
        ParameterValues leave(*c);
        leave.Set("VSidleTrigger", 1.0f);
        // Only the second trigger is set here; the first has done its work by getting into the
        // pose.
        const Transition* out = NextTransition(base, pose.back(), leave, 0.5f);
        ASSERT_NE(nullptr, out) << name;
        EXPECT_EQ(idle, out->toIndex) << name;
    }
}

TEST_F(ShippedControllers, CreationPlayerPosesForTheCustomization) {
    auto c = Get("CreationPlayer");
    if (!c)
        return;
    const Layer& base = Base(*c);
    ParameterValues v(*c);
    v.Set("isInCustomization", 1.0f);
    const Transition* t = NextTransition(base, base.defaultStateIndex, v, 0.5f);
    ASSERT_NE(nullptr, t);
    // The parameter that led into the pose stays on, and no exit time, however late, may end it.
    EXPECT_EQ(nullptr, NextTransition(base, t->toIndex, v, 100.0f)) << "the pose is held";
}

}  // namespace
