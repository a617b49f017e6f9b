#pragma once
// Switches every renderer of the object and its children (inactive ones too)
// off and, after the next physics step, on again.

#include "platform/core/Component.h"
#include "platform/core/Task.h"

namespace Korvane {

class ActivateAllRenderers : public Platform::Component {
public:
    Platform::Task<void> DeactivateWaitAndActivate();
};

}  // namespace Korvane
