/*
 * Picks and plays a fighter's sounds from what it wears, what it holds and the combat mode. The
 * static label rules come first and are shared with the loader, so a label changed or added here
 * must also be among those loaded. The play methods find the fighter, read its held objects,
 * choose a label and pass it on with a position through Play3DFX or without one through PlayFX.
 * Steps and shield sounds can also come from animation events, through the receivers that Awake
 * registers. PlayStepFX remembers when it last played, to drop steps that follow too closely.
 */
#include "combat/FightCharacterSoundsPlayer.h"

#include "combat/FightCharacter.h"
#include "combat/ICharacterComposer.h"
#include "combat/PickableObject.h"
#include "foundation/settings/GameState.h"
#include "foundation/sound/SoundManager.h"
#include "platform/anim/AnimationEvents.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace Korvane {
namespace {

constexpr const char* K_TAG = "FightCharacterSoundsPlayer";
// Frame times are sums of doubles: a step exactly the minimum apart must count.
constexpr double K_STEP_SLACK = 1e-6;

bool Either(EItemMaterialType a, EItemMaterialType b, EItemMaterialType wanted) {
    return a == wanted || b == wanted;
}

}  // namespace

// ---- Label rules

const char* FightCharacterSoundsPlayer::StepLabel(EItemMaterialType torso, EItemMaterialType legs) {
    // Metal is tested before leather, so the harder piece wins: a LEATHER torso with METAL legs
    // gives STEP_METAL. Whatever is neither, NONE included, sounds like cloth.
    if (Either(torso, legs, EItemMaterialType::METAL))
        return "STEP_METAL";
    if (Either(torso, legs, EItemMaterialType::LEATHER))
        return "STEP_LEATHER";
    return "STEP_CLOTH";
}

const char* FightCharacterSoundsPlayer::BodyHitLabel(EItemMaterialType torso) {
    return torso == EItemMaterialType::METAL ? "HIT_METAL_WEAPON" : "HIT_MAIL_CLOTH_WEAPON";
}

const char* FightCharacterSoundsPlayer::BodyFallLabel(EItemMaterialType torso,
                                                      EItemMaterialType legs) {
    return Either(torso, legs, EItemMaterialType::METAL) ? "BODY_FALL_PLATE"
                                                         : "BODY_FALL_MAIL_CLOTH";
}

const char* FightCharacterSoundsPlayer::SwingLabel(EPickableObjectType type) {
    // There is no default case, so a compiler can warn when a new type is not handled. The return
    // after the switch covers values outside the enum. Callers must expect null, which means no
    // swing sound.
    switch (type) {
        case EPickableObjectType::LONG_WEAPON_1H_SWORD:
        case EPickableObjectType::LONG_WEAPON_1H_MACE:
        case EPickableObjectType::LONG_WEAPON_1H_AXE:
        case EPickableObjectType::LONG_WEAPON_1H_HAMMER:
            return "WOOSH_MEDIUM";
        case EPickableObjectType::LONG_WEAPON_2H_SWORD:
        case EPickableObjectType::LONG_WEAPON_2H_MACE:
        case EPickableObjectType::LONG_WEAPON_2H_AXE:
        case EPickableObjectType::LONG_WEAPON_2H_HAMMER:
            return "WOOSH_LONG";
        case EPickableObjectType::SHORT_WEAPON:
            return "WOOSH_SHORT";
        case EPickableObjectType::SHIELD:
            return nullptr;
    }
    return nullptr;
}

const char* FightCharacterSoundsPlayer::ShieldLabel(EItemMaterialType shieldMaterial) {
    // Every material other than METAL counts as wood.
    return shieldMaterial == EItemMaterialType::METAL ? "HIT_METAL_SHIELD" : "HIT_WOOD_SHIELD";
}

float FightCharacterSoundsPlayer::StepVolumeFactor(std::string_view stepLabel) {
    // The factors are tied to the texts StepLabel returns. A label renamed there but not here
    // would fall through to 1.0 and play louder.
    if (stepLabel == "STEP_METAL")
        return 0.7f;
    if (stepLabel == "STEP_CLOTH")
        return 0.8f;
    if (stepLabel == "STEP_LEATHER")
        return 0.2f;
    return 1.0f;
}

bool FightCharacterSoundsPlayer::IsUndead(const FightCharacter& fighter) {
    // Both conditions are needed: in a tower event only the enemy is undead, and the player keeps
    // the male voice.
    return GameState::GetLastCombatMode() == ECombatMode::TOWER_EVENT && fighter.IsEnemy();
}

// ---- Held objects

namespace {

std::optional<FightCharacterSoundsPlayer::HeldObject> Describe(const PickableObject* object) {
    if (!object)
        return std::nullopt;
    // The position is copied now and does not follow the hand, so the play methods describe the
    // object anew for each sound.
    return FightCharacterSoundsPlayer::HeldObject{
        object->m_pickableObjectType, object->m_materialType, object->GetTransform().GetPosition()};
}

}  // namespace

std::optional<FightCharacterSoundsPlayer::HeldObject> FightCharacterSoundsPlayer::RightHeld(
    const FightCharacter& fighter) {
    return Describe(fighter.RightPObject());
}

std::optional<FightCharacterSoundsPlayer::HeldObject> FightCharacterSoundsPlayer::LeftHeld(
    const FightCharacter& fighter) {
    return Describe(fighter.LeftPObject());
}

bool FightCharacterSoundsPlayer::HasShield(const FightCharacter& fighter) {
    return fighter.HasShield;
}

// ---- Playing

void FightCharacterSoundsPlayer::Awake() {
    Character = GetComponent<FightCharacter>();
    // The receiver names must match the event names stored in the animations, letter for letter.
    Platform::Anim::AnimationEvents::AddReceiver(*this, "PlayStepFX",
                                                 [this](const Platform::Anim::AnimationEvent& e) {
                                                     PlayStepFX(std::string(e.stringParameter));
                                                 });
    Platform::Anim::AnimationEvents::AddReceiver(*this, "PlayWeaponShieldFX",
                                                 [this] { PlayWeaponShieldFX(); });
}

FightCharacter* FightCharacterSoundsPlayer::Fighter() const {
    // Found on creation; a player added before its fighter finds it now.
    if (FightCharacter* fighter = Character.Get())
        return fighter;
    // The result is not stored, so this search repeats on each call for as long as Character is
    // empty.
    return GetComponent<FightCharacter>().Get();
}

glm::vec3 FightCharacterSoundsPlayer::HeadPosition() const {
    // Without a composer there is no head bone to ask, so the object's own position stands in.
    if (auto composer = GetComponent<ICharacterComposer>())
        return composer->GetHeadBonePosition();
    return GetTransform().GetPosition();
}

void FightCharacterSoundsPlayer::MissingObject(const char* what) const {
    Platform::Log::Warning(K_TAG, GetGameObject().GetName() + ": " + what +
                                      " needs a held object the hand lacks; not played");
}

void FightCharacterSoundsPlayer::Play3DFX(std::string_view label, glm::vec3 position,
                                          float volumeFactor) {
    if (auto* sound = SoundManager::GetInstance())
        sound->Play3DFX(label, position, false, volumeFactor, EVolumeType::CombatFX);
}

void FightCharacterSoundsPlayer::PlayFX(std::string_view label) {
    if (auto* sound = SoundManager::GetInstance())
        sound->PlayFX(label, false, 1.0f, EVolumeType::CombatFX);
}

void FightCharacterSoundsPlayer::PlayBlowFX() {
    const FightCharacter* fighter = Fighter();
    // A missing fighter and an empty hand end in the same nullopt. Both stay silent here, while
    // the hit and cover sounds warn about an empty hand.
    const auto right = fighter ? RightHeld(*fighter) : std::nullopt;
    if (!right)
        return;
    if (const char* label = SwingLabel(right->type))
        Play3DFX(label, right->position);
}

void FightCharacterSoundsPlayer::PlayCoverSoundFX() {
    const FightCharacter* fighter = Fighter();
    if (!fighter)
        return;
    const auto left = LeftHeld(*fighter);
    // A shield in the left hand takes the blow and sounds by its material. Anything else there, or
    // nothing, means a parry with the weapon, which needs an object in the right hand.
    if (left && left->type == EPickableObjectType::SHIELD) {
        PlayWeaponHittingShieldFX();
        return;
    }
    const auto right = RightHeld(*fighter);
    if (!right) {
        MissingObject("HIT_WEAPON_VS_WEAPON");
        return;
    }
    Play3DFX("HIT_WEAPON_VS_WEAPON", right->position);
}

void FightCharacterSoundsPlayer::PlayWeaponHittingShieldFX() {
    const FightCharacter* fighter = Fighter();
    const auto left = fighter ? LeftHeld(*fighter) : std::nullopt;
    if (!left) {
        MissingObject("the shield sound");
        return;
    }
    Play3DFX(ShieldLabel(left->material), left->position);
}

void FightCharacterSoundsPlayer::PlayWeaponShieldFX() {
    const FightCharacter* fighter = Fighter();
    // The left hand is checked first, so an animation event with an empty hand stays silent
    // instead of logging the warning of PlayWeaponHittingShieldFX.
    if (fighter && LeftHeld(*fighter))
        PlayWeaponHittingShieldFX();
}

void FightCharacterSoundsPlayer::PlayHurtFX() {
    const FightCharacter* fighter = Fighter();
    // Without a fighter the male voice is used; the death, effort and shout sounds follow the same
    // rule.
    Play3DFX(fighter && IsUndead(*fighter) ? "UNDEAD_HURT" : "MALE_HURT", HeadPosition());
}

void FightCharacterSoundsPlayer::PlayHitSoundFX() {
    const FightCharacter* fighter = Fighter();
    if (!fighter)
        return;
    const auto right = RightHeld(*fighter);
    // The held object supplies the position of the sound, so an empty right hand means a warning
    // and no hit sound.
    if (!right) {
        MissingObject("the body hit");
        return;
    }
    Play3DFX(BodyHitLabel(fighter->CurrentTorsoWeight), right->position);
}

void FightCharacterSoundsPlayer::PlayCharacterDeathFX() {
    const FightCharacter* fighter = Fighter();
    Play3DFX(fighter && IsUndead(*fighter) ? "UNDEAD_DEATH" : "MALE_DEATH", HeadPosition());
}

void FightCharacterSoundsPlayer::PlayEffortFX(float probability) {
    // The negated comparison also rejects a NaN probability. A value of 0.25 plays on about a
    // quarter of the calls, and 1 plays on each.
    if (!(Platform::Random::Range(0.0f, 1.0f) <= probability))
        return;
    const FightCharacter* fighter = Fighter();
    Play3DFX(fighter && IsUndead(*fighter) ? "UNDEAD_EFFORT" : "MALE_EFFORT", HeadPosition());
}

void FightCharacterSoundsPlayer::PlayShoutFX() {
    const FightCharacter* fighter = Fighter();
    PlayFX(fighter && IsUndead(*fighter) ? "UNDEAD_SHOUT" : "SHOUT");
}

void FightCharacterSoundsPlayer::PlaySlowMotionFX() {
    PlayFX("SLOW_MOTION_IN_FX");
}

void FightCharacterSoundsPlayer::PlayBodyFallSound() {
    const FightCharacter* fighter = Fighter();
    if (!fighter)
        return;
    // Played at the object's own position, not at the head as the voices are.
    Play3DFX(BodyFallLabel(fighter->CurrentTorsoWeight, fighter->CurrentLegsWeight),
             GetTransform().GetPosition());
}

void FightCharacterSoundsPlayer::PlayStepFX(const std::string& event) {
    const double now = Platform::Time::TimeSinceLevelLoad();
    // A negative time means no step has played yet, so the first one passes. With a minimum of 0.2
    // s, a gap of 0.15 s is dropped, while a gap of 0.1999999 s, short only by rounding, plays
    // thanks to the slack.
    if (m_timeOfLastStepSound >= 0 &&
        now - m_timeOfLastStepSound + K_STEP_SLACK < m_minTimeBetweenTimeSteps)
        return;
    const FightCharacter* fighter = Fighter();
    // With no fighter, NONE for both pieces gives STEP_CLOTH.
    const char* label = fighter ? StepLabel(fighter->CurrentTorsoWeight, fighter->CurrentLegsWeight)
                                : StepLabel(EItemMaterialType::NONE, EItemMaterialType::NONE);
    // Only the exact text "2d" selects the sound without a position. It plays at full factor,
    // whereas the 3D one is scaled by its label.
    if (event == "2d")
        PlayFX(label);
    else
        Play3DFX(label, HeadPosition(), StepVolumeFactor(label));
    // Dropped steps return earlier and do not move this time. With a minimum of 0.2 s and steps at
    // 0, 0.15 and 0.25 s, the second is dropped and the third plays, because it is measured from
    // 0.
    m_timeOfLastStepSound = now;
}

}  // namespace Korvane
