/*
 * Enabling the pop-up announces it as a screen and hides the settings' close button, and disabling
 * it brings the button back, whichever way it was closed.
 */
#include "menu/settings/SettingsNotificationInfoPopUp.h"

#include "foundation/ui/PopUpUI.h"
#include "menu/settings/SettingsUI.h"
#include "platform/core/GameObject.h"

namespace Korvane {
namespace {

// Does nothing if there is no settings screen or its button is gone.
void ShowSettingsClose(bool shown) {
    if (SettingsUI* settings = SettingsUI::GetInstance())
        if (Platform::GameObject* close = settings->closeButton.Get())
            close->SetActive(shown);
}

}  // namespace

void SettingsNotificationInfoPopUp::OnEnable() {
    ScreenContract::AnnounceShown(screenInfo);
    ShowSettingsClose(false);
}

void SettingsNotificationInfoPopUp::OnDisable() {
    ShowSettingsClose(true);
}

void SettingsNotificationInfoPopUp::Close() {
    ScreenContract::RequestClose();
}

}  // namespace Korvane
