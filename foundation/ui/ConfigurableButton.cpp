/*
 * Applies one ButtonConfig to the label, the three backgrounds and the click event, skipping any
 * part that is not set.
 */
#include "foundation/ui/ConfigurableButton.h"

#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace Korvane {

void ConfigurableButton::Awake() {
    if (!ownButton)
        ownButton = GetComponent<Platform::Button>();
}

bool ConfigurableButton::SameColor(const Platform::Color& a, const Platform::Color& b) {
    // Squared distance over all four channels: 0.001 off in one gives 1e-6, no match.
    const Platform::Color d = a - b;
    // NaN compares false: a broken colour is "no match".
    return d.r * d.r + d.g * d.g + d.b * d.b + d.a * d.a < 1e-10f;
}

void ConfigurableButton::Configure(const ButtonConfig& buttonConfig) {
    if (auto* label = text.Get())
        label->SetText(buttonConfig.text);
    const bool yellow = SameColor(buttonConfig.color, ButtonConfig::K_YELLOW);
    // Yellow is tested first and blue takes the rest, so one background is chosen for any colour.
    const bool green = !yellow && SameColor(buttonConfig.color, ButtonConfig::K_GREEN);
    if (auto* o = yellowBackground.Get())
        o->SetActive(yellow);
    if (auto* o = greenBackground.Get())
        o->SetActive(green);
    if (auto* o = blueBackground.Get())
        o->SetActive(!yellow && !green);
    // Configure may run before Awake, so the lookup is repeated here.
    if (!ownButton)
        ownButton = GetComponent<Platform::Button>();
    if (auto* button = ownButton.Get())
        button->onClick = buttonConfig.clickEvent;
}

}  // namespace Korvane
