#pragma once
// A dialog with a title, a text and two configurable buttons, one per run
// (Instance). It is not on the screen stack: the back key does not close
// it, and the buttons' listeners are expected to call Hide. It pops in as
// the message box does.

#include <string>

#include "foundation/ui/ButtonConfig.h"
#include "foundation/ui/ConfigurableButton.h"
#include "platform/core/Component.h"

namespace Platform {
class Canvas;
class RectTransform;
class Text;
}  // namespace Platform

namespace Korvane {

class TwoOptionsUI : public Platform::Component {
public:
    static TwoOptionsUI* Instance();

    Platform::Ref<Platform::Canvas> canvas;
    Platform::Ref<Platform::RectTransform> containerTransform;
    Platform::Ref<Platform::Text> title;
    Platform::Ref<Platform::Text> text;
    Platform::Ref<ConfigurableButton> leftButton;
    Platform::Ref<ConfigurableButton> rightButton;

    void Show(std::string titleStr, std::string textStr, const ButtonConfig& leftButtonConfig,
              const ButtonConfig& rightButtonConfig);
    void Hide();

protected:
    void Awake() override;
};

}  // namespace Korvane
