#pragma once
// One point of a weapon that looks for where the blade met a body or a
// guard. While its source searches, after every physics step it casts a
// ray from where it was at the previous step along its motion, twice as far
// as it moved (a fast swing may cross the target between two steps), and
// spawns the burst at the first hit.

#include <glm/glm.hpp>

#include "platform/core/Component.h"

namespace Korvane {

class ParticlesSource;

class ParticleSpawn : public Platform::Component {
public:
    Platform::Transform* m_currentTransform = nullptr;
    glm::vec3 m_particleSpawnPrevPos{0.0f};
    // What a hit ray may touch.
    int m_layerToCollisionWith = 0;
    Platform::Ref<ParticlesSource> m_particlesSource;
    bool m_searchActive = false;

    void ActivateSearch(bool value) { m_searchActive = value; }
    // The burst at the point (or at this point's own position).
    void ActivateParticles(glm::vec3 hitPoint);
    void ActivateParticles();

    // One search step (the routine runs it after each physics step).
    void AfterPhysicsStep();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    Platform::Routine SearchAfterPhysicsSteps();
    Platform::RoutineHandle m_search;
};

}  // namespace Korvane
