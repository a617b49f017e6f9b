#pragma once
// Colours a toggle's image by its state: selectedColor when on,
// unSelectedColor when off, from the start and on every change.

#include "platform/core/Component.h"
#include "platform/ui/Toggle.h"

namespace Korvane {

class ToggleHelper : public Platform::Component {
public:
    // Found when it starts.
    Platform::Ref<Platform::Toggle> toggle;
    Platform::Color selectedColor = Platform::Colors::White;
    Platform::Color unSelectedColor = Platform::Colors::Grey;

    void ToggleValueChanged(bool isOn);

protected:
    void Start() override;
};

}  // namespace Korvane
