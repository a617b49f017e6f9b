#pragma once
// The view of one message box: title, text and one button with a blue and a
// red look. It is a pop-up of the screen stack; when it is disabled (the
// stack closed it, or its scene ends) its whole instance is destroyed.

#include "foundation/ui/ScreenTypeInfo.h"
#include "platform/core/Component.h"

namespace Platform {
class Button;
class Image;
class Text;
}  // namespace Platform

namespace Korvane {

class MessageBoxUI : public Platform::Component {
public:
    Platform::Ref<Platform::Text> m_title;
    Platform::Ref<Platform::Text> m_text;
    Platform::Ref<Platform::Text> m_buttonText;
    Platform::Ref<Platform::Button> m_button;
    Platform::Ref<Platform::Image> m_blueButton;
    Platform::Ref<Platform::Image> m_redButton;
    float m_delay = 0.0f;
    Platform::Ref<ScreenTypeInfo> screenInfo;

    // Asks the stack to close its top screen.
    void Close();

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace Korvane
