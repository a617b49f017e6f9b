#pragma once
// The connection screen's question when the server found an account for
// this device's game-service id: "enter with <character>?".
//
//   dialog->Show(title, question, [] { /* log in */ }, [] { /* offer the choices */ });
//
// A pop-up on the screen stack. Whenever its object is deactivated (Yes,
// No, the stack or the back key closing it) the No action runs, so a
// question put away without an answer counts as declined. Yes and No first
// close the dialog and then run their own action, so after Yes its action
// has the last word.

#include <functional>
#include <string>

#include "foundation/ui/ScreenTypeInfo.h"
#include "platform/core/Component.h"

namespace Platform {
class Text;
}

namespace Korvane {

class ConnectionAccountFoundUI : public Platform::Component {
public:
    // Builds the dialog (hidden) under parent: "ConnectionAccountFound" with
    // "Panel/Title", "Panel/Question", "Panel/YesButton" and "Panel/NoButton".
    static Platform::Ref<ConnectionAccountFoundUI> Create(
        const Platform::Ref<Platform::GameObject>& parent);

    Platform::Ref<Platform::Text> titleText;
    Platform::Ref<Platform::Text> questionText;
    std::function<void()> onYes;
    std::function<void()> onNo;
    Platform::Ref<ScreenTypeInfo> screenInfo;

    void Show(std::string title, std::string question, std::function<void()> yes,
              std::function<void()> no);
    // Closes the top screen (this dialog while it is shown).
    void Hide();
    void OnYesPressed();
    void OnNoPressed();

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace Korvane
