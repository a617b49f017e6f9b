#pragma once
// A scrolling list: a content rectangle moved inside a viewport by dragging,
// gliding on with inertia after release and kept inside the viewport
// (clamped, or pulled back elastically). The normalized position is where
// the view sits in the content on each axis: 0 is the left or bottom end,
// 1 the right or top end.
//
//   scroll->SetNormalizedPosition({0, 1});   // the top of a vertical list
//   scroll->GetVelocity();                   // layout units per second

#include <glm/vec2.hpp>

#include "platform/ui/EventSystem.h"
#include "platform/ui/UIEvent.h"
#include "platform/ui/UITypes.h"

namespace Platform {

class RectTransform;

class ScrollRect : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
public:
    enum class MovementType { Unrestricted, Elastic, Clamped };
    using ScrollRectEvent = UIEvent<glm::vec2>;
    ScrollRectEvent onValueChanged;

    RectTransform* GetContent() const { return m_content.Get(); }
    void SetContent(RectTransform* content);
    // The visible window; the scroll view's own rectangle when none is set.
    RectTransform* GetViewport() const;
    void SetViewport(RectTransform* viewport);

    bool GetHorizontal() const { return m_horizontal; }
    void SetHorizontal(bool value) { m_horizontal = value; }
    bool GetVertical() const { return m_vertical; }
    void SetVertical(bool value) { m_vertical = value; }
    MovementType GetMovementType() const { return m_movementType; }
    void SetMovementType(MovementType type) { m_movementType = type; }
    float GetElasticity() const { return m_elasticity; }
    void SetElasticity(float value);
    bool GetInertia() const { return m_inertia; }
    void SetInertia(bool value) { m_inertia = value; }
    // Share of the speed kept after one second.
    float GetDecelerationRate() const { return m_decelerationRate; }
    void SetDecelerationRate(float value);
    float GetScrollSensitivity() const { return m_scrollSensitivity; }
    void SetScrollSensitivity(float value);

    glm::vec2 GetVelocity() const { return m_velocity; }
    void SetVelocity(glm::vec2 velocity);
    void StopMovement() { m_velocity = {0.0f, 0.0f}; }
    bool IsDragging() const { return m_dragging; }

    glm::vec2 GetNormalizedPosition();
    void SetNormalizedPosition(glm::vec2 value);
    float GetHorizontalNormalizedPosition();
    float GetVerticalNormalizedPosition();
    void SetHorizontalNormalizedPosition(float value) { SetNormalizedPositionOnAxis(value, 0); }
    void SetVerticalNormalizedPosition(float value) { SetNormalizedPositionOnAxis(value, 1); }

    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;
    void OnScroll(PointerEventData& eventData) override;

protected:
    void Awake() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    struct Bounds {
        glm::vec2 min{0.0f};
        glm::vec2 max{0.0f};
        glm::vec2 Size() const { return max - min; }
    };
    void UpdateBounds();
    glm::vec2 CalculateOffset(glm::vec2 delta) const;
    void SetContentAnchoredPosition(glm::vec2 position);
    void SetNormalizedPositionOnAxis(float value, int axis);
    float NormalizedOnAxis(int axis);
    bool LocalCursor(glm::vec2 screen, glm::vec2& local) const;
    void NotifyIfChanged();

    Ref<RectTransform> m_content;
    Ref<RectTransform> m_viewport;
    bool m_horizontal = true;
    bool m_vertical = true;
    MovementType m_movementType = MovementType::Elastic;
    float m_elasticity = 0.1f;
    bool m_inertia = true;
    float m_decelerationRate = 0.135f;
    float m_scrollSensitivity = 1.0f;

    glm::vec2 m_velocity{0.0f};
    bool m_dragging = false;
    glm::vec2 m_pointerStartLocal{0.0f};
    glm::vec2 m_contentStartPosition{0.0f};
    Bounds m_viewBounds;
    Bounds m_contentBounds;
    glm::vec2 m_prevPosition{0.0f};
    Bounds m_prevViewBounds;
    Bounds m_prevContentBounds;
    bool m_hasPrev = false;
};

}  // namespace Platform
