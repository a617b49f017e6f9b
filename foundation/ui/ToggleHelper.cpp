/*
 * Ties a toggle's image colour to its state, and does nothing when no Toggle is found in Start.
 */
#include "foundation/ui/ToggleHelper.h"

#include "platform/ui/Image.h"

namespace Korvane {

using namespace Platform;

void ToggleHelper::Start() {
    toggle = GetComponent<Toggle>();
    if (!toggle)
        return;
    toggle->onValueChanged.AddListener(*this, [this](bool isOn) { ToggleValueChanged(isOn); });
    // The listener hears only changes, so the initial state is coloured here.
    ToggleValueChanged(toggle->GetIsOn());
}

void ToggleHelper::ToggleValueChanged(bool isOn) {
    if (!toggle)
        return;
    if (Image* image = toggle->GetImage())
        image->SetColor(isOn ? selectedColor : unSelectedColor);
}

}  // namespace Korvane
