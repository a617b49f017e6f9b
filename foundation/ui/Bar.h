#pragma once
// A filled bar with its number: the fill is value / maximum, capped at full
// (showing the maximum); no value or no maximum shows an empty bar and "0".

#include <string>

#include "platform/core/Component.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIState.h"

namespace Korvane {

class Bar : public Platform::Component, public Platform::IUIStateReporter {
public:
    Platform::Ref<Platform::Text> numberValue;
    // A filled image.
    Platform::Ref<Platform::Image> barImage;
    int maxValue = 100;
    int currentValue = 100;

    void InitValues(int max, int value);
    void SetValue(int value);
    void AppendUIState(std::string& line) const override;
};

}  // namespace Korvane
