/*
 * Turns anchors, pivot, size delta and anchored position into a local position on the Transform,
 * and tells handlers on the same object when the resulting size changes. Sizes are not stored but
 * computed up the parent chain on demand. Each setter follows one order: take over a position
 * moved from outside, snapshot the values, change them, mark the hierarchy if they differ, then
 * Apply. Apply remembers what it wrote, which is how a later outside move is recognised.
 */
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/Log.h"
#include "platform/core/Transform.h"

namespace Platform {
namespace {

// Layout values come from game code and, indirectly, from the server (list
// lengths, texts): a NaN or an absurd size must not poison every rectangle
// below it, so non-finite values read as 0 and sizes are bounded.
constexpr float kMaxExtent = 1.0e7f;

// NaN and infinities become 0 before the clamp, since std::clamp would let a NaN through.
float Sane(float value) {
    if (!std::isfinite(value))
        return 0.0f;
    return std::clamp(value, -kMaxExtent, kMaxExtent);
}
glm::vec2 Sane(glm::vec2 value) {
    return {Sane(value.x), Sane(value.y)};
}

}  // namespace

RectTransform* RectTransform::Require(GameObject& object) {
    if (auto existing = object.GetComponent<RectTransform>())
        return existing.Get();
    return object.AddComponent<RectTransform>().Get();
}

// A setter called before Awake has already written a position, and m_written then keeps Awake from
// replacing it. Otherwise the anchored position is worked out backwards from the local one, so
// Apply puts the object back where it was.
void RectTransform::Awake() {
    // A rectangle added to an object that was placed by hand keeps its place.
    if (!m_written) {
        const glm::vec3 local = GetTransform().GetLocalPosition();
        m_anchoredPosition = glm::vec2(local) - AnchorReference();
        Apply();
    }
}

RectTransform* RectTransform::GetParentRect() const {
    if (!IsAlive())
        return nullptr;
    Transform* parent = GetTransform().GetParent();
    if (!parent)
        return nullptr;
    return parent->GetGameObject().GetComponent<RectTransform>().Get();
}

// Recurses through the parents, so the cost grows with depth. With a parent 800 wide, anchors 0 to
// 1 and a size delta of -20, the width is 800 * 1 - 20 = 780, and a pivot of 0.5 puts the left
// edge at -390. Without a parent rectangle the size is just the size delta.
Rect RectTransform::GetRect() const {
    glm::vec2 parentSize{0.0f};
    if (RectTransform* parent = GetParentRect())
        parentSize = parent->GetRect().Size();
    const glm::vec2 size = parentSize * (m_anchorMax - m_anchorMin) + m_sizeDelta;
    return Rect{-m_pivot.x * size.x, -m_pivot.y * size.y, size.x, size.y};
}

// The point in the parent's space from which the anchored position counts. In a parent 800 wide
// with pivot 0.5, x runs from -400 to 400; anchors 0 to 1 with an own pivot of 0.25 give -400 +
// 800 * 0.25 = -200.
glm::vec2 RectTransform::AnchorReference() const {
    Rect parentRect;
    if (RectTransform* parent = GetParentRect())
        parentRect = parent->GetRect();
    const glm::vec2 min = parentRect.Min() + parentRect.Size() * m_anchorMin;
    const glm::vec2 max = parentRect.Min() + parentRect.Size() * m_anchorMax;
    return min + (max - min) * m_pivot;
}

// Must run before anchors or pivot change, because the reference point is computed from their
// current values. The exact comparison is meant: m_writtenLocal holds the very floats Apply wrote,
// so a difference means someone else moved the object.
void RectTransform::TakeOverMovedPosition() {
    if (!m_written || !IsAlive())
        return;
    const glm::vec2 local = glm::vec2(GetTransform().GetLocalPosition());
    if (local != m_writtenLocal)
        m_anchoredPosition = Sane(local - AnchorReference());
}

void RectTransform::Apply() {
    if (!IsAlive())
        return;
    Transform& t = GetTransform();
    // Only x and y belong to the rectangle; z is read first and written back unchanged.
    glm::vec3 local = t.GetLocalPosition();
    const glm::vec2 xy = AnchorReference() + m_anchoredPosition;
    local.x = xy.x;
    local.y = xy.y;
    t.SetLocalPosition(local);
    m_writtenLocal = xy;
    m_written = true;
    NotifyIfResized();
}

void RectTransform::NotifyIfResized() {
    // A handler that resizes this rectangle gets here again through Apply. Returning leaves the
    // new size for the loop below to pick up.
    if (m_notifying)
        return;
    glm::vec2 size = GetRect().Size();
    // The first call only records a size to compare with, so no handler hears of the initial size.
    if (!m_sizeKnown) {
        m_notifiedSize = size;
        m_sizeKnown = true;
        return;
    }
    m_notifying = true;
    constexpr int kMaxRounds = 4;
    for (int round = 0; round < kMaxRounds && size != m_notifiedSize; ++round) {
        // Recorded before the handlers run, so a size they change differs from it and starts
        // another round. If a handler turns 100 into 120, round two reports 120 and the loop ends
        // once a round changes nothing.
        m_notifiedSize = size;
        for (auto& ref : GetGameObject().GetComponents<Component>()) {
            Component* c = ref.Get();
            if (!c || !c->IsActiveAndEnabled())
                continue;
            if (auto* handler = ComponentCast<IRectTransformDimensionsChangeHandler>(c))
                handler->OnRectTransformDimensionsChange();
            // A handler may have destroyed this component, so nothing here is touched after that.
            if (!IsAlive())
                return;
        }
        size = GetRect().Size();
    }
    if (size != m_notifiedSize) {
        Log::Warning("RectTransform", GetGameObject().GetName() + ": its size did not settle");
        // Taking the last size as known keeps the next Apply from starting the same rounds again
        // without a new change.
        m_notifiedSize = size;
    }
    m_notifying = false;
}

// The snapshot must be taken after TakeOverMovedPosition, or an outside move would count as a
// change.
void RectTransform::MarkIfChanged(const Values& before) {
    if (!(GetValues() == before))
        MarkHierarchyChanged();
}

void RectTransform::Refresh() {
    TakeOverMovedPosition();
    Apply();
}

glm::vec2 RectTransform::GetAnchoredPosition() {
    TakeOverMovedPosition();
    return m_anchoredPosition;
}

void RectTransform::SetAnchoredPosition(glm::vec2 value) {
    TakeOverMovedPosition();
    const Values before = GetValues();
    m_anchoredPosition = Sane(value);
    MarkIfChanged(before);
    Apply();
}

void RectTransform::SetAnchorMin(glm::vec2 value) {
    TakeOverMovedPosition();
    const Values before = GetValues();
    m_anchorMin = Sane(value);
    MarkIfChanged(before);
    Apply();
}

void RectTransform::SetAnchorMax(glm::vec2 value) {
    TakeOverMovedPosition();
    const Values before = GetValues();
    m_anchorMax = Sane(value);
    MarkIfChanged(before);
    Apply();
}

void RectTransform::SetAnchors(glm::vec2 min, glm::vec2 max) {
    TakeOverMovedPosition();
    const Values before = GetValues();
    m_anchorMin = Sane(min);
    m_anchorMax = Sane(max);
    MarkIfChanged(before);
    Apply();
}

void RectTransform::SetPivot(glm::vec2 value) {
    TakeOverMovedPosition();
    const Values before = GetValues();
    m_pivot = Sane(value);
    MarkIfChanged(before);
    Apply();
}

void RectTransform::SetSizeDelta(glm::vec2 value) {
    TakeOverMovedPosition();
    const Values before = GetValues();
    m_sizeDelta = Sane(value);
    MarkIfChanged(before);
    Apply();
}

void RectTransform::Stretch() {
    TakeOverMovedPosition();
    const Values before = GetValues();
    m_anchorMin = {0.0f, 0.0f};
    m_anchorMax = {1.0f, 1.0f};
    m_pivot = {0.5f, 0.5f};
    m_sizeDelta = {0.0f, 0.0f};
    m_anchoredPosition = {0.0f, 0.0f};
    MarkIfChanged(before);
    Apply();
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    const int i = static_cast<int>(axis);
    glm::vec2 parentSize{0.0f};
    if (RectTransform* parent = GetParentRect())
        parentSize = parent->GetRect().Size();
    glm::vec2 delta = m_sizeDelta;
    // GetRect's formula solved for the size delta: a size of 300 in a parent 800 wide with anchors
    // 0 to 1 needs 300 - 800 = -500.
    delta[i] = Sane(size) - parentSize[i] * (m_anchorMax[i] - m_anchorMin[i]);
    SetSizeDelta(delta);
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
    TakeOverMovedPosition();
    const Values before = GetValues();
    const int axis = (edge == Edge::Top || edge == Edge::Bottom) ? 1 : 0;
    const bool end = edge == Edge::Top || edge == Edge::Right;
    const float anchor = end ? 1.0f : 0.0f;
    m_anchorMin[axis] = anchor;
    m_anchorMax[axis] = anchor;
    m_sizeDelta[axis] = Sane(size);
    // The distance from the edge to the pivot. For Top with inset 10, size 40 and pivot 0.5 it is
    // 10 + 40 * 0.5 = 30, and the anchored y becomes -30 because y grows upwards from the anchor.
    const float offset = Sane(inset) + Sane(size) * (end ? 1.0f - m_pivot[axis] : m_pivot[axis]);
    m_anchoredPosition[axis] = end ? -offset : offset;
    MarkIfChanged(before);
    Apply();
}

// Refreshes first, so the corners follow a parent resized since the last write. That can run
// size-change handlers.
std::array<glm::vec3, 4> RectTransform::GetWorldCorners() {
    Refresh();
    const Rect r = GetRect();
    const Transform& t = GetTransform();
    return {
        t.TransformPoint({r.XMin(), r.YMin(), 0.0f}), t.TransformPoint({r.XMin(), r.YMax(), 0.0f}),
        t.TransformPoint({r.XMax(), r.YMax(), 0.0f}), t.TransformPoint({r.XMax(), r.YMin(), 0.0f})};
}

Rect RectTransform::GetScreenRect() {
    const auto corners = GetWorldCorners();
    float minX = std::numeric_limits<float>::max(), minY = minX;
    float maxX = std::numeric_limits<float>::lowest(), maxY = maxX;
    // Under rotation or negative scale any corner can be the extreme one, so all four are
    // compared.
    for (const glm::vec3& c : corners) {
        minX = std::min(minX, c.x);
        minY = std::min(minY, c.y);
        maxX = std::max(maxX, c.x);
        maxY = std::max(maxY, c.y);
    }
    return Rect{minX, minY, maxX - minX, maxY - minY};
}

}  // namespace Platform
