/*
 * Decides, step by step, how a computer-controlled fighter moves and attacks, and passes the
 * decision to the fight controller as the movement, press, dodge and cover input of Move.
 * NEAR_MOVEMENT circles at the edge of reach until its time runs out and ATTACK takes over; ATTACK
 * works through a queue of planned actions and then returns. DEFENSE and STOP both lead to
 * PRIORITY_ATTACK, which presses one blow and goes back to NEAR_MOVEMENT. OnEnter has to run
 * before Step, as it draws the random choices and clears old presses. A press stays in the state's
 * fields and is sent again until OwnAttackStarted or OwnDodgeStarted clears it.
 */
#include "combat/FightCharacterAIStates.h"

#include <cmath>

#include "combat/AIValuesScriptableObject.h"
#include "combat/FightCharacter.h"
#include "combat/FightCharacterController.h"
#include "combat/FightCharacterInput.h"
#include "combat/FightCharacterInputAI.h"
#include "combat/Skill.h"
#include "combat/data/CombatData.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"

namespace Korvane {

namespace {

using ActionType = FightCharacterAttackAIState::ActionType;

// Where v lies between a and b, clamped to 0..1. With a = 2.5 and b = 4.5, v = 3.5 gives 0.5.
float InverseLerp(float a, float b, float v) {
    // Equal bounds would divide by zero, so the range becomes a step: 0 below the bound, 1 at or
    // above it.
    if (a == b)
        return v >= b ? 1.0f : 0.0f;
    const float t = (v - a) / (b - a);
    // Clamping does not remove a NaN, so a result that is not finite becomes 0 before it can reach
    // the movement input.
    return std::isfinite(t) ? std::clamp(t, 0.0f, 1.0f) : 0.0f;
}

float Lerp(float a, float b, float t) {
    return a + (b - a) * std::clamp(t, 0.0f, 1.0f);
}

// DefaultSix indexes this table with a fixed upper bound of 6, so the two must change together.
constexpr ActionType K_DEFAULT_SIX[] = {
    ActionType::ATTACK_UP_LEFT,    ActionType::ATTACK_DOWN_LEFT, ActionType::ATTACK_UP_RIGHT,
    ActionType::ATTACK_DOWN_RIGHT, ActionType::ATTACK_CENTER,    ActionType::ATTACK_LOADED,
};

ActionType DefaultSix() {
    return K_DEFAULT_SIX[Platform::Random::Range(0, 6)];
}

// Returns false and leaves out unwritten when the action is not a blow. ConditionOf and Perform
// rely on that to try SkillType next and treat what remains as a dodge.
bool BlowType(ActionType type, EAttackType* out) {
    switch (type) {
        case ActionType::ATTACK_CENTER:
            *out = EAttackType::CENTER;
            return true;
        case ActionType::ATTACK_LOADED:
            *out = EAttackType::LOADED;
            return true;
        case ActionType::ATTACK_UP_RIGHT:
            *out = EAttackType::UP_RIGHT;
            return true;
        case ActionType::ATTACK_UP_LEFT:
            *out = EAttackType::UP_LEFT;
            return true;
        case ActionType::ATTACK_DOWN_RIGHT:
            *out = EAttackType::DOWN_RIGHT;
            return true;
        case ActionType::ATTACK_DOWN_LEFT:
            *out = EAttackType::DOWN_LEFT;
            return true;
        default:
            return false;
    }
}

// Same contract as BlowType: out may be read only after a true result.
bool SkillType(ActionType type, ESkillName* out) {
    switch (type) {
        case ActionType::INTERCEPT:
            *out = ESkillName::INTERCEPT;
            return true;
        case ActionType::TREMOR:
            *out = ESkillName::TREMOR;
            return true;
        case ActionType::DEVASTATING:
            *out = ESkillName::DEVASTATING_ATTACK;
            return true;
        case ActionType::HEMORRHAGE:
            *out = ESkillName::HEMORRHAGE;
            return true;
        case ActionType::BLIND_RAGE:
            *out = ESkillName::BLIND_RAGE;
            return true;
        case ActionType::DEMORALIZING_HOWL:
            *out = ESkillName::DEMORALIZING_HOWL;
            return true;
        case ActionType::BLEEDING_STRIKE:
            *out = ESkillName::BLEEDING_STRIKE;
            return true;
        default:
            return false;
    }
}

// Stick direction of a blow: x is the side, y is up or down, so DOWN_RIGHT gives (1, -1). CENTER
// and LOADED both give (0, 0); what tells them apart is whether Perform also sets the release
// flag.
glm::vec2 DirectionOf(EAttackType type) {
    switch (type) {
        case EAttackType::UP_LEFT:
            return {-1, 1};
        case EAttackType::UP_RIGHT:
            return {1, 1};
        case EAttackType::DOWN_LEFT:
            return {-1, -1};
        case EAttackType::DOWN_RIGHT:
            return {1, -1};
        default:
            return {0, 0};
    }
}

}  // namespace

// ---- Base

FightCharacter* FightCharacterAIState::Fighter() const {
    return ai.GetFightCharacter();
}

FightCharacterController* FightCharacterAIState::Controller() const {
    return ai.GetFightCharacterController();
}

// Without a fighter the reach is 0, so callers need no null check of their own.
float FightCharacterAIState::FurthestReach() const {
    FightCharacter* fighter = Fighter();
    return fighter ? fighter->GetCombatData().GetFurthestAttackDistance() : 0.0f;
}

void FightCharacterAIState::Move(glm::vec2 movement, bool load, bool release,
                                 glm::vec2 attackMovement, bool dodge, float dodgeYaw,
                                 bool cover) const {
    if (FightCharacterController* controller = Controller())
        controller->Move(movement, load, release, attackMovement, dodge, dodgeYaw, cover);
}

// Sends an explicit idle input, so the controller is still called in steps where the state wants
// nothing.
void FightCharacterAIState::MoveNothing() const {
    Move(glm::vec2(0.0f), false, false, glm::vec2(0.0f), false, 0, false);
}

// Offset 0 tests the real distance, though IsAttackTypeInRange counts anything closer than 1 as 1.
bool FightCharacterAIState::InRange(EAttackType type) const {
    FightCharacter* fighter = Fighter();
    return fighter && fighter->IsAttackTypeInRange(type, 0);
}

// ---- NEAR_MOVEMENT

void FightCharacterNearMovementAIState::OnEnter() {
    // These choices are drawn once per visit and kept, so the fighter circles to one side instead
    // of jittering between steps.
    const AIValuesScriptableObject& values = ai.Values();
    maxTimeToExitState = values.GetTimeToExitNearMovementState(ai);
    horizontalMovementSign = Platform::Random::Value() < 0.5f ? -1.0f : 1.0f;
    zeroVerticalSpeedIfNear = Platform::Random::Value() < zeroVerticalSpeedProbabilityIfNear;
    shouldBeCoveredByParryProbability = values.ShouldBeCovered(ai);
}

void FightCharacterNearMovementAIState::Step() {
    FightCharacter* fighter = Fighter();
    const float d = ai.DistanceToOpponent();
    const float f = FurthestReach();
    // The turning distance depends on the current direction, which keeps the fighter from
    // flickering between advance and retreat. With a reach of 3 and an offset of 0.5, it advances
    // until closer than 2.5, then backs off until farther than 3.25.
    const float a = isGoingNear ? f - thresholdDistanceOffset : f + 0.5f * thresholdDistanceOffset;
    // Speed grows with the distance beyond the turning point. While retreating, d is normally
    // below a, so t is 0 and the minimum speeds apply.
    const float t = InverseLerp(a, a + extraDistanceToEnemyForMaxSpeed, d);
    // In visits that drew zeroVerticalSpeedIfNear, the lower half of the range has no forward or
    // backward speed, leaving pure circling.
    const float forward = t < 0.5f && zeroVerticalSpeedIfNear
                              ? 0.0f
                              : Lerp(minNormalizedVerticalSpeed, maxNormalizedVerticalSpeed, t);
    const float sideways = Lerp(minNormalizedHorizontalSpeed, maxNormalizedHorizontalSpeed, t);
    // Cover is raised only within 2 units beyond the furthest reach; farther out there is no blow
    // to guard against.
    const bool cover = shouldBeCoveredByParryProbability && fighter &&
                       FightCharacterInput::CanBeCovered(*fighter) && d <= f + 2;
    Move({sideways * horizontalMovementSign, forward * (isGoingNear ? 1.0f : -1.0f)}, false, false,
         glm::vec2(0.0f), false, 0, cover);

    // The direction flips after this step's Move, so the new one takes effect on the next step.
    if (isGoingNear && d < a)
        isGoingNear = false;
    else if (!isGoingNear && d > a)
        isGoingNear = true;

    maxTimeToExitState -= Platform::Time::DeltaTime();
    if (maxTimeToExitState < 0)
        ai.ChangeState(FightCharacterAIStateName::ATTACK, false, 0);
    // Tested after the timeout, so when both hold in one step the forced attack is the last state
    // requested.
    if (fighter && fighter->ForceAttack)
        ai.ChangeState(FightCharacterAIStateName::PRIORITY_ATTACK, false, 0);
}

// ---- ATTACK

float FightCharacterAttackAIState::ActionEvent::WaitAfter(ActionType type) {
    // Seconds that must pass after the action is performed before the next one may start. The
    // default covers the loaded blow and the special attacks not listed.
    switch (type) {
        case ActionType::ATTACK_CENTER:
        case ActionType::ATTACK_UP_RIGHT:
        case ActionType::ATTACK_UP_LEFT:
        case ActionType::ATTACK_DOWN_RIGHT:
        case ActionType::ATTACK_DOWN_LEFT:
            return 0.8f;
        case ActionType::DODGE_LEFT:
        case ActionType::DODGE_RIGHT:
            return 0.4f;
        case ActionType::TREMOR:
        case ActionType::BLIND_RAGE:
            return 1.5f;
        case ActionType::DEMORALIZING_HOWL:
            return 2.0f;
        default:
            return 1.0f;
    }
}

FightCharacterAttackAIState::ActionEvent* FightCharacterAttackAIState::ActionEvent::SetValues(
    ActionType type) {
    // Events come from a pool and may have been used before, so every field is written again. A
    // leftover isDone would make Step skip the action and merely wait.
    actionType = type;
    timeToWaitAfter = WaitAfter(type);
    isDone = false;
    return this;
}

// The front entry may already be performed: it stays in the queue until its wait is over.
std::vector<ActionType> FightCharacterAttackAIState::PlannedTypes() const {
    std::vector<ActionType> out;
    for (const ActionEvent* e : sequence) out.push_back(e->actionType);
    return out;
}

void FightCharacterAttackAIState::OnEnter() {
    dodge = false;
    loadAttackA = false;
    releaseAttackA = false;
    timeSinceLastActionDone = 0;
    movement = glm::vec2(0.0f);
    const AIValuesScriptableObject& values = ai.Values();
    // Set before Plan, because PlanSpecialAttack may raise this speed to the maximum; the other
    // order would overwrite that.
    currentNormalizedSpeedToGetCloser = values.GetForwardMovement(ai);
    shouldBeCoveredByParryProbability = values.ShouldBeCovered(ai);
    Plan();
}

void FightCharacterAttackAIState::OnExit() {
    ReleaseAll();
}

void FightCharacterAttackAIState::ReleaseAll() {
    // Events go back to the pool before the list is cleared, since the list holds the only
    // pointers to them here.
    for (ActionEvent* e : sequence) actionEventsPool.Release(e);
    sequence.clear();
}

void FightCharacterAttackAIState::Add(ActionType type) {
    sequence.push_back(actionEventsPool.Get()->SetValues(type));
}

void FightCharacterAttackAIState::Plan() {
    ReleaseAll();
    // A usable special attack takes precedence; the combo values are asked for only when none was
    // planned.
    if (PlanSpecialAttack())
        return;
    const AIValuesScriptableObject& values = ai.Values();
    const int blows = values.GetNumberOfComboAttacks(ai);
    const bool withDodge = values.GetShouldDoDodgeBeforeAttack(ai);
    PlanCombo(blows, withDodge);
}

bool FightCharacterAttackAIState::PlanSpecialAttack() {
    FightCharacter* fighter = Fighter();
    if (!fighter)
        return false;
    // The first usable special attack in the dictionary's order wins, so at most one is planned
    // per visit.
    for (const auto& [name, skill] : fighter->Talents().SkillsDictionary) {
        if (!skill || !skill->IsSkillUsable(*fighter))
            continue;
        // For special attacks that are followed by blows: queues the special attack, then the
        // combo without a dodge, and closes in at maximum speed.
        auto thenCombo = [&](ActionType first, int blows) {
            Add(first);
            PlanCombo(blows, false);
            currentNormalizedSpeedToGetCloser = maxNormalizedSpeedToGetCloser;
        };
        switch (name) {
            case ESkillName::TREMOR:
                // The upper bound is exclusive, as in the table lookups, so two to five blows
                // follow.
                thenCombo(ActionType::TREMOR, Platform::Random::Range(2, 6));
                break;
            case ESkillName::DEVASTATING_ATTACK:
                Add(ActionType::DEVASTATING);
                break;
            case ESkillName::INTERCEPT:
                Add(ActionType::INTERCEPT);
                break;
            case ESkillName::DEMORALIZING_HOWL:
                thenCombo(ActionType::DEMORALIZING_HOWL, Platform::Random::Range(2, 6));
                break;
            case ESkillName::BLEEDING_STRIKE:
                Add(ActionType::BLEEDING_STRIKE);
                break;
            case ESkillName::BLIND_RAGE:
                thenCombo(ActionType::BLIND_RAGE, 5);
                break;
            case ESkillName::HEMORRHAGE:
                Add(ActionType::HEMORRHAGE);
                break;
            default:
                // Continues the for loop, not the switch: a usable special attack without a plan
                // here is passed over and the next one is tried.
                continue;
        }
        return true;
    }
    return false;
}

// Blows are added one at a time because ChooseBlow looks at the last queued action. With zero
// blows and no dodge the queue stays empty, and the next Step leaves the state.
void FightCharacterAttackAIState::PlanCombo(int blows, bool withDodge) {
    if (withDodge)
        Add(Platform::Random::Value() < 0.5f ? ActionType::DODGE_LEFT : ActionType::DODGE_RIGHT);
    for (int i = 0; i < blows; ++i) Add(ChooseBlow());
}

ActionType FightCharacterAttackAIState::ChooseBlow() const {
    const bool coin = Platform::Random::Value() < 0.5f;
    // Only a combo that opens the queue reacts to the opponent's cover. After a leading dodge or
    // special attack the queue is no longer empty, so the first blow comes from DefaultSix.
    if (sequence.empty()) {
        FightCharacter* fighter = Fighter();
        FightCharacter* enemy = fighter ? fighter->m_enemy.Get() : nullptr;
        if (enemy && enemy->IsInCover() && InRange(EAttackType::LOADED))
            return ActionType::ATTACK_LOADED;
        return DefaultSix();
    }
    // Blows from the left are followed by one from the right: after ATTACK_DOWN_LEFT the coin
    // picks ATTACK_UP_RIGHT or ATTACK_DOWN_RIGHT.
    switch (sequence.back()->actionType) {
        case ActionType::ATTACK_DOWN_LEFT:
        case ActionType::ATTACK_UP_LEFT:
            return coin ? ActionType::ATTACK_UP_RIGHT : ActionType::ATTACK_DOWN_RIGHT;
        case ActionType::ATTACK_DOWN_RIGHT:
            return coin ? ActionType::ATTACK_UP_LEFT : ActionType::ATTACK_DOWN_LEFT;
        default:
            return DefaultSix();
    }
}

bool FightCharacterAttackAIState::ConditionOf(const ActionEvent& event) const {
    EAttackType blow;
    if (BlowType(event.actionType, &blow))
        return InRange(blow);
    ESkillName skill;
    if (SkillType(event.actionType, &skill)) {
        FightCharacter* fighter = Fighter();
        return fighter && fighter->IsSkillOnHitRange(skill);
    }
    // Neither blow nor special attack means a dodge, which has no reach to satisfy.
    return true;
}

bool FightCharacterAttackAIState::DistanceConditionHolds() const {
    // The queue must not be empty; Step checks that before calling.
    const ActionEvent& first = *sequence.front();
    const bool leadingDodge =
        first.actionType == ActionType::DODGE_LEFT || first.actionType == ActionType::DODGE_RIGHT;
    // A leading dodge waits until the action after it is in reach, so the fighter first walks up
    // and then rolls straight into the blow. A dodge alone in the queue may start at once.
    if (leadingDodge && sequence.size() > 1)
        return ConditionOf(*sequence[1]);
    return ConditionOf(first);
}

void FightCharacterAttackAIState::Perform(ActionEvent& event) {
    // Marked done whatever the outcome, so a special attack that TryUseSkill refuses costs its
    // wait but cannot block the queue.
    event.isDone = true;
    FightCharacter* fighter = Fighter();
    EAttackType blow;
    if (BlowType(event.actionType, &blow)) {
        loadAttackA = true;
        // The loaded blow is held: the press stays until an attack state starts.
        releaseAttackA = blow != EAttackType::LOADED;
        attackMovement = DirectionOf(blow);
        return;
    }
    ESkillName skill;
    if (SkillType(event.actionType, &skill)) {
        // The result is ignored: the reach was tested just before, and the queue moves on either
        // way.
        if (fighter)
            fighter->TryUseSkill(skill);
        return;
    }
    if (event.actionType == ActionType::DODGE_LEFT || event.actionType == ActionType::DODGE_RIGHT) {
        dodge = true;
        // Left and right use the same angle with opposite signs.
        dodgeYaw = event.actionType == ActionType::DODGE_LEFT ? 1.57f : -1.57f;
        if (fighter)
            fighter->RollCharacterIfPossible();
    }
}

void FightCharacterAttackAIState::Step() {
    timeSinceLastActionDone += Platform::Time::DeltaTime();
    if (!sequence.empty()) {
        ActionEvent* first = sequence.front();
        // Only the front action is handled, in three phases: approach until in reach, perform,
        // then wait. An ATTACK_CENTER performed now is removed by the first step at least 0.8
        // seconds later, and the action behind it is looked at one step after that.
        if (!first->isDone) {
            if (DistanceConditionHolds()) {
                movement = glm::vec2(0.0f);
                Perform(*first);
                timeSinceLastActionDone = 0;
            } else {
                // The forward speed stays in movement between steps until an action is performed
                // and zeroes it.
                movement.y = currentNormalizedSpeedToGetCloser;
            }
        } else if (timeSinceLastActionDone >= first->timeToWaitAfter) {
            // The wait time is read before the release; the event must not be touched once it is
            // back in the pool.
            actionEventsPool.Release(first);
            sequence.erase(sequence.begin());
        }
    }
    FightCharacter* fighter = Fighter();
    bool cover = false;
    // No cover while a released blow or a dodge is still pending, so the guard does not compete
    // with it in the same input.
    if (!releaseAttackA && !dodge && shouldBeCoveredByParryProbability && fighter &&
        FightCharacterInput::CanBeCovered(*fighter))
        cover = ai.DistanceToOpponent() <= FurthestReach() + 2;
    // Input is sent before the state change below, so the last step of a plan still reaches the
    // controller.
    Move(movement, loadAttackA, releaseAttackA, attackMovement, dodge, dodgeYaw, cover);
    if (sequence.empty())
        ai.ChangeState(FightCharacterAIStateName::NEAR_MOVEMENT, false, 0);
}

// The attack has begun, so the press is dropped; otherwise Step would go on sending it and ask for
// another blow. For the loaded blow this ends the hold.
void FightCharacterAttackAIState::OwnAttackStarted() {
    loadAttackA = false;
    releaseAttackA = false;
}

// Ends the dodge request that Step repeats, and with it the block on cover.
void FightCharacterAttackAIState::OwnDodgeStarted() {
    dodge = false;
}

// ---- DEFENSE

void FightCharacterDefenseAIState::OnEnter() {
    // dodgeYaws needs at least three entries for this draw.
    dodgeYaw = dodgeYaws[static_cast<size_t>(Platform::Random::Range(0, 3))];
}

// Lasts a single step: requests the roll, sends the dodge with the yaw drawn on entry, then moves
// on to strike back.
void FightCharacterDefenseAIState::Step() {
    if (FightCharacter* fighter = Fighter())
        fighter->RollCharacterIfPossible();
    Move(glm::vec2(0.0f), false, false, glm::vec2(0.0f), true, dodgeYaw, false);
    ai.ChangeState(FightCharacterAIStateName::PRIORITY_ATTACK, false, 0);
}

// ---- STOP

void FightCharacterStopAIState::Step() {
    // Idles until the time is used up. A timeToExit of 0 or less on entry still sends one idle
    // input before leaving.
    timeToExit -= Platform::Time::DeltaTime();
    MoveNothing();
    if (timeToExit <= 0)
        ai.ChangeState(FightCharacterAIStateName::PRIORITY_ATTACK, false, 0);
}

// ---- PRIORITY_ATTACK

void FightCharacterPriorityAttackAIState::OnEnter() {
    static constexpr EAttackType K_TYPES[] = {EAttackType::CENTER, EAttackType::DOWN_LEFT,
                                              EAttackType::DOWN_RIGHT, EAttackType::UP_LEFT,
                                              EAttackType::UP_RIGHT};
    // The blow is fixed for the whole visit, so the approach aims at a single reach. LOADED is
    // left out, because Step always presses and releases together.
    attackType = K_TYPES[Platform::Random::Range(0, 5)];
    loadAttackA = false;
    releaseAttackA = false;
    movement = glm::vec2(0.0f);
    // The fighter stands idle for this long before it approaches or strikes.
    timeToStart = K_SILENT_SECONDS;
}

void FightCharacterPriorityAttackAIState::Step() {
    timeToStart -= Platform::Time::DeltaTime();
    if (timeToStart > 0) {
        MoveNothing();
        return;
    }
    // Tested again on every step, so an opponent who steps back out of reach is followed.
    if (InRange(attackType)) {
        movement = glm::vec2(0.0f);
        attackMovement = DirectionOf(attackType);
        loadAttackA = true;
        releaseAttackA = true;
    } else {
        movement.y = 1;
    }
    Move(movement, loadAttackA, releaseAttackA, attackMovement, false, 0, false);
    FightCharacter* fighter = Fighter();
    // Leaves once the blow has been pressed, but while ForceAttack is set the state stays and can
    // press again after OwnAttackStarted clears the flags.
    if (!(fighter && fighter->ForceAttack) && releaseAttackA)
        ai.ChangeState(FightCharacterAIStateName::NEAR_MOVEMENT, false, 0);
}

void FightCharacterPriorityAttackAIState::OwnAttackStarted() {
    loadAttackA = false;
    releaseAttackA = false;
}

}  // namespace Korvane
