#pragma once
// The yes/no question every subsystem asks through (one per scene, reached
// as SceneReferences::yesNoBox). Show sets the texts and the two actions and
// opens it as a pop-up; Yes and No close it first and then run their action,
// Yes also tells the tutorial. Showing it while open only takes the new
// texts and actions: it keeps its one place on the stack.
//
// NewMessageBoxUI is the same box with one action (SceneReferences::newMessageBox).

#include <functional>
#include <string>

#include "foundation/ui/ScreenTypeInfo.h"
#include "platform/core/Component.h"

namespace Platform {
class Text;
}

namespace Korvane {

class YesNoBoxUI : public Platform::Component {
public:
    Platform::Ref<Platform::Text> titleText;
    Platform::Ref<Platform::Text> questionText;
    std::function<void()> onYes;
    std::function<void()> onNo;
    Platform::Ref<ScreenTypeInfo> screenInfo;

    void Show(std::string title, std::string question, std::function<void()> yes,
              std::function<void()> no);
    void Hide();
    void OnYesPressed();
    void OnNoPressed();

protected:
    void OnEnable() override;
};

class NewMessageBoxUI : public Platform::Component {
public:
    Platform::Ref<Platform::Text> titleText;
    Platform::Ref<Platform::Text> questionText;
    std::function<void()> onYes;
    Platform::Ref<ScreenTypeInfo> screenInfo;

    void Show(std::string title, std::string question, std::function<void()> yes);
    void Hide();
    void OnYesPressed();

protected:
    void OnEnable() override;
};

}  // namespace Korvane
