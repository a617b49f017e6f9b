/*
 * Disable chooses one of two stored looks, has ApplyState paint it, and sets the button's
 * interactable flag to the opposite of its argument.
 */
#include "foundation/ui/ButtonDisabler.h"

#include "foundation/ui/GradientColor.h"
#include "foundation/util/TextColorUtils.h"

namespace Korvane {

using namespace Platform;

void ButtonDisabler::Awake() {
    button = GetComponent<Button>();
}

void ButtonDisabler::Disable(bool disabled) {
    m_disabled = disabled;
    // ApplyState changes the look alone; the flag and the reported state change only here.
    ApplyState(disabled ? stateDisabled : stateEnabled);
    if (button)
        button->SetInteractable(!disabled);
}

void ButtonDisabler::ApplyState(const State& state) {
    if (backgroundImage)
        backgroundImage->SetSprite(state.backgroundSprite);
    if (text) {
        // The label is recoloured through the GradientColor on its object, not through the text
        // itself.
        auto gradient = text->GetGameObject().GetComponent<GradientColor>();
        TextColorUtils::SetTextGradientColor(gradient.Get(), state.textColor);
    }
}

void ButtonDisabler::AppendUIState(std::string& line) const {
    UIState::Field(line, "disabled", m_disabled);
}

}  // namespace Korvane
