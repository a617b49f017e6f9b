/*
 * Handles the button presses of the support screens and fills the last of them. The feedback and
 * mail screens hand their next title and text to the support tab, while the confirmation screen
 * takes such a pair in SetValues and picks its button from the text key. An unset reference skips
 * just the step that needs it.
 */
#include "menu/settings/SettingsSupportScreens.h"

#include "connection/ConnectionManager.h"
#include "connection/CoreManager.h"
#include "foundation/localization/LocalizedUIText.h"
#include "foundation/util/Constants.h"
#include "menu/settings/EmailSender.h"
#include "menu/settings/SettingsSupport.h"
#include "menu/settings/SettingsUI.h"
#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/ui/InputField.h"

namespace Korvane {

void SettingsSupportSendFreeFeedbackScreen::OnButtonPress() {
    SettingsSupport* tab = settingsSectionSupport.Get();
    if (!tab)
        return;
    // Without an input field the feedback still goes to the tab, with an empty text.
    const Platform::InputField* input = inputField.Get();
    tab->SendFeedback(feedbackType, input ? input->GetText() : "", nextScreenTitleLiteral,
                      nextScreenLiteral);
}

void SettingsSupportSendEmailScreen::OnPressButton() {
    if (SettingsSupport* tab = settingsSectionSupport.Get())
        tab->ShowConfirmationScreen(nextScreenTitleLiteral, nextScreenLiteral);
    // Runs even when the tab is gone, since only the confirmation needs it.
    EmailSender::SendEmail(SettingsUI::K_SUPPORT_SUBJECT);
}

void SettingsSupportConfirmationScreen::SetValues(const std::string& titleLiteral,
                                                  const std::string& literal) {
    if (Localization::LocalizedUIText* title = localizedTitleText.Get())
        title->SetValues(titleLiteral);
    if (Localization::LocalizedUIText* text = localizedText.Get())
        text->SetValues(literal);
    // Compares the key, not the translated text, so the choice does not depend on the player's
    // language.
    ShowProperButton(literal == K_RATE_LITERAL);
}

void SettingsSupportConfirmationScreen::ShowProperButton(bool showRateButton) {
    if (Platform::GameObject* rate = rateButton.Get())
        rate->SetActive(showRateButton);
    if (Platform::GameObject* ok = okButton.Get())
        ok->SetActive(!showRateButton);
}

void SettingsSupportConfirmationScreen::GoToStorePage() {
    if (ConnectionManager* manager = ConnectionManager::Instance())
        if (CoreManager* core = manager->GetCoreManager())
            core->C_UserRateApp();
    // Stands outside the checks above, so the store page opens even without a connection to report
    // to.
    Platform::Application::OpenUrl(Constants::STORE_GOOGLE_PLAY_LINK);
}

}  // namespace Korvane
