#pragma once
// A button with two actions: a tap invokes onClick, holding it for
// requiredHoldTime invokes onLongPress (and no click on release). A press
// that leaves the button or turns into a drag invokes neither; the drag goes
// on to the list the button sits in, so the list still scrolls.
//
//   auto press = item->AddComponent<ButtonLongPress>();
//   press->buttonImage = background;
//   press->onClick.AddListener([this] { Select(); });
//   press->onLongPress.AddListener([this] { ShowDetails(); });

#include <string>

#include "platform/core/Component.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/UIEvent.h"
#include "platform/ui/UIState.h"

namespace Korvane {

class ButtonLongPress : public Platform::Component,
                        public Platform::IPointerDownHandler,
                        public Platform::IPointerUpHandler,
                        public Platform::IPointerExitHandler,
                        public Platform::IPointerClickHandler,
                        public Platform::IBeginDragHandler,
                        public Platform::IDragHandler,
                        public Platform::IEndDragHandler,
                        public Platform::IUIStateReporter {
public:
    static constexpr const char* K_CLICK_SOUND = "UI_BUTTON_CLICK";

    float requiredHoldTime = 1.0f;
    Platform::UIEvent<> onClick;
    Platform::UIEvent<> onLongPress;
    bool interactable = true;
    Platform::Ref<Platform::Image> buttonImage;
    Platform::Color normalColor{1.0f, 1.0f, 1.0f, 1.0f};
    Platform::Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    Platform::Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    Platform::Ref<Platform::ScrollRect> scrollRect;
    bool held = false;
    bool canClick = true;

    void SetInteractable(bool value);
    bool IsPressPending() const { return m_schedule.IsRunning(); }

    void OnPointerDown(Platform::PointerEventData& eventData) override;
    void OnPointerUp(Platform::PointerEventData& eventData) override;
    void OnPointerExit(Platform::PointerEventData& eventData) override;
    // The action is decided on release; this only makes the widget a tap
    // target for the event system and the UI tree tools.
    void OnPointerClick(Platform::PointerEventData&) override {}
    void OnBeginDrag(Platform::PointerEventData& eventData) override;
    void OnDrag(Platform::PointerEventData& eventData) override;
    void OnEndDrag(Platform::PointerEventData& eventData) override;
    void AppendUIState(std::string& line) const override;

private:
    void OnLongPress();
    void Cancel();
    void Paint(const Platform::Color& color);
    static void PlayClick();

    Platform::RoutineHandle m_schedule;
};

}  // namespace Korvane
