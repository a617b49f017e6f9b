/*
 * Moves an object upwards in a coroutine, one step per wait, and deactivates it at the end. Awake
 * must run first: it records the resting local position, which Animate can restore before each
 * run, and one frame's time, which becomes the wait between steps.
 */
#include "foundation/ui/VerticalPositionAnimatedTransform.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace Korvane {

using namespace Platform;

namespace {

// Cubic easing that starts and ends slowly. From 0 to 1, t = 0.25 gives 0.15625 and t = 0.5 gives
// 0.5; t outside 0 to 1 is clamped to the nearer end.
float SmoothStep(float from, float to, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    t = -2.0f * t * t * t + 3.0f * t * t;
    return to * t + from * (1.0f - t);
}

}  // namespace

void VerticalPositionAnimatedTransform::Awake() {
    if (GameObject* object = GetAnimatedObject())
        m_originalPosition = object->GetTransform().GetLocalPosition();
    m_waitForSeconds = Time::DeltaTime();
}

GameObject* VerticalPositionAnimatedTransform::GetAnimatedObject() {
    if (m_transform)
        return m_transform.Get();
    return IsAlive() ? &GetGameObject() : nullptr;
}

Routine VerticalPositionAnimatedTransform::Animate() {
    // The routine runs on its user's component: this one may go first.
    const Ref<VerticalPositionAnimatedTransform> self(*this);
    GameObject* target = GetAnimatedObject();
    if (!target)
        co_return;
    Ref<GameObject> object(*target);
    if (m_resetPositionOnAwake)
        object->GetTransform().SetLocalPosition(m_originalPosition);
    object->SetActive(true);
    m_animating = true;
    float time = 0.0f;
    const glm::vec3 startPosition = object->GetTransform().GetLocalPosition();
    const glm::vec2 start{startPosition.x, startPosition.y};
    const glm::vec2 end = start + glm::vec2(0.0f, m_offset);
    // An infinite duration would never end the loop; as zero it skips the rise and goes straight
    // to hiding.
    const float duration = std::isfinite(m_animationDuration) ? m_animationDuration : 0.0f;
    while (time < duration) {
        // Either object may have been destroyed during the wait, so both are checked before a
        // member or the transform is touched.
        if (!self || !object)
            co_return;
        // The curve runs on seconds, not on a share of the duration: with an offset of 15 the
        // object is 7.5 up after half a second, and from one second on it stays at the full 15.
        const float t = std::clamp(SmoothStep(0.0f, 1.0f, time), 0.0f, 1.0f);
        const glm::vec2 at = start + (end - start) * t;
        object->GetTransform().SetLocalPosition({at.x, at.y, 0.0f});
        time += Time::DeltaTime();
        co_await WaitForSeconds(m_waitForSeconds);
    }
    if (!self || !object)
        co_return;
    m_animating = false;
    object->SetActive(false);
}

void VerticalPositionAnimatedTransform::AppendUIState(std::string& line) const {
    UIState::Field(line, "animating", m_animating);
}

}  // namespace Korvane
