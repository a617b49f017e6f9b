#pragma once
// A button of the two-button dialog that takes its label, background and
// click listeners from a ButtonConfig.

#include "foundation/ui/ButtonConfig.h"
#include "platform/core/Component.h"

namespace Platform {
class Button;
class Text;
}  // namespace Platform

namespace Korvane {

class ConfigurableButton : public Platform::Component {
public:
    Platform::Ref<Platform::GameObject> blueBackground;
    Platform::Ref<Platform::GameObject> yellowBackground;
    Platform::Ref<Platform::GameObject> greenBackground;
    Platform::Ref<Platform::Text> text;
    Platform::Ref<Platform::Button> ownButton;

    // Label, background (yellow or green when the colour is that one within
    // 1e-10 squared, otherwise blue) and the button's whole click event.
    void Configure(const ButtonConfig& buttonConfig);

    static bool SameColor(const Platform::Color& a, const Platform::Color& b);

protected:
    void Awake() override;
};

}  // namespace Korvane
