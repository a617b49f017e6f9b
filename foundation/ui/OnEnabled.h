#pragma once
// Tells onEnabled whenever its object becomes active.

#include "platform/core/Component.h"
#include "platform/ui/UIEvent.h"

namespace Korvane {

class OnEnabled : public Platform::Component {
public:
    Platform::UIEvent<> onEnabled;

protected:
    void OnEnable() override { onEnabled.Invoke(); }
};

}  // namespace Korvane
