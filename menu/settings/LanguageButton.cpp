#include "menu/settings/LanguageButton.h"

#include <nlohmann/json.hpp>

#include "connection/ConnectionManager.h"
#include "connection/CoreManager.h"
#include "foundation/localization/LocalizationManager.h"
#include "foundation/settings/GameState.h"
#include "platform/ui/Text.h"

namespace Korvane {

using Localization::LocalizationManager;

void LanguageButton::Start() {
    if (Platform::Text* text = m_text.Get())
        text->SetText(LocalizationManager::GetLanguageDisplayName(m_language));
}

void LanguageButton::OnClick() {
    // Without a stored channel the chat's follows the language; keep the
    // one in use, since the chat has its own setting.
    GameState::SetLanguageChatChannelId(GameState::GetLanguageChatChannelId());
    LocalizationManager::LoadLanguage(m_language);
    // No new entries: every label shows the new language and the listeners
    // hear of the change.
    LocalizationManager::UpdateServerLocalization(nlohmann::ordered_json::array());
    GameState::SetLanguage(m_language);
    if (ConnectionManager* manager = ConnectionManager::Instance())
        if (CoreManager* core = manager->GetCoreManager())
            core->C_SetLanguage();
}

}  // namespace Korvane
