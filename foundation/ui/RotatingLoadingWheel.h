#pragma once
// A loading wheel: turns about the world's forward axis by m_speed degrees
// a second while it is active.

#include <string>

#include "platform/core/Component.h"
#include "platform/ui/UIState.h"

namespace Korvane {

class RotatingLoadingWheel : public Platform::Component, public Platform::IUIStateReporter {
public:
    // Degrees a second (scene-set).
    float m_speed = 0.0f;
    // Its own object unless set.
    Platform::Ref<Platform::GameObject> m_transform;

    void AppendUIState(std::string& line) const override;

protected:
    void Update() override;
};

}  // namespace Korvane
