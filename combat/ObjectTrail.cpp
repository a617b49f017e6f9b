/*
 * Keeps copies of an object spread over the path it covered during the last physics step. The
 * first enabling captures the object and instantiates the copies under it; a routine then runs
 * AfterPhysicsStep, which places them between the stored pose and the current one and stores the
 * current pose for the next step. Disabling stops the routine and forgets the stored pose, so a
 * later enabling never bridges from where the object was before.
 */
#include "combat/ObjectTrail.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/prefab/ObjectCloner.h"
#include "platform/prefab/PrefabAsset.h"

namespace Korvane {
namespace {

// Set while copies are made: a copy's own component, woken inside, never copies.
bool g_makingCopies = false;

}  // namespace

void ObjectTrail::OnEnable() {
    // A copy wakes inside Instantiate, while the flag is up; without this it would start copying
    // itself in turn.
    if (g_makingCopies)
        m_isParent = false;
    if (m_isParent && static_cast<int>(m_trails.size()) != m_trailCount)
        MakeCopies();
    m_follow = StartRoutine(FollowPhysicsSteps());
}

void ObjectTrail::OnDisable() {
    StopRoutine(m_follow);
    m_lastFrameData = false;
    m_lastFramePos = glm::vec3(0.0f);
    m_lastFrameRot = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
}

void ObjectTrail::MakeCopies() {
    // Cleared before the capture, so the copies are made as non-parents.
    m_isParent = false;
    // Captured once: each copy is of the object alone, not of earlier copies.
    const auto capture = Platform::ObjectCloner::Capture(GetGameObject());
    if (!capture)
        return;
    // Bounds the work on a bad setting: -3 makes no copies and 500 makes 64.
    const int count = std::clamp(m_trailCount, 0, 64);
    g_makingCopies = true;
    for (int i = 0; i < count; ++i) {
        Platform::PrefabInstantiateOptions options;
        options.parent = &GetTransform();
        auto copy = capture->Instantiate(options);
        if (!copy)
            continue;
        // Only the copy's own trail component goes; its colliders stay, since they are what the
        // copy is for.
        for (auto& trail : copy->GetComponents<ObjectTrail>()) Platform::Destroy(trail);
        m_trails.emplace_back(&copy->GetTransform());
    }
    g_makingCopies = false;
}

void ObjectTrail::SetCopiesColliders(bool enabled) {
    for (auto& trail : m_trails) {
        auto* copy = trail.Get();
        if (!copy)
            continue;
        for (auto& collider :
             copy->GetGameObject().GetComponentsInChildren<Platform::Collider>(true))
            collider->SetEnabled(enabled);
    }
}

Platform::Routine ObjectTrail::FollowPhysicsSteps() {
    while (true) {
        co_await Platform::WaitForFixedUpdate();
        AfterPhysicsStep();
    }
}

void ObjectTrail::AfterPhysicsStep() {
    if (m_trails.empty())
        return;
    const glm::vec3 position = GetTransform().GetPosition();
    const glm::quat rotation = GetTransform().GetRotation();
    if (m_lastFrameData) {
        const float n = static_cast<float>(m_trails.size());
        for (size_t i = 0; i < m_trails.size(); ++i) {
            auto* copy = m_trails[i].Get();
            if (!copy)
                continue;
            // Dividing by n + 1 keeps copies off both end poses: three copies sit at 1/4, 1/2 and
            // 3/4 of the way back, a single one at 1/2. A destroyed copy still counts, so the
            // others keep their spacing.
            const float fraction = std::clamp(static_cast<float>(i + 1) / (n + 1.0f), 0.0f, 1.0f);
            copy->SetPosition(glm::mix(position, m_lastFramePos, fraction));
            copy->SetRotation(glm::slerp(rotation, m_lastFrameRot, fraction));
        }
        SetCopiesColliders(true);
        m_needsActivation = false;
    } else {
        // The copies still stand at old poses here, so their colliders could touch something the
        // object never crossed.
        SetCopiesColliders(false);
        m_needsActivation = true;
    }
    m_lastFramePos = position;
    m_lastFrameRot = rotation;
    m_lastFrameData = true;
}

}  // namespace Korvane
