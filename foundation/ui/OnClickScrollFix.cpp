/*
 * On a press, a routine compares the finger's travel with the limit each frame while the pointer
 * stays down. Past the limit it moves the button's listeners into _onClickButtonEvents and gives
 * the button and its visual feedback an early release; m_clickCancelled records that listeners are
 * held here. They go back a frame after the release, or at once on disable. Drag events are passed
 * to the parent scroll list independently of this.
 */
#include "foundation/ui/OnClickScrollFix.h"

#include "foundation/ui/OnClickVisualFeedback.h"
#include "platform/core/Application.h"
#include "platform/core/Transform.h"

namespace Korvane {

using namespace Platform;

void OnClickScrollFix::Awake() {
    float dpi = Application::ScreenDpi();
    // The negated test also catches a NaN dpi. At the 480 fallback a pixel is about 0.0053 cm, so
    // the default limit of 1 cm is about 189 pixels.
    if (!(dpi > 0.0f))
        dpi = 480.0f;
    const float cmPerPixel = 2.54f / dpi;
    _sqrScreenCmPerPixel = cmPerPixel * cmPerPixel;
}

void OnClickScrollFix::Start() {
    if (Transform* parent = GetTransform().GetParent())
        _scrollRectParent = parent->GetGameObject().GetComponentInParent<ScrollRect>();
    _button = GetComponent<Button>();
    _onClickVisualFeedback = GetComponent<OnClickVisualFeedback>();
}

void OnClickScrollFix::OnDisable() {
    _isPointerDown = false;
    RestoreListeners();
}

void OnClickScrollFix::OnPointerDown(PointerEventData& eventData) {
    _isPointerDown = true;
    m_watch.Stop();
    m_watch = StartRoutine(WatchMovement(eventData.pointerId, eventData));
}

// eventData is taken by value because the routine outlives the handler call whose reference it
// came from.
Routine OnClickScrollFix::WatchMovement(int pointerId, PointerEventData eventData) {
    glm::vec2 start = eventData.position;
    EventSystem::GetPointerPosition(pointerId, start);
    // The setting is a distance: compare squares with squares.
    const float limit = _maxCmMoved * _maxCmMoved;
    while (_isPointerDown) {
        glm::vec2 now = start;
        EventSystem::GetPointerPosition(pointerId, now);
        const glm::vec2 moved = now - start;
        if ((moved.x * moved.x + moved.y * moved.y) * _sqrScreenCmPerPixel > limit) {
            // A new press can come before the listeners are back; the flag keeps the emptied event
            // from being saved over them.
            if (_button && !m_clickCancelled) {
                // Whatever listeners it has now come back after the release.
                _onClickButtonEvents = _button->onClick;
                _button->onClick = Button::ButtonClickedEvent{};
                m_clickCancelled = true;
                _button->OnPointerUp(eventData);
            }
            if (_onClickVisualFeedback)
                _onClickVisualFeedback->OnPointerUp(eventData);
            co_return;
        }
        co_await NextFrame{};
    }
}

void OnClickScrollFix::OnPointerUp(PointerEventData&) {
    _isPointerDown = false;
    if (!m_clickCancelled)
        return;
    StartRoutine([this]() -> Routine {
        // The button may handle the same release after this handler, so the listeners stay off
        // until the next frame.
        co_await NextFrame{};
        RestoreListeners();
    });
}

void OnClickScrollFix::RestoreListeners() {
    // Both the delayed routine and OnDisable come here; the flag makes the second call do nothing,
    // so an emptied event is not written to the button.
    if (!m_clickCancelled)
        return;
    if (_button)
        _button->onClick = _onClickButtonEvents;
    _onClickButtonEvents = Button::ButtonClickedEvent{};
    m_clickCancelled = false;
}

void OnClickScrollFix::OnBeginDrag(PointerEventData& eventData) {
    if (_scrollRectParent)
        _scrollRectParent->OnBeginDrag(eventData);
}

void OnClickScrollFix::OnDrag(PointerEventData& eventData) {
    if (_scrollRectParent)
        _scrollRectParent->OnDrag(eventData);
}

void OnClickScrollFix::OnEndDrag(PointerEventData& eventData) {
    if (_scrollRectParent)
        _scrollRectParent->OnEndDrag(eventData);
}

void OnClickScrollFix::AppendUIState(std::string& line) const {
    UIState::Field(line, "clickCancelled", m_clickCancelled);
}

}  // namespace Korvane
