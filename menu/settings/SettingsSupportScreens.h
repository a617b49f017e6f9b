#pragma once
// The three screens of the support tab that follow a line: the free-text
// feedback, the support-mail offer and the confirmation that ends every
// path (with a rate button instead of OK after a five-star thank-you).

#include <string>
#include <string_view>

#include "platform/core/Component.h"

namespace Platform {
class InputField;
}

namespace Korvane {

namespace Localization {
class LocalizedUIText;
}

class SettingsSupport;

class SettingsSupportSendFreeFeedbackScreen : public Platform::Component {
public:
    Platform::Ref<Localization::LocalizedUIText> localizedText;
    Platform::Ref<Platform::InputField> inputField;
    std::string feedbackType;
    std::string nextScreenTitleLiteral;
    std::string nextScreenLiteral;
    Platform::Ref<SettingsSupport> settingsSectionSupport;

    void OnButtonPress();
};

class SettingsSupportSendEmailScreen : public Platform::Component {
public:
    Platform::Ref<Localization::LocalizedUIText> localizedText;
    Platform::Ref<SettingsSupport> settingsSectionSupport;
    std::string nextScreenTitleLiteral;
    std::string nextScreenLiteral;

    void OnPressButton();
};

class SettingsSupportConfirmationScreen : public Platform::Component {
public:
    static constexpr std::string_view K_RATE_LITERAL = "#sup_thank_5_stars_review";

    Platform::Ref<Localization::LocalizedUIText> localizedTitleText;
    Platform::Ref<Localization::LocalizedUIText> localizedText;
    Platform::Ref<Platform::GameObject> rateButton;
    Platform::Ref<Platform::GameObject> okButton;

    void SetValues(const std::string& titleLiteral, const std::string& literal);
    void ShowProperButton(bool showRateButton);
    void GoToStorePage();
};

}  // namespace Korvane
