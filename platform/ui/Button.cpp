#include "platform/ui/Button.h"

namespace Platform {

void Button::OnPointerClick(PointerEventData&) {
    if (!IsActiveAndEnabled() || !IsInteractable())
        return;
    // A copy: a listener may replace the button's event (or destroy the button).
    const ButtonClickedEvent event = onClick;
    event.Invoke();
}

}  // namespace Platform
