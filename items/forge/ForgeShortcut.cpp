/*
 * Keeps the forge button and its label in step with the player's level and the stored cool-down.
 * Update works out the seconds left from the stored value and the real time since it was first
 * seen, picks a state, and touches the widgets when the state or the number has changed. A click
 * goes to the main menu, whatever state is shown.
 */
#include "items/forge/ForgeShortcut.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "foundation/data/CharacterManager.h"
#include "foundation/localization/LocalizationManager.h"
#include "foundation/settings/GameState.h"
#include "menu/MainMenuUI.h"
#include "platform/core/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace Korvane {

void ForgeShortcut::Update() {
    const int stored = GameState::GetSecondsUntilForgeAvailable();
    const double now = Platform::Time::RealtimeSinceStartup();
    // A different stored value restarts the count from now.
    if (stored != m_seenSeconds) {
        m_seenSeconds = stored;
        m_seenAt = now;
    }
    int left = -1;
    if (stored >= 0) {
        // Whole seconds passed are taken off: 90 stored and 15.4 seconds gone leave 90 - 15 = 75.
        // At 0 the forge still waits; it opens at -1.
        left = stored - static_cast<int>(std::floor(now - m_seenAt));
        // The cool-down is over: the stored value no longer holds the forge.
        if (left < 0) {
            GameState::SetSecondsUntilForgeAvailable(-1);
            m_seenSeconds = -1;
        }
    }
    EState state = EState::OPEN;
    // The level is tested first, so a player below it sees the lock even during a cool-down.
    if (CharacterManager::Player.Level < MainMenuUI::K_FORGE_MIN_LEVEL)
        state = EState::LOCKED;
    else if (GameState::GetSecondsUntilForgeAvailable() >= 0)
        state = EState::WAITING;
    // The shown number starts at -2, which the first pass can't produce, so the label is written
    // at least once.
    if (state == m_state && left == m_shownSeconds)
        return;
    m_state = state;
    m_shownSeconds = left;
    if (Platform::Button* b = button.Get())
        b->SetInteractable(state == EState::OPEN);
    Platform::Text* text = label.Get();
    if (!text)
        return;
    using Localization::LocalizationManager;
    switch (state) {
        case EState::OPEN:
            text->SetText(LocalizationManager::GetLocalizedValue("#forge"));
            break;
        case EState::LOCKED:
            text->SetText(LocalizationManager::GetLocalizedValueWithSymbolReplace(
                "#forge_locked", std::to_string(MainMenuUI::K_FORGE_MIN_LEVEL)));
            break;
        case EState::WAITING:
            text->SetText(LocalizationManager::GetLocalizedValue("#forge_not_available") + " " +
                          std::to_string(std::max(left, 0)) + "s");
            break;
    }
}

void ForgeShortcut::OnClicked() {
    if (MainMenuUI* menu = MainMenuUI::GetInstance())
        menu->OpenForge();
}

}  // namespace Korvane
