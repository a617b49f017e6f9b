/*
 * Runs the settings screen: it publishes itself as the current instance, selects a tab each time
 * it is enabled and forwards the support and community buttons. SetNextTimeOpenInSupport has to be
 * called before the screen is enabled, because OnEnable reads the flag and then clears it.
 */
#include "menu/settings/SettingsUI.h"

#include <string>

#include "foundation/data/GlobalInfo.h"
#include "foundation/localization/LocalizationManager.h"
#include "foundation/ui/PopUpUI.h"
#include "foundation/ui/TabsSystem.h"
#include "foundation/util/HttpsUrl.h"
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
    // A newer screen may have taken the pointer in its Awake; destroying the old one must not
    // clear it.
    if (s_instance == this)
        s_instance = nullptr;
}

void SettingsUI::OnEnable() {
    if (TabsSystem* tabs = tabsSystem.Get())
        tabs->SetButtonAsSelected(m_nextTimeOpenInSupport ? K_SUPPORT_TAB : K_DEFAULT_TAB);
    // Holds for one opening: with the flag set, this one selects tab 5 and the next one tab 0.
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
    // Read at each press, so a link that has changed since the screen opened is the one used.
    const std::string& link = GlobalInfo::GetInstance().DiscordLink;
    if (!IsHttpsUrl(link)) {
        Platform::Log::Warning(K_TAG, "the community link is not an https address; not opened");
        return;
    }
    Platform::Application::OpenUrl(link);
}

}  // namespace Korvane
