/*
 * Keeps one talent's level text and colour current and passes presses to the enclosing TalentsUI.
 * OnEnable announces the button to that screen and hooks UpdateText to the character load, the
 * saved talents and the reset. Each refresh reads the level from TalentDatabase again, so the
 * button holds no copy of its own.
 */
#include "progression/talents/TalentButton.h"

#include <string>

#include "combat/CharacterParser.h"
#include "connection/CoreManager.h"
#include "menu/MainMenuUI.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"
#include "progression/data/TalentDatabase.h"
#include "progression/talents/TalentsUI.h"

namespace Korvane {

void TalentButton::OnEnable() {
    if (TalentsUI* screen = m_screen.Get())
        screen->GetCharacter(*this);
    Platform::Ref<TalentButton> self(*this);
    auto refresh = [self] {
        if (TalentButton* button = self.Get())
            button->UpdateText();
    };
    m_loadedListener = CharacterParser::OnCharacterLoaded.Add(*this, refresh);
    m_savedListener = CoreManager::OnUpdateSavedTalentsEvent.Add(refresh);
    m_resetListener = CoreManager::OnTalentsResetEvent.Add(refresh);
}

void TalentButton::OnDisable() {
    CoreManager::OnUpdateSavedTalentsEvent.Remove(m_savedListener);
    CoreManager::OnTalentsResetEvent.Remove(m_resetListener);
    m_savedListener = m_resetListener = 0;
}

void TalentButton::OnTalentButtonPressed() {
    if (TalentsUI* screen = m_screen.Get())
        screen->TalentButtonPressed(*this);
    UpdateText();
}

// Whichever caller comes first, a press included, uses up the load listener, even when no talent
// or text is found below.
void TalentButton::UpdateText() {
    // One refresh after the next character load, then no more.
    CharacterParser::OnCharacterLoaded.Remove(m_loadedListener);
    m_loadedListener = 0;
    const auto talent = TalentDatabase::GetInstance().FindTalent(m_talentID);
    Platform::Text* text = m_upgradeText.Get();
    if (!talent || !text)
        return;
    const int current = talent->CurrentUpgrade();
    const int max = talent->MaxUpgrade();
    text->SetText(std::to_string(current) + "/" + std::to_string(max));
    // The menu's talents screen takes precedence for the colours; the enclosing screen is the
    // fallback.
    TalentsUI* colours = m_screen.Get();
    if (MainMenuUI* menu = MainMenuUI::GetInstance(); menu && menu->m_talentsUI)
        colours = menu->m_talentsUI.Get();
    if (!colours)
        return;
    // With a maximum of 5, level 0 is normal, 1 to 4 mid-way and 5 maxed.
    text->SetColor(current >= max ? colours->m_talentMaxedOutColor
                   : current > 0  ? colours->m_talentMidWayColor
                                  : colours->m_talentNormalColor);
}

}  // namespace Korvane
