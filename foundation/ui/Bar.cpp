/*
 * Turns a value and a maximum into a fill share and a label, either of which may be unset.
 */
#include "foundation/ui/Bar.h"

namespace Korvane {

using namespace Platform;

void Bar::InitValues(int max, int value) {
    // The maximum goes first because SetValue divides by it.
    maxValue = max;
    SetValue(value);
}

void Bar::SetValue(int value) {
    currentValue = value;
    float fill = 0.0f;
    std::string shown = "0";
    if (value > 0 && maxValue > 0) {
        if (value > maxValue) {
            fill = 1.0f;
            shown = std::to_string(maxValue);
        } else {
            // Division in double avoids integer division: 30 of 120 fills 0.25, not 0.
            fill = static_cast<float>(static_cast<double>(value) / maxValue);
            shown = std::to_string(value);
        }
    }
    if (barImage)
        barImage->SetFillAmount(fill);
    if (numberValue)
        numberValue->SetText(shown);
}

void Bar::AppendUIState(std::string& line) const {
    UIState::Field(line, "bar", std::to_string(currentValue) + "/" + std::to_string(maxValue));
}

}  // namespace Korvane
