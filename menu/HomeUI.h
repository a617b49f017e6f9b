#pragma once
// The main menu's home page. Shown, it makes the menu look like home: the
// main-menu currency layout, the fighter visible, HOME highlighted (the top
// bar then opens), the settings button, section HOME. Hidden, the bottom bar
// shows its back button.

#include "platform/core/Component.h"

namespace Korvane {

class ScreenTypeInfo;

class HomeUI : public Platform::Component {
public:
    Platform::Ref<ScreenTypeInfo> screenInfo;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace Korvane
