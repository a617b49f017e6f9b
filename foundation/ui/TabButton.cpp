/*
 * Drives a tab's sprite and button together through two separate flags: selecting and
 * SetEnabledAndPutOnTop switch the button component itself, while SetEnabled changes only its
 * interactable flag, so neither undoes the other.
 */
#include "foundation/ui/TabButton.h"

#include "platform/core/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

namespace Korvane {

void TabButton::ShowSprite(const std::string& sprite) {
    if (auto* image = imageToChange.Get())
        image->SetSprite(sprite);
}

void TabButton::SwitchButton(bool on) {
    if (auto* button = ownButton.Get())
        button->SetEnabled(on);
}

void TabButton::SetSelectedAndPutOnTop(bool selected, bool putOnTopIfSelected) {
    if (!buttonEnabled)
        return;
    ShowSprite(selected ? selectedSprite : unselectedSprite);
    SwitchButton(!selected);
    if (!putOnTopIfSelected || !IsAlive())
        return;
    Platform::Transform& t = GetTransform();
    if (!t.GetParent())
        return;
    if (selected)
        t.SetAsLastSibling();
    else
        t.SetAsFirstSibling();
}

void TabButton::SetSelected(bool selected) {
    ShowSprite(selected ? selectedSprite : unselectedSprite);
    SwitchButton(!selected);
}

void TabButton::SetEnabledAndPutOnTop(bool enabled) {
    // Stored before the call below, which returns at once for a disabled tab; that call also moves
    // the tab first among its siblings, behind its neighbours.
    buttonEnabled = enabled;
    SwitchButton(enabled);
    if (enabled)
        SetSelectedAndPutOnTop(false, true);
    else
        ShowSprite(disabledSprite);
}

void TabButton::SetEnabled(bool enabled) {
    if (auto* button = ownButton.Get())
        button->SetInteractable(enabled);
}

}  // namespace Korvane
