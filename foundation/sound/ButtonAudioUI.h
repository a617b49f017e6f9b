#pragma once
// Gives a button its click sound: when created it adds "UI_BUTTON_CLICK"
// (interface group, no loop, full volume) to the button's click listeners.

#include "platform/core/Component.h"

namespace Korvane {

class ButtonAudioUI : public Platform::Component {
public:
    static constexpr const char* K_CLICK_SOUND = "UI_BUTTON_CLICK";

protected:
    void Awake() override;
};

}  // namespace Korvane
