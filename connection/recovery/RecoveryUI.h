#pragma once
// The e-mail recovery screen of the "connection" scene: for a player without
// stored credentials who has an account with a linked address.
//
//   step 1: the address -> "c_send_password_by_email" -> the server mails a code
//   step 2: the code    -> "c_get_user" {"email", "password": code} -> the account
//
// On success the screen only says so and hides half a second later; the
// sign-in (ConnectionManager, listening to GetUserDone) logs in with the
// returned id and password. A reply handler is attached only between its
// request and its reply. Both requests are numbered but never resent, so a
// lost one leaves the step waiting until the player closes it.
//
// The code is the account's password for that request: its field is masked
// and it never reaches the log or the trace.
//
// The connection screen builds it with Create, sets playOptionButtonsGO and
// connectingGO to its own first-start choices and connecting indicator, and
// calls Show from its e-mail button.

#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "platform/core/Component.h"

namespace Platform {
class Button;
class InputField;
class RectTransform;
class Text;
}  // namespace Platform

namespace Korvane {

class RecoveryUI : public Platform::Component {
public:
    using Json = nlohmann::ordered_json;

    static constexpr float K_LETTER_WIDTH = 12.0f;
    static constexpr float K_BACKGROUND_MIN_WIDTH = 570.0f;
    static constexpr float K_WHEEL_DEGREES = 300.0f;
    static constexpr float K_HIDE_DELAY_SECONDS = 0.5f;

    // Builds the screen (hidden) under parent: "RecoveryUI" with the root
    // "Recovery", its steps "EmailRecovery" and "CodeRecovery", and the wheel.
    static Platform::Ref<RecoveryUI> Create(const Platform::Ref<Platform::GameObject>& parent);

    Platform::Ref<Platform::GameObject> m_recovery;
    Platform::Ref<Platform::GameObject> m_emailRecovery;
    Platform::Ref<Platform::GameObject> m_codeRecovery;
    Platform::Ref<Platform::RectTransform> m_emailTitle;
    Platform::Ref<Platform::Text> m_emailTitleText;
    Platform::Ref<Platform::RectTransform> m_codeTitle;
    Platform::Ref<Platform::Text> m_codeTitleText;
    Platform::Ref<Platform::InputField> m_emailInput;
    Platform::Ref<Platform::Button> m_sendEmailButton;
    Platform::Ref<Platform::Text> m_emailInfoText;
    Platform::Ref<Platform::InputField> m_codeInput;
    Platform::Ref<Platform::Button> m_recoverButton;
    Platform::Ref<Platform::Text> m_codeInfoText;
    Platform::Ref<Platform::Transform> m_loadingWheel;
    Platform::Ref<Platform::GameObject> playOptionButtonsGO;
    Platform::Ref<Platform::GameObject> connectingGO;
    std::string m_userEmail;
    float m_letterWidth = K_LETTER_WIDTH;
    float m_backgroundMinWidth = K_BACKGROUND_MIN_WIDTH;

    void Show();
    void Hide();
    void ModifyTitleSize();
    // m_backgroundMinWidth + m_letterWidth per character of text.
    float GetTextLength(std::string_view text) const;
    void ClearEmailInfoText();
    void ClearCodeInfoText();

    void OnSendRecoverEmailButtonPressed();
    void OnCheckRecoveryCodeButtonPressed();
    void OnCloseEmailButtonPressed();
    void OnCloseCodeButtonPressed();

    void OnSendPasswordByEmailDone(const Json& inputDic);
    void OnGetUserDone(const Json& inputDic);

    bool IsWaitingForEmail() const { return m_sendPasswordHandler != 0; }
    bool IsWaitingForUser() const { return m_getUserHandler != 0; }

protected:
    void Awake() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    Platform::Routine ModifyTitleSizeNextFrame();
    Platform::Routine HideLater();
    void SetWheelShown(bool shown);
    void DetachSendPassword();
    void DetachGetUser();

    int m_sendPasswordHandler = 0;
    int m_getUserHandler = 0;
};

}  // namespace Korvane
