#pragma once
// Lets a button inside a scroll list be dragged: drags go on to the list,
// and once the finger has moved more than _maxCmMoved centimetres from
// where it pressed, the button loses its click listeners until a frame
// after the release, so the release does not click. The next press clicks
// normally.

#include <string>

#include <glm/vec2.hpp>

#include "platform/core/Component.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/UIState.h"

namespace Korvane {

class OnClickVisualFeedback;

class OnClickScrollFix : public Platform::Component,
                         public Platform::IPointerDownHandler,
                         public Platform::IPointerUpHandler,
                         public Platform::IBeginDragHandler,
                         public Platform::IDragHandler,
                         public Platform::IEndDragHandler,
                         public Platform::IUIStateReporter {
public:
    float _maxCmMoved = 1.0f;

    void OnPointerDown(Platform::PointerEventData& eventData) override;
    void OnPointerUp(Platform::PointerEventData& eventData) override;
    void OnBeginDrag(Platform::PointerEventData& eventData) override;
    void OnDrag(Platform::PointerEventData& eventData) override;
    void OnEndDrag(Platform::PointerEventData& eventData) override;
    void AppendUIState(std::string& line) const override;

    bool IsClickCancelled() const { return m_clickCancelled; }

protected:
    void Awake() override;
    void Start() override;
    // A list hidden before the frame after the release still gets its listeners back.
    void OnDisable() override;

private:
    Platform::Routine WatchMovement(int pointerId, Platform::PointerEventData eventData);
    void RestoreListeners();

    Platform::Ref<Platform::ScrollRect> _scrollRectParent;
    Platform::Ref<Platform::Button> _button;
    Platform::Button::ButtonClickedEvent _onClickButtonEvents;
    Platform::Ref<OnClickVisualFeedback> _onClickVisualFeedback;
    float _sqrScreenCmPerPixel = 0.0f;
    bool _isPointerDown = false;
    bool m_clickCancelled = false;
    Platform::RoutineHandle m_watch;
};

}  // namespace Korvane
