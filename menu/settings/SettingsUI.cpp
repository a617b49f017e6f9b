#include "menu/settings/SettingsUI.h"

#include <cctype>
#include <string>

#include "foundation/data/GlobalInfo.h"
#include "foundation/localization/LocalizationManager.h"
#include "foundation/ui/PopUpUI.h"
#include "foundation/ui/TabsSystem.h"
#include "menu/DownMenuUI.h"
#include "menu/MainMenuUI.h"
#include "menu/settings/EmailSender.h"
#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/ui/Text.h"

namespace Korvane {
namespace {

constexpr const char* K_TAG = "SettingsUI";
SettingsUI* s_instance = nullptr;

}  // namespace

SettingsUI* SettingsUI::GetInstance() {
    return s_instance;
}

void SettingsUI::Awake() {
    s_instance = this;
}

void SettingsUI::OnDestroy() {
    if (s_instance == this)
        s_instance = nullptr;
}

void SettingsUI::OnEnable() {
    if (TabsSystem* tabs = tabsSystem.Get())
        tabs->SetButtonAsSelected(m_nextTimeOpenInSupport ? K_SUPPORT_TAB : K_DEFAULT_TAB);
    m_nextTimeOpenInSupport = false;
    ScreenContract::AnnounceShown(screenInfo);
}

void SettingsUI::OnDisable() {
    if (MainMenuUI* menu = MainMenuUI::GetInstance())
        if (DownMenuUI* down = menu->m_downMenuUI.Get())
            down->SetSettingsButtonActive();
}

void SettingsUI::SetTitleText(std::string_view key) {
    if (Platform::Text* title = titleText.Get())
        title->SetText(Localization::LocalizationManager::GetLocalizedValue(
            key, Localization::ChangeCase::Uppercase));
}

void SettingsUI::CloseSettings() {
    ScreenContract::RequestClose();
}

void SettingsUI::OnSupportButtonPressed() {
    EmailSender::SendEmail(K_SUPPORT_SUBJECT);
}

void SettingsUI::OnDiscordButtonPressed() {
    const std::string& link = GlobalInfo::GetInstance().DiscordLink;
    if (!IsOpenableLink(link)) {
        Platform::Log::Warning(K_TAG, "the community link is not an https address; not opened");
        return;
    }
    Platform::Application::OpenUrl(link);
}

bool SettingsUI::IsOpenableLink(std::string_view url) {
    constexpr std::string_view K_SCHEME = "https://";
    if (url.size() <= K_SCHEME.size())
        return false;
    for (size_t i = 0; i < K_SCHEME.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(url[i])) != K_SCHEME[i])
            return false;
    // Nothing that could end or bend the address inside it.
    for (char c : url)
        if (static_cast<unsigned char>(c) <= ' ' || c == '\\' || c == '"' || c == '<' || c == '>')
            return false;
    const std::string_view rest = url.substr(K_SCHEME.size());
    const size_t end = rest.find_first_of("/?#");
    std::string_view host = rest.substr(0, end);
    // No credentials before the host: "https://good@bad" goes to "bad".
    if (host.find('@') != std::string_view::npos)
        return false;
    if (const size_t colon = host.find(':'); colon != std::string_view::npos)
        host = host.substr(0, colon);
    if (host.empty())
        return false;
    for (char c : host)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '.')
            return false;
    return host.front() != '.' && host.back() != '.';
}

}  // namespace Korvane
