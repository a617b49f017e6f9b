/*
 * Tracks one point on a weapon from one physics step to the next and, while searching, casts a ray
 * along its motion. A hit is passed to the ParticlesSource found among the parents, which shows
 * the burst and switches off the search on its points. The previous position is shared by the ray
 * and the burst's direction, so it is replaced only at the end of a step.
 */
#include "combat/ParticleSpawn.h"

#include <cmath>

#include "combat/ParticlesSource.h"
#include "platform/core/Transform.h"
#include "platform/physics/Physics.h"

namespace Korvane {

void ParticleSpawn::Awake() {
    m_currentTransform = &GetTransform();
    m_particlesSource = GetComponentInParent<ParticlesSource>();
}

void ParticleSpawn::OnEnable() {
    // The first step measures from here, not from the origin.
    m_particleSpawnPrevPos = GetTransform().GetPosition();
    m_search = StartRoutine(SearchAfterPhysicsSteps());
}

void ParticleSpawn::OnDisable() {
    StopRoutine(m_search);
}

Platform::Routine ParticleSpawn::SearchAfterPhysicsSteps() {
    while (true) {
        co_await Platform::WaitForFixedUpdate();
        AfterPhysicsStep();
    }
}

void ParticleSpawn::AfterPhysicsStep() {
    const glm::vec3 current = GetTransform().GetPosition();
    if (m_searchActive) {
        const glm::vec3 motion = current - m_particleSpawnPrevPos;
        const float moved = glm::length(motion);
        Platform::RaycastHit hit;
        // A point at rest has no direction, and dividing by a zero length would give an invalid
        // ray. A move of 0.5 casts a ray 1.0 long.
        if (moved > 0.0f && std::isfinite(moved) &&
            Platform::Physics::Raycast(m_particleSpawnPrevPos, motion / moved, 2.0f * moved,
                                       m_layerToCollisionWith, hit)) {
            ActivateParticles(hit.point);
            if (auto* source = m_particlesSource.Get())
                source->DeactivateParticleCollisionSearch();
        }
    }
    // Stored even when no search is on, so the first searching step measures one step of motion
    // and not the whole distance since the last search.
    m_particleSpawnPrevPos = current;
}

void ParticleSpawn::ActivateParticles() {
    ActivateParticles(GetTransform().GetPosition());
}

void ParticleSpawn::ActivateParticles(glm::vec3 hitPoint) {
    auto* source = m_particlesSource.Get();
    if (!source)
        return;
    const glm::vec3 position = GetTransform().GetPosition();
    const glm::vec3 motion = position - m_particleSpawnPrevPos;
    const float moved = glm::length(motion);
    // Turns the point along its motion so the burst takes that direction; with no motion it keeps
    // its present rotation.
    if (moved > 0.0f && std::isfinite(moved))
        GetTransform().LookAt(position + motion / moved);
    source->ActivateParticlesObject(hitPoint, GetTransform().GetRotation());
}

}  // namespace Korvane
