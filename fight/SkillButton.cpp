/*
 * Ties a HUD button to a special attack that is looked up afresh on each use. Initialize keeps the
 * fighter and the attack's name, BoundSkill turns them back into a pointer, and both Press and
 * Update start from that pointer. Update derives the lock, charge fill, button and arrow from it
 * each frame, while the locked press runs on its own timer.
 */
#include "fight/SkillButton.h"

#include "combat/CombatController.h"
#include "combat/FightCharacter.h"
#include "combat/IFightCharacterInputAI.h"
#include "combat/Skill.h"
#include "connection/notifications/InternalNotificationUI.h"
#include "foundation/localization/LocalizationManager.h"
#include "foundation/ui/SetShown.h"
#include "foundation/ui/SignalBus.h"
#include "foundation/ui/Signals.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

namespace Korvane {

void SkillButton::Initialize(FightCharacter& fighter, Skill* skill, FightCharacter* opponent) {
    m_char = Platform::Ref<FightCharacter>(fighter);
    m_enemy_char = Platform::Ref<FightCharacter>(opponent);
    // The name falls back to 0 without a skill, so this flag, not the number, marks an empty slot.
    m_hasSkill = skill != nullptr;
    m_skillName = skill ? static_cast<int>(skill->m_name) : 0;
    SetShown(m_cooldownImage, false);
}

Skill* SkillButton::BoundSkill() const {
    const FightCharacter* fighter = m_char.Get();
    if (!m_hasSkill || !fighter)
        return nullptr;
    return fighter->Talents().GetSkill(static_cast<ESkillName>(m_skillName));
}

// The attack is looked up on the bound fighter but started on the one passed in; the two agree
// only when the caller passes the bound fighter.
void SkillButton::Press(FightCharacter& fighter) {
    Skill* skill = BoundSkill();
    if (!skill)
        return;
    if (fighter.TryUseSkill(skill->m_name))
        SignalBus<SignalTutorialClick>::Fire({});
}

void SkillButton::OnLockedButtonPress() {
    Platform::Button* locked = m_lockedButton.Get();
    // A switched-off locked button means the wait is still running. Without a locked button there
    // is no wait, and each press notifies.
    if (locked && !locked->GetInteractable())
        return;
    const std::string text = Localization::LocalizationManager::GetLocalizedValue(K_LOCKED_TEXT);
    if (InternalNotificationUI* notifications = InternalNotificationUI::GetInstance())
        notifications->QueueNotification(text);
    else
        Platform::Log::Warning("SkillButton", "no in-game notifications to tell: " + text);
    if (locked) {
        locked->SetInteractable(false);
        StartRoutine(UnlockLater());
    }
}

Platform::Routine SkillButton::UnlockLater() {
    co_await Platform::WaitForSeconds(K_LOCKED_SECONDS);
    // Looked up again because the button may have gone during the wait.
    if (Platform::Button* locked = m_lockedButton.Get())
        locked->SetInteractable(true);
}

void SkillButton::Update() {
    Skill* skill = BoundSkill();
    Platform::Button* button = m_button.Get();
    if (!skill) {
        SetShown(m_lockedImage, true);
        if (button)
            button->SetInteractable(false);
        SetShown(m_tutorialArrow, false);
        return;
    }
    SetShown(m_lockedImage, false);
    if (Platform::Image* overlay = m_cooldownImage.Get()) {
        const bool missing = skill->CurrentCharge() < skill->m_damageToCharge;
        overlay->GetGameObject().SetActive(missing);
        // The fill is the part still missing: a factor of 0.25 covers 0.75 of the icon.
        overlay->SetFillAmount(missing ? 1 - skill->ChargeLeftFactor() : 0);
    }
    // Only an enabled player AI takes control away; with no combat controller or no AI the button
    // stays manual.
    bool manual = true;
    if (const CombatController* combat = CombatController::GetInstance()) {
        const IFightCharacterInputAI* ai = combat->m_playerAI.Get();
        manual = !(ai && ai->IsEnabled());
    }
    const FightCharacter* fighter = m_char.Get();
    const bool usable = fighter && skill->IsSkillUsable(*fighter) && manual;
    if (button)
        button->SetInteractable(usable);
    SetShown(m_tutorialArrow, m_showTutorialArrow && usable);
}

}  // namespace Korvane
