/*
 * Turns a count into one of three badge looks, or hides the whole object at zero and below. Adding
 * and subtracting go through SetNumber, so the stored count and the visible look change together.
 */
#include "foundation/ui/NotificationCircle.h"
#include "foundation/ui/SetShown.h"

#include <algorithm>
#include <climits>
#include <cstdint>

namespace Korvane {

using namespace Platform;

namespace {

// The sums are made in 64 bits, so INT_MAX plus 1 stays INT_MAX instead of overflowing.
int Saturated(int64_t value) {
    return static_cast<int>(std::clamp<int64_t>(value, INT_MIN, INT_MAX));
}

}  // namespace

void NotificationCircle::SetNumber(int number) {
    currentNumber = number;
    if (number <= 0) {
        GetGameObject().SetActive(false);
        return;
    }
    GetGameObject().SetActive(true);
    const std::string shown = std::to_string(number);
    if (singleNumberText)
        singleNumberText->SetText(shown);
    if (doubleNumberText)
        doubleNumberText->SetText(shown);
    // With maxNumberBeforeCircle at 19, 9 shows one digit, 10 to 19 two and 20 the circle; with it
    // at 5, 7 still shows one digit.
    SetShown(singleDigitGO, number <= 9);
    SetShown(doubleDigitGO, number >= 10 && number <= maxNumberBeforeCircle);
    SetShown(whiteCircle, number > 9 && number > maxNumberBeforeCircle);
}

void NotificationCircle::AddNumber(int amount) {
    SetNumber(Saturated(static_cast<int64_t>(currentNumber) + amount));
}

void NotificationCircle::SubstractNumber(int amount) {
    SetNumber(std::max(0, Saturated(static_cast<int64_t>(currentNumber) - amount)));
}

void NotificationCircle::AppendUIState(std::string& line) const {
    UIState::Field(line, "badge", currentNumber);
}

}  // namespace Korvane
