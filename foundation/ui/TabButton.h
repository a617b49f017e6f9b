#pragma once
// One tab of a tab bar: its look (selected, unselected, disabled sprites on
// one image) and its button, which is off while the tab is selected (a
// selected tab cannot be pressed again). A selected tab can be drawn over
// its neighbours by moving it last among its siblings.

#include <string>

#include "platform/core/Component.h"

namespace Platform {
class Button;
class Image;
}  // namespace Platform

namespace Korvane {

class TabButton : public Platform::Component {
public:
    std::string selectedSprite;
    std::string unselectedSprite;
    std::string disabledSprite;
    Platform::Ref<Platform::Image> imageToChange;
    bool buttonEnabled = true;
    Platform::Ref<Platform::Button> ownButton;

    // Nothing for a disabled tab; otherwise the look and the button follow
    // selected, and with putOnTopIfSelected the tab moves last (selected) or
    // first (unselected) among its siblings.
    void SetSelectedAndPutOnTop(bool selected, bool putOnTopIfSelected);
    // The look and the button only, whatever buttonEnabled says.
    void SetSelected(bool selected);
    // Stores buttonEnabled and switches the button; an enabled tab then
    // shows unselected, a disabled one the disabled look.
    void SetEnabledAndPutOnTop(bool enabled);
    // Only the button's interactable flag.
    void SetEnabled(bool enabled);

private:
    void ShowSprite(const std::string& sprite);
    void SwitchButton(bool on);
};

}  // namespace Korvane
