/*
 * Moves a content rectangle behind a viewport by drag, wheel and inertia, and reports changes of
 * position or bounds. Pointer events set the content's position straight away; LateUpdate then
 * runs the spring back or the inertia, samples the drag's speed and fires onValueChanged. The
 * shared state is the pair of bounds, both in the viewport's space, which UpdateBounds must renew
 * before an offset or a normalized position is computed. The m_prev values hold the last frame's
 * state and serve both the speed sampling and the change test.
 */
#include "platform/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/SmoothDamp.h"

namespace Platform {
namespace {

// Damps an overshoot so that it nears the view size but does not reach it. An overshoot of 100 in
// a view of 200 gives (1 - 1 / 1.275) * 200, about 43, and the sign is kept. The negated test also
// turns away a NaN view size.
float RubberDelta(float overStretching, float viewSize) {
    if (!(viewSize > 0.0f))
        return 0.0f;
    const float sign = overStretching < 0.0f ? -1.0f : 1.0f;
    return (1.0f - 1.0f / (std::abs(overStretching) * 0.55f / viewSize + 1.0f)) * viewSize * sign;
}

bool Finite(glm::vec2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}

}  // namespace

void ScrollRect::Awake() {
    RectTransform::Require(GetGameObject());
}

// Dropping the drag and the speed keeps the list from gliding on when it is enabled again.
void ScrollRect::OnDisable() {
    m_dragging = false;
    m_velocity = {0.0f, 0.0f};
}

void ScrollRect::SetContent(RectTransform* content) {
    m_content = Ref<RectTransform>(content);
    // The stored position belongs to the old content. Without this reset the jump would be sampled
    // as drag speed and reported as a scroll.
    m_hasPrev = false;
}

RectTransform* ScrollRect::GetViewport() const {
    if (RectTransform* v = m_viewport.Get())
        return v;
    // Without a viewport of its own, the scroll rectangle's object serves as the view.
    return GetComponent<RectTransform>().Get();
}

void ScrollRect::SetViewport(RectTransform* viewport) {
    m_viewport = Ref<RectTransform>(viewport);
    m_hasPrev = false;
}

void ScrollRect::SetElasticity(float value) {
    if (std::isfinite(value) && value >= 0.0f)
        m_elasticity = value;
}

void ScrollRect::SetDecelerationRate(float value) {
    if (std::isfinite(value))
        m_decelerationRate = std::clamp(value, 0.0f, 1.0f);
}

void ScrollRect::SetScrollSensitivity(float value) {
    if (std::isfinite(value))
        m_scrollSensitivity = value;
}

void ScrollRect::SetVelocity(glm::vec2 velocity) {
    if (Finite(velocity))
        m_velocity = velocity;
}

void ScrollRect::UpdateBounds() {
    RectTransform* view = GetViewport();
    RectTransform* content = m_content.Get();
    m_viewBounds = {};
    m_contentBounds = {};
    if (!view)
        return;
    const Rect viewRect = view->GetRect();
    m_viewBounds = {viewRect.Min(), viewRect.Max()};
    if (!content)
        return;
    // The content's corners in the viewport's space.
    const auto corners = content->GetWorldCorners();
    // Starts inverted, so the first corner sets both ends. Taking the extremes of all four gives
    // an axis-aligned box even for rotated content.
    glm::vec2 min{std::numeric_limits<float>::max()};
    glm::vec2 max{std::numeric_limits<float>::lowest()};
    const Transform& vt = view->GetTransform();
    for (const glm::vec3& c : corners) {
        const glm::vec3 local = vt.InverseTransformPoint(c);
        min = glm::min(min, glm::vec2(local));
        max = glm::max(max, glm::vec2(local));
    }
    // A content smaller than the view counts as view-sized, placed by its pivot.
    glm::vec2 size = max - min;
    glm::vec2 center = (min + max) * 0.5f;
    const glm::vec2 excess = m_viewBounds.Size() - size;
    const glm::vec2 pivot = content->GetPivot();
    // In a view from 0 to 400, content from 300 to 400 with pivot 1 has an excess of 300: the
    // centre moves from 350 to 200 and the box becomes 0 to 400. Its top edge stays put, so a
    // short list hanging from the top needs no correction.
    for (int axis = 0; axis < 2; ++axis) {
        if (excess[axis] > 0.0f) {
            center[axis] -= excess[axis] * (pivot[axis] - 0.5f);
            size[axis] = m_viewBounds.Size()[axis];
        }
    }
    m_contentBounds = {center - size * 0.5f, center + size * 0.5f};
}

glm::vec2 ScrollRect::CalculateOffset(glm::vec2 delta) const {
    glm::vec2 offset{0.0f};
    if (m_movementType == MovementType::Unrestricted)
        return offset;
    glm::vec2 min = m_contentBounds.min;
    glm::vec2 max = m_contentBounds.max;
    const bool enabled[2] = {m_horizontal, m_vertical};
    for (int axis = 0; axis < 2; ++axis) {
        if (!enabled[axis])
            continue;
        min[axis] += delta[axis];
        max[axis] += delta[axis];
        const float maxOffset = m_viewBounds.max[axis] - max[axis];
        const float minOffset = m_viewBounds.min[axis] - min[axis];
        if (minOffset < -0.001f)
            offset[axis] = minOffset;
        else if (maxOffset > 0.001f)
            offset[axis] = maxOffset;
    }
    return offset;
}

// A disabled axis keeps its present value, so callers may pass a full position. Bounds are renewed
// after a move, because NotifyIfChanged compares them and reads the normalized position next.
void ScrollRect::SetContentAnchoredPosition(glm::vec2 position) {
    RectTransform* content = m_content.Get();
    if (!content || !Finite(position))
        return;
    const glm::vec2 current = content->GetAnchoredPosition();
    if (!m_horizontal)
        position.x = current.x;
    if (!m_vertical)
        position.y = current.y;
    if (position != current) {
        content->SetAnchoredPosition(position);
        UpdateBounds();
    }
}

bool ScrollRect::LocalCursor(glm::vec2 screen, glm::vec2& local) const {
    RectTransform* view = GetViewport();
    if (!view)
        return false;
    // The screen point is used as a world point, which relies on the canvas mapping units 1:1 to
    // pixels. Viewport space is also where the drag distance is measured.
    local = glm::vec2(view->GetTransform().InverseTransformPoint({screen.x, screen.y, 0.0f}));
    return Finite(local);
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData&) {
    // A press stops a gliding list at once, before it is known whether a drag follows.
    m_velocity = {0.0f, 0.0f};
}

void ScrollRect::OnBeginDrag(PointerEventData& eventData) {
    if (!IsActiveAndEnabled() || !m_content)
        return;
    UpdateBounds();
    // From where the finger went down: the list stays under it, the drag
    // threshold included.
    if (!LocalCursor(eventData.pressPosition, m_pointerStartLocal))
        return;
    m_contentStartPosition = m_content->GetAnchoredPosition();
    // Set last, so OnDrag runs only with both start positions recorded.
    m_dragging = true;
}

void ScrollRect::OnDrag(PointerEventData& eventData) {
    if (!m_dragging || !IsActiveAndEnabled() || !m_content)
        return;
    glm::vec2 local;
    if (!LocalCursor(eventData.position, local))
        return;
    UpdateBounds();
    // Measured from the start of the drag rather than added up per event, so a missed event or an
    // earlier correction leaves no drift.
    glm::vec2 position = m_contentStartPosition + (local - m_pointerStartLocal);
    const glm::vec2 offset = CalculateOffset(position - m_content->GetAnchoredPosition());
    // This puts the content right at the edge, which is all Clamped needs. Elastic then gives part
    // of the overshoot back: dragged 100 too far in a view of 200, the content is first pulled
    // back by 100, then let out by about 43.
    position += offset;
    if (m_movementType == MovementType::Elastic) {
        for (int axis = 0; axis < 2; ++axis) {
            if (offset[axis] != 0.0f)
                position[axis] -= RubberDelta(offset[axis], m_viewBounds.Size()[axis]);
        }
    }
    SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData&) {
    m_dragging = false;
}

void ScrollRect::OnScroll(PointerEventData& eventData) {
    if (!IsActiveAndEnabled() || !m_content)
        return;
    UpdateBounds();
    glm::vec2 delta = eventData.scrollDelta;
    // A wheel scrolls along the only axis a one-axis list has.
    if (m_vertical && !m_horizontal) {
        // The stronger component wins, so a sideways wheel still moves a vertical list.
        if (std::abs(delta.x) > std::abs(delta.y))
            delta.y = delta.x;
        delta.x = 0.0f;
    }
    if (m_horizontal && !m_vertical) {
        if (std::abs(delta.y) > std::abs(delta.x))
            delta.x = delta.y;
        delta.y = 0.0f;
    }
    glm::vec2 position = m_content->GetAnchoredPosition() + delta * m_scrollSensitivity;
    // Elastic content may be scrolled past its end here; LateUpdate springs it back.
    if (m_movementType == MovementType::Clamped)
        position += CalculateOffset(position - m_content->GetAnchoredPosition());
    SetContentAnchoredPosition(position);
}

// The order matters: movement first, then speed sampling against m_prevPosition, and
// NotifyIfChanged last because it overwrites that value. Unscaled time keeps lists moving while
// the game's time scale is 0.
void ScrollRect::LateUpdate() {
    RectTransform* content = m_content.Get();
    if (!content)
        return;
    UpdateBounds();
    const float dt = Time::UnscaledDeltaTime();
    const glm::vec2 offset = CalculateOffset({0.0f, 0.0f});
    if (dt > 0.0f && !m_dragging && (offset != glm::vec2(0.0f) || m_velocity != glm::vec2(0.0f))) {
        glm::vec2 position = content->GetAnchoredPosition();
        for (int axis = 0; axis < 2; ++axis) {
            if (m_movementType == MovementType::Elastic && offset[axis] != 0.0f) {
                float speed = m_velocity[axis];
                // The target is the current position plus the remaining gap, so it stays at the
                // edge as the content nears it. The speed is carried over between frames through
                // m_velocity.
                position[axis] = SmoothDamp(position[axis], position[axis] + offset[axis], speed,
                                            m_elasticity, dt);
                if (std::abs(speed) < 1.0f)
                    speed = 0.0f;
                m_velocity[axis] = speed;
            } else if (m_inertia) {
                // The rate is the share of speed left after one second, whatever the frame rate:
                // at 0.25, half remains after 0.5 s. Decay alone would not reach zero, so speeds
                // below 1 unit per second are cut off.
                m_velocity[axis] *= std::pow(m_decelerationRate, dt);
                if (std::abs(m_velocity[axis]) < 1.0f)
                    m_velocity[axis] = 0.0f;
                position[axis] += m_velocity[axis] * dt;
            } else {
                m_velocity[axis] = 0.0f;
            }
        }
        if (m_movementType == MovementType::Clamped) {
            // Tests the position about to be set, not the current one, so the content does not
            // show past its edge for a frame. Hitting the edge also ends the glide on that axis.
            const glm::vec2 clampOffset =
                CalculateOffset(position - content->GetAnchoredPosition());
            position += clampOffset;
            for (int axis = 0; axis < 2; ++axis)
                if (clampOffset[axis] != 0.0f)
                    m_velocity[axis] = 0.0f;
        }
        SetContentAnchoredPosition(position);
    }
    if (m_dragging && m_inertia && dt > 0.0f && m_hasPrev) {
        const glm::vec2 newVelocity = (content->GetAnchoredPosition() - m_prevPosition) / dt;
        // Blending evens out jittery pointer input. At dt = 0.02 the new sample weighs 0.2; from
        // 0.1 s on it replaces the old speed. The result is the glide after release.
        if (Finite(newVelocity))
            m_velocity = glm::mix(m_velocity, newVelocity, std::min(1.0f, dt * 10.0f));
    }
    NotifyIfChanged();
}

void ScrollRect::NotifyIfChanged() {
    RectTransform* content = m_content.Get();
    if (!content)
        return;
    const glm::vec2 position = content->GetAnchoredPosition();
    const bool changed = !m_hasPrev || position != m_prevPosition ||
                         m_viewBounds.min != m_prevViewBounds.min ||
                         m_viewBounds.max != m_prevViewBounds.max ||
                         m_contentBounds.min != m_prevContentBounds.min ||
                         m_contentBounds.max != m_prevContentBounds.max;
    // The first pass after a content or viewport change only stores values to compare with and
    // fires nothing.
    const bool first = !m_hasPrev;
    m_prevPosition = position;
    m_prevViewBounds = m_viewBounds;
    m_prevContentBounds = m_contentBounds;
    m_hasPrev = true;
    if (changed && !first) {
        // Invoking a copy lets a handler reassign onValueChanged during the call. The values were
        // stored above, so content moved by a handler shows up as a change in the next frame.
        const ScrollRectEvent event = onValueChanged;
        event.Invoke(GetNormalizedPosition());
    }
}

// 0 means the low edges meet (left or bottom), 1 the high edges. With a view from 0 to 100 and
// content from -50 to 250, it is 50 / (300 - 100) = 0.25. Content that does not exceed the view
// has nothing to scroll, so it reports 0 or 1 and avoids dividing by zero.
float ScrollRect::NormalizedOnAxis(int axis) {
    UpdateBounds();
    const float content = m_contentBounds.Size()[axis];
    const float view = m_viewBounds.Size()[axis];
    if (content <= view + 0.001f)
        return m_viewBounds.min[axis] > m_contentBounds.min[axis] ? 1.0f : 0.0f;
    return (m_viewBounds.min[axis] - m_contentBounds.min[axis]) / (content - view);
}

float ScrollRect::GetHorizontalNormalizedPosition() {
    return NormalizedOnAxis(0);
}
float ScrollRect::GetVerticalNormalizedPosition() {
    return NormalizedOnAxis(1);
}

glm::vec2 ScrollRect::GetNormalizedPosition() {
    return {NormalizedOnAxis(0), NormalizedOnAxis(1)};
}

void ScrollRect::SetNormalizedPosition(glm::vec2 value) {
    SetNormalizedPositionOnAxis(value.x, 0);
    SetNormalizedPositionOnAxis(value.y, 1);
}

// The inverse of NormalizedOnAxis: for 0.25 with 200 hidden and a view starting at 0, the
// content's low edge belongs at -50, and the position shifts by the difference from where that
// edge is now. The value is not clamped, so 1.5 goes past the end.
void ScrollRect::SetNormalizedPositionOnAxis(float value, int axis) {
    RectTransform* content = m_content.Get();
    if (!content || !std::isfinite(value))
        return;
    UpdateBounds();
    const float hidden = m_contentBounds.Size()[axis] - m_viewBounds.Size()[axis];
    const float wantedMin = m_viewBounds.min[axis] - value * hidden;
    glm::vec2 position = content->GetAnchoredPosition();
    const float next = position[axis] + wantedMin - m_contentBounds.min[axis];
    // Moves of 0.01 or less are skipped, which also leaves a running glide alone; a real jump
    // stops it on this axis.
    if (std::abs(next - position[axis]) > 0.01f) {
        position[axis] = next;
        content->SetAnchoredPosition(position);
        m_velocity[axis] = 0.0f;
        UpdateBounds();
    }
}

}  // namespace Platform
