#pragma once
// Fills the gap an object leaves between two physics steps with copies of
// it: a fast swing moves a blade further than its own length in one step,
// and the copies' colliders stand in the space it crossed. The copies are
// made once, when first enabled, and sit at even fractions of the way back
// to the previous pose after every physics step.
//
// The copies keep the object's colliders but not this component (they would
// copy themselves). Their colliders are off on the first step after
// enabling, when no previous pose is known.

#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Component.h"

namespace Korvane {

class ObjectTrail : public Platform::Component {
public:
    int m_trailCount = 1;
    // This component makes the copies; false on the copies themselves.
    bool m_isParent = true;
    std::vector<Platform::Ref<Platform::Transform>> m_trails;
    bool m_lastFrameData = false;
    glm::vec3 m_lastFramePos{0.0f};
    glm::quat m_lastFrameRot{1.0f, 0.0f, 0.0f, 0.0f};
    bool m_needsActivation = false;

    // One step of the copies (the routine runs it after each physics step).
    void AfterPhysicsStep();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void MakeCopies();
    void SetCopiesColliders(bool enabled);
    Platform::Routine FollowPhysicsSteps();
    Platform::RoutineHandle m_follow;
};

}  // namespace Korvane
