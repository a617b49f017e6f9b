#pragma once
// The name-change pop-up (SceneReferences::changeNameUI). The input takes at
// most the server's name length and never a character the server forbids,
// typed or pasted; both limits are read once, when the pop-up is made. A
// name equal to the current one is refused here; any other is asked of the
// server after a confirmation, and the pop-up closes when it agrees.

#include <string>
#include <string_view>

#include "foundation/ui/ServerWait.h"
#include "platform/core/Component.h"
#include "platform/core/Routine.h"

namespace Platform {
class Button;
class InputField;
}  // namespace Platform

namespace Korvane {

class ScreenTypeInfo;

class ChangeNameUI : public Platform::Component {
public:
    // How long the petition waits for the server before the input is given back.
    static constexpr float K_ANSWER_WAIT_SECONDS = 20.0f;

    Platform::Ref<Platform::InputField> m_nameInput;
    Platform::Ref<Platform::GameObject> errorNameTakenMessage;
    Platform::Ref<Platform::GameObject> loading;
    Platform::Ref<Platform::Button> sendButton;
    Platform::Ref<ScreenTypeInfo> screenInfo;

    void Show();
    void CheckInputNotEmpty();
    void SendChangeName();
    void ConfirmSendChangeName();
    void UpdateChangeNameInfo(bool success);
    void Close();

    // text without the forbidden characters, cut to limit code points (0: no limit).
    static std::string CleanName(std::string_view text, std::string_view forbidden, int limit);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnInputChanged();
    void GiveInputBack();

    std::string m_forbidden;
    int m_limit = 0;
    int m_petitionListener = 0;
    bool m_cleaning = false;
    // The petition: overlay and loading until the answer, the server's
    // error, the time-out or the popup's closing.
    ServerWait m_wait{"name change"};
};

}  // namespace Korvane
