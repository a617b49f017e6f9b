#pragma once
// One line of a support section: its label, a copy of its line and the tab
// it belongs to; pressed, it does what its line's action says.

#include "menu/settings/SettingsSupport.h"
#include "platform/core/Component.h"

namespace Korvane {

class SettingsSectionSupportButton : public Platform::Component {
public:
    Platform::Ref<Localization::LocalizedUIText> localizedText;
    SettingsSupport::Line line;
    Platform::Ref<SettingsSupport> settingsSectionSupport;

    void SetValues(SettingsSupport& tab, const SettingsSupport::Line& value);
    void Click();
};

}  // namespace Korvane
