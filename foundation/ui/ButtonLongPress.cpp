/*
 * Pointer down starts a timed routine that fires the long press; release, exit or dragging stops
 * it. The held and canClick flags carry what happened during the press to the release, which
 * decides whether it was a click.
 */
#include "foundation/ui/ButtonLongPress.h"

#include <cmath>

#include "foundation/sound/SoundManager.h"

namespace Korvane {

using namespace Platform;

void ButtonLongPress::PlayClick() {
    if (auto* sound = SoundManager::GetInstance())
        sound->PlayFX(K_CLICK_SOUND, false, 1.0f, EVolumeType::GUI);
}

void ButtonLongPress::Paint(const Color& color) {
    if (buttonImage)
        buttonImage->SetColor(color);
}

void ButtonLongPress::SetInteractable(bool value) {
    interactable = value;
    Paint(value ? normalColor : disabledColor);
}

void ButtonLongPress::Cancel() {
    m_schedule.Stop();
    m_schedule = {};
}

void ButtonLongPress::OnPointerDown(PointerEventData&) {
    if (!interactable)
        return;
    Paint(pressedColor);
    held = false;
    canClick = true;
    // Stops a routine left from an earlier press, so one press cannot fire two long presses.
    Cancel();
    const float wait = std::isfinite(requiredHoldTime) ? requiredHoldTime : 0.0f;
    m_schedule = StartRoutine([this, wait]() -> Routine {
        co_await WaitForSeconds(wait);
        OnLongPress();
    });
}

void ButtonLongPress::OnLongPress() {
    PlayClick();
    // Set before the listeners run, so the release that follows is not taken for a click as well.
    held = true;
    onLongPress.Invoke();
}

void ButtonLongPress::OnPointerUp(PointerEventData&) {
    if (!interactable)
        return;
    Cancel();
    Paint(normalColor);
    // With a hold time of 1 s, letting go after 0.4 s clicks; after 1.2 s the long press has
    // already fired and nothing more happens.
    if (!held && canClick) {
        PlayClick();
        onClick.Invoke();
    }
}

void ButtonLongPress::OnPointerExit(PointerEventData&) {
    if (!interactable)
        return;
    // Coming back before release does not restore the click; only a new pointer down does.
    canClick = false;
    Cancel();
    Paint(normalColor);
}

void ButtonLongPress::OnBeginDrag(PointerEventData& eventData) {
    if (scrollRect)
        scrollRect->OnBeginDrag(eventData);
}

void ButtonLongPress::OnDrag(PointerEventData& eventData) {
    // The press is given up at the first movement, not in OnBeginDrag, and the drag is passed on
    // even when the button is not interactable.
    canClick = false;
    Cancel();
    if (scrollRect)
        scrollRect->OnDrag(eventData);
}

void ButtonLongPress::OnEndDrag(PointerEventData& eventData) {
    if (scrollRect)
        scrollRect->OnEndDrag(eventData);
}

void ButtonLongPress::AppendUIState(std::string& line) const {
    UIState::Field(line, "longPressInteractable", interactable);
    UIState::Field(line, "pressing", m_schedule.IsRunning());
    UIState::Field(line, "held", held);
}

}  // namespace Korvane
