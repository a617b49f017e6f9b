#pragma once
// One special-attack button of the fight HUD, bound by the HUD to the
// player's fighter and one of its special attacks (or none: the locked
// look). Each frame it shows the missing charge as a radial fill over the
// icon and is pressable exactly when the special attack can start and the
// player controls the fighter (not auto control). A press starts the
// special attack; a press on the locked look tells why, once per 5 s.

#include "platform/core/Component.h"
#include "platform/core/Routine.h"

namespace Platform {
class Button;
class Image;
}  // namespace Platform

namespace Korvane {

class FightCharacter;
class Skill;

class SkillButton : public Platform::Component {
public:
    static constexpr const char* K_LOCKED_TEXT = "#click_locked_skill_button";
    static constexpr float K_LOCKED_SECONDS = 5.0f;

    // Set by the HUD's layout.
    Platform::Ref<Platform::Image> m_image;
    Platform::Ref<Platform::Image> m_cooldownImage;
    Platform::Ref<Platform::GameObject> m_lockedImage;
    Platform::Ref<Platform::Image> m_imageFrame;
    Platform::Ref<Platform::GameObject> m_tutorialArrow;
    bool m_showTutorialArrow = false;
    Platform::Ref<Platform::Button> m_button;
    Platform::Ref<Platform::GameObject> m_invisibleBlock;
    Platform::Ref<Platform::Button> m_lockedButton;

    // Binds the fighter, its special attack (may be null) and the opponent;
    // the charge overlay starts hidden.
    void Initialize(FightCharacter& fighter, Skill* skill, FightCharacter* opponent);
    // Starts the bound special attack; a start fires the tutorial's click signal.
    void Press(FightCharacter& fighter);
    void OnLockedButtonPress();

    Skill* BoundSkill() const;

protected:
    void Update() override;

private:
    Platform::Routine UnlockLater();

    Platform::Ref<FightCharacter> m_char;
    Platform::Ref<FightCharacter> m_enemy_char;
    // The special attack lives in the fighter's tree; found again by name so
    // a rebuilt tree never leaves the button with a stale one.
    bool m_hasSkill = false;
    int m_skillName = 0;
};

}  // namespace Korvane
