#pragma once
// How one button of the two-button dialog looks and what it does: a label
// (localized from its key when the config is made), a colour choosing the
// background (yellow, green, else blue) and the click listeners.

#include <string>
#include <string_view>

#include "platform/ui/UIEvent.h"
#include "platform/ui/UITypes.h"

namespace Korvane {

struct ButtonConfig {
    static constexpr Platform::Color K_YELLOW{1.0f, 0.92156863f, 0.015686275f, 1.0f};
    static constexpr Platform::Color K_GREEN{0.0f, 1.0f, 0.0f, 1.0f};
    static constexpr Platform::Color K_BLUE{0.0f, 0.0f, 1.0f, 1.0f};

    ButtonConfig(std::string_view literalKey, Platform::Color color,
                 Platform::UIEvent<> clickEvent);

    std::string text;
    Platform::Color color;
    Platform::UIEvent<> clickEvent;
};

}  // namespace Korvane
