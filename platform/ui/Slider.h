#pragma once
// A value between a minimum and a maximum, set by code or by dragging along
// the slider's rectangle; the fill and the handle follow the value and
// onValueChanged reports each change.

#include "platform/ui/Selectable.h"
#include "platform/ui/UIEvent.h"

namespace Platform {

class RectTransform;

class Slider : public Selectable, public IDragHandler, public IInitializePotentialDragHandler {
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };
    using SliderEvent = UIEvent<float>;
    SliderEvent onValueChanged;

    float GetMinValue() const { return m_minValue; }
    float GetMaxValue() const { return m_maxValue; }
    // Non-finite bounds are refused; the value is clamped into the new range.
    void SetMinValue(float value);
    void SetMaxValue(float value);
    bool GetWholeNumbers() const { return m_wholeNumbers; }
    void SetWholeNumbers(bool value);
    Direction GetDirection() const { return m_direction; }
    void SetDirection(Direction direction);

    float GetValue() const { return m_value; }
    // Clamped (and rounded for whole numbers); a non-finite value is refused.
    void SetValue(float value) { Set(value, true); }
    void SetValueWithoutNotify(float value) { Set(value, false); }
    float GetNormalizedValue() const;
    void SetNormalizedValue(float value);

    RectTransform* GetFillRect() const { return m_fillRect.Get(); }
    void SetFillRect(RectTransform* rect);
    RectTransform* GetHandleRect() const { return m_handleRect.Get(); }
    void SetHandleRect(RectTransform* rect);

    void OnPointerDown(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnInitializePotentialDrag(PointerEventData& eventData) override;

private:
    void Set(float value, bool notify);
    float ClampValue(float value) const;
    void UpdateVisuals();
    void SetFromPointer(const PointerEventData& eventData);

    float m_minValue = 0.0f;
    float m_maxValue = 1.0f;
    bool m_wholeNumbers = false;
    float m_value = 0.0f;
    Direction m_direction = Direction::LeftToRight;
    Ref<RectTransform> m_fillRect;
    Ref<RectTransform> m_handleRect;
};

}  // namespace Platform
