/*
 * Holds a value in a range and mirrors it in the anchors of the fill and the handle. Each change
 * of the value ends in Set, which clamps, stores, redraws and then notifies. Pointer input is
 * first turned into a 0 to 1 share of the slider's screen rectangle and takes the same path
 * through SetNormalizedValue.
 */
#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/ui/RectTransform.h"

namespace Platform {

void Slider::SetMinValue(float value) {
    if (!std::isfinite(value))
        return;
    m_minValue = value;
    Set(m_value, true);
    UpdateVisuals();
}

void Slider::SetMaxValue(float value) {
    if (!std::isfinite(value))
        return;
    m_maxValue = value;
    Set(m_value, true);
    // Needed even when Set returned early: value 5 stays 5 when the maximum goes from 10 to 20,
    // but its share of the range drops from 0.5 to 0.25.
    UpdateVisuals();
}

void Slider::SetWholeNumbers(bool value) {
    m_wholeNumbers = value;
    // Switching on rounds the current value at once and reports it if it moved; switching off
    // leaves it as it is.
    Set(m_value, true);
}

void Slider::SetDirection(Direction direction) {
    m_direction = direction;
    UpdateVisuals();
}

float Slider::ClampValue(float value) const {
    // The bounds may be given in reverse, and std::clamp needs the lower one first.
    const float lo = std::min(m_minValue, m_maxValue);
    const float hi = std::max(m_minValue, m_maxValue);
    float v = std::clamp(value, lo, hi);
    if (m_wholeNumbers)
        v = std::round(v);
    return v;
}

void Slider::Set(float value, bool notify) {
    if (!std::isfinite(value)) {
        Log::Warning("Slider", "refused a non-finite value");
        return;
    }
    const float v = ClampValue(value);
    // An unchanged value raises no event, so a listener that sets the same value again does not
    // loop.
    if (v == m_value)
        return;
    m_value = v;
    UpdateVisuals();
    if (notify) {
        // Invoked on a copy, so a listener may change onValueChanged during the call. The value
        // and visuals are already updated by then.
        const SliderEvent event = onValueChanged;
        event.Invoke(m_value);
    }
}

float Slider::GetNormalizedValue() const {
    // An empty range would divide by zero. A reversed one works: 7 between 10 and 0 gives -3 / -10
    // = 0.3.
    if (m_maxValue == m_minValue)
        return 0.0f;
    return std::clamp((m_value - m_minValue) / (m_maxValue - m_minValue), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float value) {
    if (!std::isfinite(value))
        return;
    SetValue(m_minValue + (m_maxValue - m_minValue) * std::clamp(value, 0.0f, 1.0f));
}

void Slider::SetFillRect(RectTransform* rect) {
    m_fillRect = Ref<RectTransform>(rect);
    UpdateVisuals();
}

void Slider::SetHandleRect(RectTransform* rect) {
    m_handleRect = Ref<RectTransform>(rect);
    UpdateVisuals();
}

// Moves anchors on the slider's axis only. At 0.3 the fill spans 0 to 0.3 and the handle sits at
// 0.3; in a reversed direction they become 0.7 to 1 and 0.7.
void Slider::UpdateVisuals() {
    const int axis =
        (m_direction == Direction::LeftToRight || m_direction == Direction::RightToLeft) ? 0 : 1;
    const bool reverse =
        m_direction == Direction::RightToLeft || m_direction == Direction::TopToBottom;
    const float n = GetNormalizedValue();
    if (RectTransform* fill = m_fillRect.Get()) {
        glm::vec2 min = fill->GetAnchorMin();
        glm::vec2 max = fill->GetAnchorMax();
        min[axis] = reverse ? 1.0f - n : 0.0f;
        max[axis] = reverse ? 1.0f : n;
        fill->SetAnchors(min, max);
    }
    if (RectTransform* handle = m_handleRect.Get()) {
        glm::vec2 min = handle->GetAnchorMin();
        glm::vec2 max = handle->GetAnchorMax();
        min[axis] = max[axis] = reverse ? 1.0f - n : n;
        handle->SetAnchors(min, max);
    }
}

void Slider::SetFromPointer(const PointerEventData& eventData) {
    RectTransform* rect = GetComponent<RectTransform>().Get();
    if (!rect)
        return;
    const Rect screen = rect->GetScreenRect();
    const int axis =
        (m_direction == Direction::LeftToRight || m_direction == Direction::RightToLeft) ? 0 : 1;
    const float length = axis == 0 ? screen.width : screen.height;
    if (!(length > 0.0f))
        return;
    // With the rectangle starting at 100 and 200 long, a pointer at 150 gives 0.25, or 0.75 when
    // reversed. A pointer beyond the ends is clamped by SetNormalizedValue.
    float n = (eventData.position[axis] - screen.Min()[axis]) / length;
    if (m_direction == Direction::RightToLeft || m_direction == Direction::TopToBottom)
        n = 1.0f - n;
    SetNormalizedValue(n);
}

void Slider::OnPointerDown(PointerEventData& eventData) {
    // The base records the press and its look first; the value then jumps to the pointer without
    // waiting for a drag.
    Selectable::OnPointerDown(eventData);
    if (IsActiveAndEnabled() && IsInteractable())
        SetFromPointer(eventData);
}

void Slider::OnDrag(PointerEventData& eventData) {
    if (IsActiveAndEnabled() && IsInteractable())
        SetFromPointer(eventData);
}

void Slider::OnInitializePotentialDrag(PointerEventData&) {}

}  // namespace Platform
