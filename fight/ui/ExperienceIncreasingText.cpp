/*
 * Plays the experience gain on the results screen in three stages that share m_experienceGained
 * and m_hasLeveledUp. SetExperienceData stores the reward, so it has to run before
 * AnimateGainedExperience, which starts CountUp; CountUp ends by starting Fly, and Fly calls
 * OnArrivedHalfway on its way and raises OnAnimationEnd at the end. The level-up event can fire at
 * any moment between Awake and OnDestroy, so its listener only sets a flag that OnArrivedHalfway
 * reads later. Text, panel and pop-up references are tested before use, so a missing one drops its
 * own effect and the sequence goes on.
 */
#include "fight/ui/ExperienceIncreasingText.h"

#include <glm/common.hpp>
#include <nlohmann/json.hpp>

#include "combat/ICharacterInfoUI.h"
#include "connection/CoreManager.h"
#include "fight/ui/CombatUI.h"
#include "fight/ui/PopupLvlUpUI.h"
#include "fight/ui/RewardValues.h"
#include "foundation/data/CharacterManager.h"
#include "foundation/data/GlobalInfo.h"
#include "foundation/settings/GameState.h"
#include "foundation/sound/SoundManager.h"
#include "foundation/ui/CurrenciesUI.h"
#include "foundation/ui/SceneReferences.h"
#include "foundation/ui/SetShown.h"
#include "foundation/util/MathUtils.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/ui/Text.h"

namespace Korvane {
namespace {

void PlayGui(const char* label) {
    if (SoundManager* sound = SoundManager::Instance())
        sound->PlayFX(label, false, 1.0f, EVolumeType::GUI);
}

}  // namespace

void ExperienceIncreasingText::Awake() {
    // The lambda holds a Ref and tests it on each call instead of capturing this; the returned id
    // is what OnDestroy needs to unsubscribe.
    m_levelUpListener = CoreManager::OnCharacterHasLeveledUp.Add(
        [self = Platform::Ref<ExperienceIncreasingText>(*this)] {
            if (ExperienceIncreasingText* text = self.Get())
                text->m_hasLeveledUp = true;
        });
}

void ExperienceIncreasingText::OnDestroy() {
    CoreManager::OnCharacterHasLeveledUp.Remove(m_levelUpListener);
    m_levelUpListener = 0;
}

void ExperienceIncreasingText::Initialize() {
    m_currentExperience = static_cast<float>(CharacterManager::Player.CurrentExperience);
    SetExperienceGainedText(0);
    SetShown(m_titleExperienceGO, false);
    SetShown(m_gainedExpText, false);
    SetShown(m_copyText, false);
}

void ExperienceIncreasingText::SetExperienceData(const Json& rewardsMessage) {
    // Cleared first, so a message without a rewards map or the field leaves 0 and
    // AnimateGainedExperience then shows nothing.
    m_experienceGained = 0;
    if (const Json* rewards = RewardValues::RewardsOf(rewardsMessage))
        m_experienceGained = RewardValues::Float(*rewards, "experience_reward").value_or(0.0f);
    // In an auto-battle chain each call adds to the running total, so calling this twice for one
    // fight would count its experience twice.
    if (GameState::GetIsAutoCombatSequence())
        GameState::SetAutoCombatSequenceExperienceSummary(
            GameState::GetAutoCombatSequenceExperienceSummary() + m_experienceGained);
}

void ExperienceIncreasingText::SetExperienceGainedText(float experienceGained) {
    const std::string text = "+" + MathUtils::FormatMillars(experienceGained);
    if (Platform::Text* gained = m_gainedExpText.Get())
        gained->SetText(text);
    if (Platform::Text* copy = m_copyText.Get())
        copy->SetText(text);
}

void ExperienceIncreasingText::ShowGainedExperienceText(bool flag, bool isCopyText) {
    if (isCopyText) {
        SetShown(m_copyText, flag);
        return;
    }
    SetShown(m_gainedExpText, flag);
    SetShown(m_titleExperienceGO, flag);
}

float ExperienceIncreasingText::AnimateGainedExperience() {
    // With nothing gained no routine starts, so OnAnimationEnd is not raised; the returned 0 tells
    // the caller not to wait.
    if (m_experienceGained == 0) {
        SetShown(m_titleExperienceGO, false);
        return 0;
    }
    ShowGainedExperienceText(true, false);
    StartRoutine(CountUp());
    // Covers the one-second count and the first half of the one-second flight, the moment the copy
    // hides; OnAnimationEnd follows about half a second later.
    return K_ANIMATION_SECONDS;
}

Platform::Routine ExperienceIncreasingText::CountUp() {
    PlayGui("UI_XP_COUNT");
    float t = 0;
    while (t < 1) {
        SetExperienceGainedText(glm::mix(0.0f, m_experienceGained, t));
        co_await Platform::WaitForFixedUpdate{};
        t += Platform::Time::FixedDeltaTime();
    }
    // The loop leaves before showing the full amount: with a step of 0.25 and 200 gained it shows
    // 0, 50, 100 and 150, and this line sets the exact 200.
    SetExperienceGainedText(m_experienceGained);
    ShowGainedExperienceText(true, true);
    glm::vec3 target{0};
    bool haveTarget = false;
    if (const ICharacterInfoUI* panel = ICharacterInfoUI::GetInstance()) {
        if (const auto position = panel->GetExperienceBarFramePosition()) {
            target = *position;
            haveTarget = true;
        }
    }
    // Flying to the copy's own position keeps it still, yet Fly still runs its full time,
    // refreshes and raises OnAnimationEnd.
    if (!haveTarget) {
        if (Platform::Text* copy = m_copyText.Get())
            target = copy->GetTransform().GetPosition();
    }
    StartRoutine(Fly(target, 1, true));
}

Platform::Routine ExperienceIncreasingText::Fly(glm::vec3 target, float speed, bool hide) {
    float t = 0;
    bool hidden = false;
    while (t < 1) {
        if (Platform::Text* copy = m_copyText.Get()) {
            Platform::Transform& transform = copy->GetTransform();
            // Blends from the current position, not the starting one, so each step covers the
            // fraction t of what remains. With steps of 0.25 and a distance of 100, the remainder
            // goes 100, 75, 37.5, 9.375.
            transform.SetPosition(glm::mix(transform.GetPosition(), target, t));
        }
        co_await Platform::WaitForFixedUpdate{};
        t += speed * Platform::Time::FixedDeltaTime();
        // The hidden flag makes this happen once, though t stays above 0.5 for the rest of the
        // loop; with hide false the panel refresh is skipped too.
        if (t > 0.5f && hide && !hidden) {
            hidden = true;
            OnArrivedHalfway();
        }
    }
    OnAnimationEnd.Invoke();
}

void ExperienceIncreasingText::OnArrivedHalfway() {
    SetShown(m_copyText, false);
    PlayGui("UI_XP_UP");
    if (ICharacterInfoUI* panel = ICharacterInfoUI::GetInstance()) {
        panel->UpdateLevel();
        panel->UpdateExperienceBar();
    }
    if (!m_hasLeveledUp)
        return;
    if (SceneReferences* references = SceneReferences::Instance()) {
        if (CurrenciesUI* bar = references->currenciesUI.Get())
            bar->UpdateCurrency(Currency::Energy);
    }
    // Recorded even within a chain, where only the pop-up is held back.
    GameState::SetHasLeveledUp(true);
    if (!GameState::GetIsAutoCombatSequence()) {
        if (CombatUI* hud = CombatUI::GetInstance()) {
            if (PopupLvlUpUI* popup = hud->m_popupLvlUpUI.Get())
                popup->ShowCanvas(true);
        }
    }
    // An equality test, so later level-ups above the arena's entry level do not raise the flag
    // again.
    if (CharacterManager::Player.Level == GlobalInfo::GetInstance().ArenaMinEnterLevel)
        GameState::SetShowArenaUnlocked(true);
}

}  // namespace Korvane
