/*
 * Turns animator state callbacks into calls on the fighter that the animator belongs to.
 * RegisterFightStateBehaviours files a factory under each behaviour's name, and the constructors
 * read the asset's JSON fields over the defaults. Entry callbacks look up the controller or the
 * fighter; update and exit callbacks that need one ask for the known one and do nothing when it is
 * null. Timed actions go through TimePercentageEntry::Fires, which remembers the last time seen in
 * the entry itself, so each entry must be asked once per update.
 */
#include "combat/behaviours/FightStateBehaviours.h"

#include <cmath>
#include <memory>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "combat/CombatController.h"
#include "combat/FightCharacter.h"
#include "combat/FightCharacterController.h"
#include "combat/FightCharacterSoundsPlayer.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"

namespace Korvane {
namespace {

using Json = nlohmann::json;
using Platform::Anim::Animator;
using Platform::Anim::AnimatorStateInfo;

// Asset fields: absent keys keep the default; a key of the wrong kind makes
// the factory throw and the animator skips the behaviour with a log line.
template <class T>
void Read(const Json& fields, const char* key, T& out) {
    // A nested block that is missing or of another kind reads as nothing, so its fields keep their
    // defaults.
    if (!fields.is_object())
        return;
    const auto it = fields.find(key);
    if (it != fields.end() && !it->is_null())
        out = it->get<T>();
}

// Returns a reference into fields, so the result must not outlive them. A missing key gives a
// shared empty object instead, which has to be static for the reference to stay valid. This lets
// callers chain Member and Read without testing each level.
const Json& Member(const Json& fields, const char* key) {
    static const Json empty = Json::object();
    if (!fields.is_object())
        return empty;
    const auto it = fields.find(key);
    return it == fields.end() ? empty : *it;
}

// Accepts the side as a number or as its exact name. A number outside the range, an unknown name
// or a value of another kind ends at the throw below, so a bad side is never replaced by a
// default.
EAttackType ParseAttackType(const Json& value) {
    if (value.is_number_integer()) {
        const int v = value.get<int>();
        if (v >= 0 && v <= static_cast<int>(EAttackType::LOADED))
            return static_cast<EAttackType>(v);
    } else if (value.is_string()) {
        // The index of the matching name is cast to EAttackType, so this list has to stay in the
        // enum's order.
        static const char* const names[] = {"CENTER",    "UP_LEFT",    "UP_RIGHT",
                                            "DOWN_LEFT", "DOWN_RIGHT", "LOADED"};
        const auto& text = value.get_ref<const std::string&>();
        for (int i = 0; i < 6; ++i) {
            if (text == names[i])
                return static_cast<EAttackType>(i);
        }
    }
    throw std::invalid_argument("unknown attack side " + value.dump());
}

// Reads the two timing fields that timed entries share; each caller adds the fields of its own
// kind of entry.
void ReadEntry(const Json& fields, TimePercentageEntry& entry) {
    Read(fields, "percentage", entry.percentage);
    Read(fields, "eachLoop", entry.eachLoop);
}

template <class T>
void Register(const char* name) {
    // The factory captures nothing and builds a new T on each call, so objects do not share fields
    // or timing memory. T must be constructible from the JSON fields.
    Platform::Anim::StateBehaviours::Register(
        name, [](const Json& fields) { return std::make_unique<T>(fields); });
}

}  // namespace

// The key is a string separate from the type, so renaming a class does not change the name it is
// registered under. A new behaviour needs a line here to be registered.
void RegisterFightStateBehaviours() {
    Register<StateAttackType>("StateAttackType");
    Register<StateDodge>("StateDodge");
    Register<StateDeactivatePersistentInput>("StateDeactivatePersistentInput");
    Register<StateSetInfoVars>("StateSetInfoVars");
    Register<StateLookAtEnemy>("StateLookAtEnemy");
    Register<StatePickableObjectInUse>("StatePickableObjectInUse");
    Register<StateTremorDeactivated>("StateTremorDeactivated");
    Register<StateTriggerEvent>("StateTriggerEvent");
    Register<StateTryItem>("StateTryItem");
    Register<ResetSpecialAttacksBehaviour>("ResetSpecialAttacksBehaviour");
}

// Tells whether the time has reached percentage since the last call. With percentage 0.5, times
// 0.4, 0.55 and 0.7 give false, true, false, because 0.55 is remembered by the third call. With
// eachLoop only the fraction counts: going from 1.95 to 2.05 reads as 0.95 to 0.05, which rearms
// the entry for the new loop.
bool TimePercentageEntry::Fires(float normalizedTime, bool strict) {
    const float t = eachLoop ? normalizedTime - std::floor(normalizedTime) : normalizedTime;
    // Time went back: the state looped or was entered again.
    if (strict ? lastPercentageSeen > t : lastPercentageSeen >= t)
        lastPercentageSeen = -1;
    // The reset value of -1 lies below 0, so an entry at percentage 0 can fire on the first call
    // after a reset. When strict is false, an unchanged time also resets, so a time standing still
    // at or past percentage fires on each call.
    const bool fires = t >= percentage && lastPercentageSeen < percentage;
    lastPercentageSeen = t;
    return fires;
}

FightCharacterController* FightStateBehaviour::Controller(Animator& animator) {
    if (!m_controllerLooked) {
        // Set before the lookup, so a failed search is remembered too and is not repeated on later
        // entries.
        m_controllerLooked = true;
        m_controller = animator.GetGameObject().GetComponent<FightCharacterController>();
    }
    return m_controller.Get();
}

FightCharacter* FightStateBehaviour::Character(Animator& animator) {
    // The same single lookup as in Controller, kept under its own flag so that a behaviour only
    // searches for the component it needs.
    if (!m_characterLooked) {
        m_characterLooked = true;
        m_character = animator.GetGameObject().GetComponent<FightCharacter>();
    }
    return m_character.Get();
}

// StateAttackType

StateAttackType::StateAttackType(const Json& fields) {
    Read(fields, "onlyForLayer", onlyForLayer);
    // The key is tested first because indexing a const JSON object with a missing key is not
    // allowed. Unlike the fields taken by Read, a null here throws, since ParseAttackType accepts
    // only numbers and names.
    if (fields.is_object() && fields.contains("m_side"))
        m_side = ParseAttackType(fields["m_side"]);
    Read(fields, "m_breakCover", m_breakCover);
}

void StateAttackType::OnStateEnter(Animator& animator, const AnimatorStateInfo&, int layerIndex) {
    if (!ActsOn(layerIndex))
        return;
    if (FightCharacterController* controller = Controller(animator))
        controller->SetLastAttackType(m_side, m_breakCover);
}

// StateDodge

StateDodge::StateDodge(const Json& fields) {
    Read(fields, "onlyForLayer", onlyForLayer);
    Read(fields, "isRoll", isRoll);
}

void StateDodge::OnStateEnter(Animator& animator, const AnimatorStateInfo&, int layerIndex) {
    if (!ActsOn(layerIndex))
        return;
    // Rolls and plain dodges share this event; listeners tell them apart by the argument.
    if (FightCharacterController* controller = Controller(animator))
        controller->OnDodgeDone.Invoke(isRoll);
}

// StateDeactivatePersistentInput

VarsToDeactivate VarsToDeactivate::FromJson(const Json& fields) {
    VarsToDeactivate v;
    Read(fields, "specialAttackTriggered", v.specialAttackTriggered);
    Read(fields, "specialAttackIncoming", v.specialAttackIncoming);
    Read(fields, "pressAttackA", v.pressAttackA);
    Read(fields, "releaseAttackA", v.releaseAttackA);
    Read(fields, "dodge", v.dodge);
    Read(fields, "roll", v.roll);
    Read(fields, "injured", v.injured);
    Read(fields, "maintainCoverState", v.maintainCoverState);
    Read(fields, "attackRejected", v.attackRejected);
    Read(fields, "stun", v.stun);
    Read(fields, "tremor", v.tremor);
    Read(fields, "devasting", v.devasting);
    Read(fields, "intercept", v.intercept);
    Read(fields, "hemorrhage", v.hemorrhage);
    Read(fields, "hemorrhageReceived", v.hemorrhageReceived);
    Read(fields, "bleedingStrike", v.bleedingStrike);
    Read(fields, "bleedingStrikeReceived", v.bleedingStrikeReceived);
    Read(fields, "demoralizingHowl", v.demoralizingHowl);
    Read(fields, "demoralizingHowlReceived", v.demoralizingHowlReceived);
    Read(fields, "sprint", v.sprint);
    Read(fields, "blindFury", v.blindFury);
    return v;
}

// Each flag that is set switches its input off, and a flag that is not set leaves the input as it
// is. Blocks applied one after the other therefore add up and cannot undo each other.
void VarsToDeactivate::ApplyTo(FightCharacterController& c) const {
    if (specialAttackTriggered)
        c.ActivateSpecialAttackTriggered(false);
    // Both ways of announcing an incoming special attack, with and without the smooth look, are
    // cleared by the one flag.
    if (specialAttackIncoming) {
        c.ActivateSpecialAttackIncomingSmoothLook(false);
        c.ActivateSpecialAttackIncomingNoLook(false);
    }
    if (pressAttackA)
        c.DeactivatePersistentInputPressAttackA();
    if (releaseAttackA)
        c.DeactivatePersistentInputReleaseAttackA();
    if (dodge)
        c.DeactivatePersistentInputDodge();
    if (roll)
        c.DeactivatePersistentInputRoll();
    // Clearing an injury or a rejection is only the latched input (and the
    // side); written directly so that states clearing them every frame leave
    // no trace in the controller's record of the damage rules' calls.
    if (injured)
        c.m_persistentInputInjured = false;
    if (maintainCoverState)
        c.SetMaintainCoverState(false);
    // The side is cleared together with the latch, so no side is left behind from a rejection that
    // is over.
    if (attackRejected) {
        c.m_persistentInputAttackRejected = false;
        c.m_rejectedAttackSide = 0;
    }
    if (stun)
        c.ActivatePersistentInputStun(false);
    if (tremor)
        c.ActivatePersistentInputTremor(false);
    if (devasting)
        c.ActivatePersistentInputDevastating(false);
    if (intercept)
        c.ActivatePersistentInputIntercept(false);
    if (hemorrhage)
        c.ActivatePersistentInputHemorrhage(false);
    if (hemorrhageReceived)
        c.ActivatePersistentInputHemorrhageReceived(false);
    if (bleedingStrike)
        c.ActivatePersistentInputBleedingStrike(false);
    if (bleedingStrikeReceived)
        c.ActivatePersistentInputBleedingStrikeReceived(false);
    if (demoralizingHowl)
        c.ActivatePersistentInputDemoralizingHowl(false);
    if (demoralizingHowlReceived)
        c.ActivatePersistentInputDemoralizingHowlReceived(false);
    if (sprint)
        c.ActivatePersistentInputSprint(false);
    if (blindFury)
        c.ActivatePersistentInputBlindRage(false);
}

StateDeactivatePersistentInput::StateDeactivatePersistentInput(const Json& fields) {
    Read(fields, "onlyForLayer", onlyForLayer);
    // Three separate blocks with the same fields, one per moment. A block missing from the asset
    // reads as an empty object and keeps the defaults.
    deactivateOnEnter = VarsToDeactivate::FromJson(Member(fields, "deactivateOnEnter"));
    deactivateOnExit = VarsToDeactivate::FromJson(Member(fields, "deactivateOnExit"));
    deactivateOnEachFrame = VarsToDeactivate::FromJson(Member(fields, "deactivateOnEachFrame"));
    const Json& entries = Member(fields, "deactivateOnPercentage");
    if (entries.is_array()) {
        for (const Json& e : entries) {
            VarsToDeactivateOnTimePercentage entry;
            ReadEntry(e, entry);
            // The timing sits directly in the list element, while the flags sit one level deeper
            // under their own key.
            entry.varsToDeactivate = VarsToDeactivate::FromJson(Member(e, "varsToDeactivate"));
            deactivateOnPercentage.push_back(entry);
        }
    }
}

void StateDeactivatePersistentInput::OnStateEnter(Animator& animator, const AnimatorStateInfo&,
                                                  int layerIndex) {
    if (!ActsOn(layerIndex))
        return;
    // This lookup also serves the update and exit callbacks, which do not search for the
    // controller themselves.
    if (FightCharacterController* controller = Controller(animator))
        deactivateOnEnter.ApplyTo(*controller);
}

void StateDeactivatePersistentInput::OnStateUpdate(Animator&, const AnimatorStateInfo& state,
                                                   int layerIndex) {
    FightCharacterController* controller = KnownController();
    if (!ActsOn(layerIndex) || !controller)
        return;
    // Each entry keeps its own timing memory, so the loop has to go by reference; with copies the
    // remembered time would be lost after every frame. Several entries may fire in the same frame,
    // in list order.
    for (auto& entry : deactivateOnPercentage) {
        if (entry.Fires(state.normalizedTime, false))
            entry.varsToDeactivate.ApplyTo(*controller);
    }
    // Runs on every update that gets this far, whether or not a timed entry fired.
    deactivateOnEachFrame.ApplyTo(*controller);
}

void StateDeactivatePersistentInput::OnStateExit(Animator&, const AnimatorStateInfo&,
                                                 int layerIndex) {
    FightCharacterController* controller = KnownController();
    if (ActsOn(layerIndex) && controller)
        deactivateOnExit.ApplyTo(*controller);
}

// StateSetInfoVars

namespace {

// The position in the list is the layer number. An element without a radius is still added with
// the default, so the elements after it keep their layers.
std::vector<StateSetInfoVars::Vars> ReadVars(const Json& list) {
    std::vector<StateSetInfoVars::Vars> out;
    if (!list.is_array())
        return out;
    for (const Json& v : list) {
        StateSetInfoVars::Vars vars;
        Read(v, "radius", vars.radius);
        out.push_back(vars);
    }
    return out;
}

}  // namespace

StateSetInfoVars::StateSetInfoVars(const Json& fields) {
    // Set before the read, because an absent key leaves the current value in place; the other way
    // round would overwrite the asset's layer.
    onlyForLayer = -1;
    Read(fields, "onlyForLayer", onlyForLayer);
    varsForLayer = ReadVars(Member(fields, "varsForLayer"));
    const Json& entries = Member(fields, "varsForLayerOnPercentage");
    if (entries.is_array()) {
        for (const Json& e : entries) {
            VarsForLayerOnPercentage entry;
            ReadEntry(e, entry);
            entry.varsForLayer = ReadVars(Member(e, "varsForLayer"));
            varsForLayerOnPercentage.push_back(entry);
        }
    }
    Read(fields, "useFirstLayerValuesForAllLayers", useFirstLayerValuesForAllLayers);
}

// Picks the element for the layer, or the first one for all layers, but always sets the radius on
// the real layer. On layer 2 with the first-layer flag set, element 0 is applied to layer 2.
// Without the flag, layer 2 needs at least three elements; a shorter list leaves the radius
// unchanged.
void StateSetInfoVars::Apply(FightCharacterController& controller, const std::vector<Vars>& vars,
                             int layerIndex) const {
    const size_t index = useFirstLayerValuesForAllLayers ? 0 : static_cast<size_t>(layerIndex);
    // A negative layer turns into a huge index in the cast above, or into 0 with the flag set, so
    // its sign is tested separately.
    if (layerIndex >= 0 && index < vars.size())
        controller.SetRadius(vars[index].radius, layerIndex);
}

void StateSetInfoVars::OnStateEnter(Animator& animator, const AnimatorStateInfo&, int layerIndex) {
    if (!ActsOn(layerIndex))
        return;
    if (FightCharacterController* controller = Controller(animator))
        Apply(*controller, varsForLayer, layerIndex);
}

void StateSetInfoVars::OnStateUpdate(Animator&, const AnimatorStateInfo& state, int layerIndex) {
    FightCharacterController* controller = KnownController();
    if (!ActsOn(layerIndex) || !controller)
        return;
    // Works like the list applied on entry, but each timed entry brings its own list of radii. By
    // reference, since Fires updates the entry.
    for (auto& entry : varsForLayerOnPercentage) {
        if (entry.Fires(state.normalizedTime, false))
            Apply(*controller, entry.varsForLayer, layerIndex);
    }
}

// StateLookAtEnemy

StateLookAtEnemy::StateLookAtEnemy(const Json& fields) {
    Read(fields, "onlyForLayer", onlyForLayer);
    Read(fields, "instantlyOnEnter", instantlyOnEnter);
    Read(fields, "instantlyEveryUpdate", instantlyEveryUpdate);
    Read(fields, "smoothOnEnter", smoothOnEnter);
    Read(fields, "smoothOnEnterAndThenInstantly", smoothOnEnterAndThenInstantly);
    Read(fields, "maintainInitEnemyPosInSmooths", maintainInitEnemyPosInSmooths);
    Read(fields, "freezeEnemyPosWhenEnemyDodges", freezeEnemyPosWhenEnemyDodges);
    Read(fields, "computeYawOnExit", computeYawOnExit);
}

void StateLookAtEnemy::OnStateEnter(Animator& animator, const AnimatorStateInfo&, int layerIndex) {
    if (!ActsOn(layerIndex))
        return;
    FightCharacterController* controller = Controller(animator);
    if (!controller)
        return;
    // Written on each entry whatever its value, so a setting left by an earlier state does not
    // carry over. It comes before the look calls so that it is already in place when they run.
    controller->SetFreezeEnemyPosWhenEnemyDodges(freezeEnemyPosWhenEnemyDodges);
    if (instantlyOnEnter)
        controller->LookAtEnemyInstantly();
    // Both smooth options start the same turn; they differ only in OnStateUpdate, where the second
    // one switches to instant looks once the turn has ended.
    if (smoothOnEnter || smoothOnEnterAndThenInstantly)
        controller->LookAtEnemySmoothly(maintainInitEnemyPosInSmooths);
}

void StateLookAtEnemy::OnStateUpdate(Animator&, const AnimatorStateInfo&, int layerIndex) {
    FightCharacterController* controller = KnownController();
    if (!ActsOn(layerIndex) || !controller)
        return;
    // For the combined option, looking instantly before the smooth turn has ended would cut that
    // turn short, hence the test on the controller.
    if (instantlyEveryUpdate ||
        (smoothOnEnterAndThenInstantly && controller->HasSmoothLookAtEnemyEnded()))
        controller->LookAtEnemyInstantly();
}

void StateLookAtEnemy::OnStateExit(Animator&, const AnimatorStateInfo&, int layerIndex) {
    FightCharacterController* controller = KnownController();
    // Done on exit, after the updates of this state have finished turning the fighter.
    if (ActsOn(layerIndex) && controller && computeYawOnExit)
        controller->ComputeCurrentYaw();
}

// StatePickableObjectInUse

StatePickableObjectInUse::StatePickableObjectInUse(const Json& fields) {
    Read(fields, "onlyForLayer", onlyForLayer);
    // The hand flags are nested one level down; without the block both keep their defaults.
    const Json& off = Member(fields, "m_deactivateOnExit");
    Read(off, "m_leftHandInUseOff", m_deactivateOnExit.m_leftHandInUseOff);
    Read(off, "m_rightHandInUseOff", m_deactivateOnExit.m_rightHandInUseOff);
}

void StatePickableObjectInUse::OnStateEnter(Animator& animator, const AnimatorStateInfo&,
                                            int layerIndex) {
    // The result is dropped on purpose: the call only stores the fighter, which OnStateExit then
    // asks for through KnownCharacter.
    if (ActsOn(layerIndex))
        Character(animator);
}

void StatePickableObjectInUse::OnStateExit(Animator&, const AnimatorStateInfo&, int layerIndex) {
    FightCharacter* fighter = KnownCharacter();
    if (!ActsOn(layerIndex) || !fighter)
        return;
    // The two hands are independent, so an exit may release one, both or neither.
    if (m_deactivateOnExit.m_leftHandInUseOff)
        fighter->SetLeftHandObjectInUseOff();
    if (m_deactivateOnExit.m_rightHandInUseOff)
        fighter->SetRightHandObjectInUseOff("");
}

// StateTremorDeactivated

StateTremorDeactivated::StateTremorDeactivated(const Json& fields) {
    Read(fields, "onlyForLayer", onlyForLayer);
}

void StateTremorDeactivated::OnStateEnter(Animator& animator, const AnimatorStateInfo&,
                                          int layerIndex) {
    if (!ActsOn(layerIndex))
        return;
    // Without a fighter on the animator's object the state simply plays on with no effect.
    if (FightCharacter* fighter = Character(animator))
        fighter->TremorDeactivated();
}

// StateTriggerEvent

StateTriggerEvent::StateTriggerEvent(const Json& fields) {
    Read(fields, "onlyForLayer", onlyForLayer);
    const Json& entries = Member(fields, "m_playOnPercentage");
    if (!entries.is_array())
        return;
    // An entry with an unknown event name throws, which gives up the whole behaviour and not just
    // that entry.
    for (const Json& e : entries) {
        TriggerEventOnTimePercentage entry;
        ReadEntry(e, entry);
        Read(e, "probability", entry.probability);
        const Json& type = Member(e, "eventType");
        if (type.is_string()) {
            const auto& name = type.get_ref<const std::string&>();
            if (name == "SCREAM")
                entry.eventType = ETriggerEventType::SCREAM;
            else if (name == "STEP_SOUND")
                entry.eventType = ETriggerEventType::STEP_SOUND;
            else
                throw std::invalid_argument("unknown event type " + name);
        } else if (type.is_number_integer()) {
            // Of the numbers, 1 means a scream and any other means a step sound. A number is
            // therefore never refused, while an unknown name is. A missing type keeps the entry's
            // default.
            entry.eventType =
                type.get<int>() == 1 ? ETriggerEventType::SCREAM : ETriggerEventType::STEP_SOUND;
        }
        m_playOnPercentage.push_back(entry);
    }
}

void StateTriggerEvent::OnStateEnter(Animator& animator, const AnimatorStateInfo& state,
                                     int layerIndex) {
    if (!ActsOn(layerIndex))
        return;
    Character(animator);
    // Starting the memory at the entry time keeps passed moments quiet. Entering at 0.4 with
    // percentage 0.3 does not fire at 0.45; the entry has to wait until the time goes back.
    for (auto& entry : m_playOnPercentage) entry.lastPercentageSeen = state.normalizedTime;
}

void StateTriggerEvent::OnStateUpdate(Animator& animator, const AnimatorStateInfo& state,
                                      int layerIndex) {
    if (!ActsOn(layerIndex) || !KnownCharacter())
        return;
    for (auto& entry : m_playOnPercentage) {
        // Strict, so a frame in which the time does not move cannot play the sound again.
        if (!entry.Fires(state.normalizedTime, true))
            continue;
        // Drawn after Fires has recorded the time, so a failed draw uses up this pass and is not
        // repeated on the next frame. With probability 0.25, a draw of 0.3 stays silent and 0.1
        // plays. A probability of 1 or more needs no draw.
        if (entry.probability < 1 && Platform::Random::Value() >= entry.probability)
            continue;
        // Looked up only when a sound is due, so frames without an event do no search.
        auto sounds = animator.GetGameObject().GetComponent<FightCharacterSoundsPlayer>();
        if (!sounds)
            continue;
        if (entry.eventType == ETriggerEventType::SCREAM)
            sounds->PlayShoutFX();
        else
            sounds->PlayStepFX("");
    }
}

// StateTryItem

StateTryItem::StateTryItem(const Json& fields) {
    Read(fields, "onlyForLayer", onlyForLayer);
}

// Raised on leaving the state, and on the animator itself, so no fighter or controller lookup is
// needed.
void StateTryItem::OnStateExit(Animator& animator, const AnimatorStateInfo&, int layerIndex) {
    if (ActsOn(layerIndex))
        animator.SetTrigger("yes");
}

// ResetSpecialAttacksBehaviour

ResetSpecialAttacksBehaviour::ResetSpecialAttacksBehaviour(const Json&) {}

// Looks everything up again on each entry instead of once, so a changed opponent is picked up. The
// layer is not filtered here. When there is no fighter the enemy reference keeps its old value,
// which does no harm because OnStateUpdate tests the fighter first.
void ResetSpecialAttacksBehaviour::OnStateEnter(Animator& animator, const AnimatorStateInfo&, int) {
    if (CombatController* combat = CombatController::GetInstance())
        combatController = Platform::Ref<CombatController>(*combat);
    thisFightCharacter = animator.GetGameObject().GetComponent<FightCharacter>();
    if (FightCharacter* fighter = thisFightCharacter.Get())
        enemyCharacter = fighter->m_enemy;
}

void ResetSpecialAttacksBehaviour::OnStateUpdate(Animator& animator, const AnimatorStateInfo&,
                                                 int layerIndex) {
    // The values stay untouched while the layer is blending; the reset starts with the first
    // update outside a transition and repeats on each one after that.
    if (animator.IsInTransition(layerIndex))
        return;
    FightCharacter* fighter = thisFightCharacter.Get();
    // The opponent and the combat controller are not used below; they only have to exist for the
    // reset to take place.
    if (!fighter || !enemyCharacter.Get() || !combatController.Get())
        return;
    TalentTree& talents = fighter->Talents();
    // Only these four fields of the talent tree are cleared. The fighter's flag goes with them, so
    // the talents and the flag do not disagree about a special attack being under way.
    talents.m_intercept = 0;
    talents.m_devastatingAttack = 0;
    talents.m_bleedingStrike = 0;
    talents.m_hemorrhage = 0;
    fighter->doingSpecialAttack = false;
}

}  // namespace Korvane
