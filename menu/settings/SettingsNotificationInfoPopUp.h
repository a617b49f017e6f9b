#pragma once
// The notifications information pop-up of the General tab. While it is open
// the settings' own close button is hidden, so the pop-up is closed first.

#include "platform/core/Component.h"

namespace Korvane {

class ScreenTypeInfo;

class SettingsNotificationInfoPopUp : public Platform::Component {
public:
    Platform::Ref<ScreenTypeInfo> screenInfo;

    void Close();

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace Korvane
