#pragma once
// A fight camera as the fight engine calls it. The cameras (each special
// attack has its own camera object) carry a component derived from this;
// the engine finds it on the camera object and tests for presence. Calls a
// camera does not override do nothing.

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Routine.h"

namespace Korvane {

class FightCharacter;

class IFightCameraController : public Platform::Component {
public:
    // Shakes the camera; run by the caller as a routine of the caller's own component.
    virtual Platform::Routine Shake() = 0;
    // Follows that fighter.
    virtual void SetNewCharacter(FightCharacter& /*fighter*/) {}
    // The inertia of the camera's current state; 0 for a camera without states.
    virtual float GetCurrentStateInertia() const { return 0; }
    virtual void SetCurrentStateInertia(float /*inertia*/) {}
    // The arena's colour-grading look-up texture, by asset key.
    virtual void SetLookUpTexture(const std::string& /*textureKey*/) {}
};

}  // namespace Korvane
