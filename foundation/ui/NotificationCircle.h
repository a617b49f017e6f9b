#pragma once
// A red counter badge: hidden at 0, one digit up to 9, two digits up to
// maxNumberBeforeCircle, and a plain circle without a number above it.

#include <string>

#include "platform/core/Component.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIState.h"

namespace Korvane {

class NotificationCircle : public Platform::Component, public Platform::IUIStateReporter {
public:
    Platform::Ref<Platform::Text> singleNumberText;
    Platform::Ref<Platform::Text> doubleNumberText;
    // The three alternative looks.
    Platform::Ref<Platform::GameObject> singleDigitGO;
    Platform::Ref<Platform::GameObject> doubleDigitGO;
    Platform::Ref<Platform::GameObject> whiteCircle;
    int maxNumberBeforeCircle = 19;
    int currentNumber = 0;

    void SetNumber(int number);
    void AddNumber(int amount);
    // Never below 0.
    void SubstractNumber(int amount);
    void AppendUIState(std::string& line) const override;
};

}  // namespace Korvane
