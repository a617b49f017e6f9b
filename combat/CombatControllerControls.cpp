// The fight controller's controls: auto combat control and the speeds,
// pause, and the fighters' places.

#include <algorithm>
#include <string>

#include "combat/CombatController.h"
#include "combat/FightCharacter.h"
#include "combat/IFightCharacterInputAI.h"
#include "combat/PortraitMode.h"
#include "combat/TimeController.h"
#include "foundation/settings/GameState.h"
#include "foundation/sound/SoundManager.h"
#include "foundation/ui/SetShown.h"
#include "foundation/ui/TabButton.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "progression/data/CampaignDatabase.h"
#include "progression/data/NodeData.h"

namespace Korvane {
namespace {

constexpr const char* K_TAG = "CombatController";

SoundManager* Sound() {
    return SoundManager::GetInstance();
}

}  // namespace

// ---- Auto combat control and speeds

void CombatController::InitAutoCombatControl() {
    // Both settings are read before OnPressAutoCombatControl runs, because that call may write the
    // stored mode. In the campaign a completed node offers the switch and starts on auto for a
    // sequence or a stored auto mode; any other node hides the switch and starts on auto only for
    // a sequence. Other modes hide the switch and leave the player's control and the speed
    // untouched.
    const bool autoMode = GameState::GetIsCombatControlModeAuto();
    const bool chain = GameState::GetIsAutoCombatSequence();
    if (GameState::GetLastCombatMode() == ECombatMode::CAMPAIGN) {
        const auto& nodes = CampaignDatabase::GetInstance().NodeDataDic();
        const auto node = nodes.find(GameState::GetLastNodePlayed());
        // A node the campaign data lacks counts as not completed.
        const bool completed = node != nodes.end() && node->second && node->second->Completed();
        if (completed) {
            SetShown(m_autoCombatControlGO, true);
            OnPressAutoCombatControl(chain || autoMode ? 1 : 0);
        } else {
            OnPressAutoCombatControl(chain ? 1 : 0);
            SetShown(m_autoCombatControlGO, false);
        }
    } else {
        SetShown(m_autoCombatControlGO, false);
    }
    // The opponent is driven by its AI in every mode, whatever was chosen for the player.
    if (IFightCharacterInputAI* ai = m_enemyAI.Get()) {
        ai->SetEnabled(true);
        ai->Enable(true);
    }
}

void CombatController::OnPressAutoCombatControl(int index) {
    for (size_t i = 0; i < m_autoCombatControlTabButtons.size(); ++i) {
        if (TabButton* tab = m_autoCombatControlTabButtons[i].Get())
            tab->SetSelected(static_cast<int>(i) == index);
    }
    // During an auto sequence the stored mode is not written, so the auto control the sequence
    // imposes does not replace the player's own choice.
    if (!GameState::GetIsAutoCombatSequence())
        GameState::SetIsCombatControlModeAuto(index != 0);
    // Auto takes up the stored speed: 1.5 is found at index 1 of {1, 1.5, 2}, so tab 1 is
    // selected. The exact float comparison works for values that OnPressCombatSpeed stored from
    // this same list; anything else falls back to index 0, which is then stored in turn.
    if (index != 0) {
        const float stored = GameState::GetCombatSpeed();
        const auto found = std::find(m_combatSpeedList.begin(), m_combatSpeedList.end(), stored);
        int speedIndex = 0;
        if (found == m_combatSpeedList.end())
            Platform::Log::Warning(K_TAG, "stored fight speed " + std::to_string(stored) +
                                              " is none of the speeds; speed 1");
        else
            speedIndex = static_cast<int>(found - m_combatSpeedList.begin());
        OnPressCombatSpeed(speedIndex);
    } else {
        // Manual control runs at speed 1 without going through OnPressCombatSpeed, so a stored
        // speed of 2 survives for the next switch to auto.
        SetCombatSpeed(1);
    }
    TogglePlayerAI(index != 0);
}

// The player's fighter obeys either the user input or the AI: one is enabled as the other is
// disabled. The speed buttons show only with the AI.
void CombatController::TogglePlayerAI(bool on) {
    FindInputs();
    if (IFightCharacterInputUser* input = m_playerInput.Get())
        input->SetEnabled(!on);
    if (IFightCharacterInputAI* ai = m_playerAI.Get()) {
        ai->SetEnabled(on);
        ai->isAIEnabled = on;
    }
    SetShown(m_combatSpeedGO, on);
}

void CombatController::OnPressCombatSpeed(int index) {
    // With three speeds the indices 0 to 2 pass; 3 or -1 is logged and changes neither the speed
    // nor the stored setting.
    if (index < 0 || index >= static_cast<int>(m_combatSpeedList.size())) {
        Platform::Log::Warning(K_TAG, "no fight speed " + std::to_string(index) + "; ignored");
        return;
    }
    for (size_t i = 0; i < m_combatSpeedTabButtons.size(); ++i) {
        if (TabButton* tab = m_combatSpeedTabButtons[i].Get())
            tab->SetSelected(static_cast<int>(i) == index);
    }
    const float speed = m_combatSpeedList[static_cast<size_t>(index)];
    SetCombatSpeed(speed);
    GameState::SetCombatSpeed(speed);
}

void CombatController::SetCombatSpeed(float scale) {
    TimeController::SetOldTimeScale(scale);
    TimeController::SetTimeScale(scale);
}

void CombatController::SetCombatTimeScale(float time) {
    TimeController::SetTimeScale(time, true);
}

// ---- Pause

void CombatController::TogglePauseCombat() {
    // Once the end has begun a toggle would set the fight active again, so it is refused.
    if (m_endingCombat)
        return;
    // The active flag doubles as the pause state. It flips first, and the AIs, the two panels, the
    // clock and the music below all take their state from the new value.
    SetCombatActive(!m_isCombatActive);
    for (IFightCharacterInputAI* ai : {m_playerAI.Get(), m_enemyAI.Get()}) {
        if (ai)
            ai->isAIEnabled = m_isCombatActive;
    }
    SetShown(m_ingameUI, m_isCombatActive);
    SetShown(m_pauseUI, !m_isCombatActive);
    TimeController::SetPause(!m_isCombatActive);
    if (SoundManager* sound = Sound())
        sound->MuteSound("INGAME_MUSIC", !m_isCombatActive);
}

void CombatController::PauseCombat(bool pause) {
    if (PortraitMode::IsPortraitModeEnabled)
        return;
    // Only a request that differs from the current state toggles, so pausing twice does not resume
    // the fight.
    if ((pause && m_isCombatActive) || (!pause && !m_isCombatActive))
        TogglePauseCombat();
}

void CombatController::SetPause(bool pause) {
    TimeController::SetPause(pause);
}

void CombatController::SetCombatPositions() {
    // With fewer than two places neither fighter is moved, rather than only the player.
    if (m_combatPositions.size() < 2)
        return;
    if (FightCharacter* player = m_player.Get())
        player->GetTransform().SetPosition(m_combatPositions[0]);
    if (FightCharacter* enemy = m_enemy.Get())
        enemy->GetTransform().SetPosition(m_combatPositions[1]);
}

}  // namespace Korvane
