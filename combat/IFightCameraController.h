#pragma once
// A fight camera as the fight engine calls it. The cameras (each special
// attack has its own camera object) carry a component derived from this;
// the engine finds it on the camera object and tests for presence.

#include "platform/core/Component.h"
#include "platform/core/Routine.h"

namespace Korvane {

class IFightCameraController : public Platform::Component {
public:
    // Shakes the camera; run by the caller as a routine of the caller's own component.
    virtual Platform::Routine Shake() = 0;
};

}  // namespace Korvane
