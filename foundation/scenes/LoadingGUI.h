#pragma once
// A spinning wheel shown while something loads: turns its wheel by 500
// degrees per second of game time about the screen axis.

#include "platform/core/Component.h"
#include "platform/core/Transform.h"

namespace Korvane {

class LoadingGUI : public Platform::Component {
public:
    static constexpr float K_DEGREES_PER_SECOND = 500.0f;

    Platform::Ref<Platform::Transform> loadingWheel;

protected:
    void Update() override;
};

}  // namespace Korvane
