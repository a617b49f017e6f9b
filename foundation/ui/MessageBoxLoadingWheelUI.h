#pragma once
// A message box with a turning wheel (SceneReferences::messageBoxLoadingWheel),
// for scene-set buttons: Show sets the texts and opens it as a pop-up; the
// wheel turns at 400 degrees per second while it is open.

#include <string>

#include "foundation/ui/ScreenTypeInfo.h"
#include "platform/core/Component.h"

namespace Platform {
class Canvas;
class Text;
}  // namespace Platform

namespace Korvane {

class MessageBoxLoadingWheelUI : public Platform::Component {
public:
    static constexpr float K_DEGREES_PER_SECOND = 400.0f;

    Platform::Ref<Platform::GameObject> loadingWheel;
    Platform::Ref<Platform::Text> m_title;
    Platform::Ref<Platform::Text> m_text;
    Platform::Ref<Platform::Canvas> canvas;
    Platform::Ref<ScreenTypeInfo> screenInfo;

    void Show(std::string title, std::string text);
    void Close();

protected:
    void OnEnable() override;
    void Update() override;
};

}  // namespace Korvane
