#pragma once
// A fighter's sounds, on the fighter's object: steps, swings, hits, falls and
// voices, each a sound-manager label chosen from what the fighter wears and
// holds, played once in the combat-effects group at the head, a hand's
// object or the fighter. The labels must have been loaded first
// (FightCharacterSoundsLoader): the sound manager refuses the others.
//
//   sounds->PlayCoverSoundFX();   // the shield's material, else weapon on weapon
//   sounds->PlayStepFX("");       // armour steps at the head; "2d" unpositioned
//
// A held object the label needs but the fighter lacks (an equipped item the
// inventory did not have) skips that sound with a warning.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

#include "foundation/data/ItemEnums.h"
#include "platform/core/Component.h"

namespace Korvane {

class FightCharacter;

class FightCharacterSoundsPlayer : public Platform::Component {
public:
    // ---- Label rules, shared with the loader.
    static const char* StepLabel(EItemMaterialType torso, EItemMaterialType legs);
    static const char* BodyHitLabel(EItemMaterialType torso);
    static const char* BodyFallLabel(EItemMaterialType torso, EItemMaterialType legs);
    // Null for a shield or a type outside the table: no swing.
    static const char* SwingLabel(EPickableObjectType type);
    static const char* ShieldLabel(EItemMaterialType shieldMaterial);
    // 0.7 metal, 0.8 cloth, 0.2 leather; 1 for anything else.
    static float StepVolumeFactor(std::string_view stepLabel);
    // The opponent of a tower-event fight.
    static bool IsUndead(const FightCharacter& fighter);

    // What a hand holds, as the labels need it; empty when the hand is empty.
    struct HeldObject {
        EPickableObjectType type = EPickableObjectType::SHIELD;
        EItemMaterialType material = EItemMaterialType::NONE;
        glm::vec3 position{0.0f};
    };
    static std::optional<HeldObject> RightHeld(const FightCharacter& fighter);
    static std::optional<HeldObject> LeftHeld(const FightCharacter& fighter);
    static bool HasShield(const FightCharacter& fighter);

    Platform::Ref<FightCharacter> Character;
    float m_minTimeBetweenTimeSteps = 0.1f;
    // Seconds since the scene was loaded; -1 before the first step.
    double m_timeOfLastStepSound = -1;

    // Positioned, once, combat-effects group.
    void Play3DFX(std::string_view label, glm::vec3 position, float volumeFactor = 1.0f);
    // Unpositioned, volume factor 1, combat-effects group.
    void PlayFX(std::string_view label);

    virtual void PlayBlowFX();
    // A blow met this fighter's cover.
    virtual void PlayCoverSoundFX();
    void PlayWeaponHittingShieldFX();
    // The clip event: the shield sound when the left hand holds something.
    void PlayWeaponShieldFX();
    virtual void PlayHurtFX();
    // A blow landed on this fighter's body.
    virtual void PlayHitSoundFX();
    virtual void PlayCharacterDeathFX();
    // The effort voice when a uniform draw in [0, 1] is at most the probability.
    virtual void PlayEffortFX(float probability);
    virtual void PlayShoutFX();
    virtual void PlaySlowMotionFX();
    virtual void PlayBodyFallSound();
    // A step; "2d" for an unpositioned one at full volume.
    virtual void PlayStepFX(const std::string& event);

protected:
    void Awake() override;

private:
    FightCharacter* Fighter() const;
    glm::vec3 HeadPosition() const;
    // A sound skipped because the hand it needs is empty.
    void MissingObject(const char* what) const;
};

}  // namespace Korvane
