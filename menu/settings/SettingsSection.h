#pragma once
// A page of the settings' tab bar: choosing its tab activates the page's own
// object and leaving it deactivates it, so each page's enable and disable
// steps run as its tab is chosen or left. The Credits, Quality and language
// pages have no behaviour of their own.

#include "foundation/ui/TabSection.h"

namespace Korvane {

class SettingsSection : public TabSection {
public:
    void Show(bool value) override;
};

class SettingsSectionCredits : public SettingsSection {};
class SettingsSectionQuality : public SettingsSection {};
// The page holding the language buttons.
class ChangeLanguageUI : public SettingsSection {};

}  // namespace Korvane
