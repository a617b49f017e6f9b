#pragma once
// The settings screen of the menu: a tab bar over the General, Audio,
// Account, language, Credits, support and Quality pages. It holds no rules:
// every stored choice goes to the server, and the local copies change when
// the server answers. Opened by activating the menu's settings canvas; it
// starts on the support tab once after NextTimeOpenInSupport was set (the
// rating prompt's "no"), else on the first tab.

#include <string>
#include <string_view>

#include "foundation/ui/UI.h"

namespace Platform {
class Text;
}

namespace Korvane {

class ScreenTypeInfo;
class SettingsSectionAccount;
class SettingsSectionGeneral;
class TabsSystem;

class SettingsUI : public UI {
public:
    static constexpr int K_DEFAULT_TAB = 0;
    static constexpr int K_SUPPORT_TAB = 5;
    static constexpr std::string_view K_SUPPORT_SUBJECT = "Tharnite Support";

    // The screen of the menu scene while it lives; null otherwise.
    static SettingsUI* GetInstance();

    Platform::Ref<TabsSystem> tabsSystem;
    Platform::Ref<SettingsSectionGeneral> settingsGeneral;
    Platform::Ref<SettingsSectionAccount> settingsAccount;
    Platform::Ref<Platform::GameObject> closeButton;
    Platform::Ref<Platform::Text> titleText;
    Platform::Ref<ScreenTypeInfo> screenInfo;

    bool GetNextTimeOpenInSupport() const { return m_nextTimeOpenInSupport; }
    void SetNextTimeOpenInSupport(bool value) { m_nextTimeOpenInSupport = value; }

    // The localized key in upper case.
    void SetTitleText(std::string_view key);
    void CloseSettings();
    void OnSupportButtonPressed();
    // Opens the server's community link when it is a plain https address:
    // another scheme ("javascript:", "file:", an app's own) would make the
    // phone do what the player never chose.
    void OnDiscordButtonPressed();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    bool m_nextTimeOpenInSupport = false;
};

}  // namespace Korvane
