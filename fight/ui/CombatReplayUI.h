#pragma once
// The fight's speed bar: normal, fast and double speed. The pressed button
// takes the active look and is not pressable; its speed becomes the time
// scale the time controller restores after a pause.

#include <array>
#include <string>

#include "platform/core/Component.h"

namespace Platform {
class Button;
class Text;
}  // namespace Platform

namespace Korvane {

class GradientColor;

class CombatReplayUI : public Platform::Component {
public:
    static constexpr std::array<float, 3> K_SPEEDS{1.0f, 1.5f, 2.0f};

    std::array<Platform::Ref<Platform::Button>, 3> m_speedButtons;
    std::array<Platform::Ref<GradientColor>, 3> m_speedButtonsText;
    std::string m_normalButton;
    std::string m_activeButton;

    void OnNormalSpeedButtonPressed() { Select(0); }
    void OnFastNormalSpeedButtonPressed() { Select(1); }
    void OnDoubleSpeedButtonPressed() { Select(2); }
    void Hide();

private:
    void Select(int index);
};

}  // namespace Korvane
