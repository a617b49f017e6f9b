/*
 * Turns one support line into a working button. SetValues keeps the tab and the line and fills the
 * label; Click then passes the kept fields to the tab method that fits the action. Until SetValues
 * has given it a tab, a press does nothing.
 */
#include "menu/settings/SettingsSectionSupportButton.h"

#include "foundation/localization/LocalizedUIText.h"

namespace Korvane {

void SettingsSectionSupportButton::SetValues(SettingsSupport& tab,
                                             const SettingsSupport::Line& value) {
    settingsSectionSupport = Platform::Ref<SettingsSupport>(tab);
    // The copy lets Click work without looking into the tab's line map again.
    line = value;
    if (Localization::LocalizedUIText* label = localizedText.Get())
        label->SetValues(line.literal);
}

void SettingsSectionSupportButton::Click() {
    SettingsSupport* tab = settingsSectionSupport.Get();
    if (!tab)
        return;
    using Action = SettingsSupport::LineAction;
    switch (line.action) {
        case Action::GoToSection:
            tab->ShowSection(line.section);
            break;
        case Action::SendFreeFeedback:
            tab->ShowFreeFeedbackScreen(line.feedbackType, line.sendTextScreenMsg,
                                        line.endScreenTitle, line.endScreenMsg);
            break;
        case Action::SendCannedFeedback:
            // A canned feedback has no text of its own, hence the empty string.
            tab->SendFeedback(line.feedbackType, "", line.endScreenTitle, line.endScreenMsg);
            break;
        case Action::SendEmail:
            tab->ShowSendEmailScreen(line.sendTextScreenMsg, line.endScreenTitle,
                                     line.endScreenMsg);
            break;
    }
}

}  // namespace Korvane
