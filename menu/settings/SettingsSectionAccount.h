#pragma once
// The Account tab: the player's name and id, linking an e-mail (with the
// server's verification mail), logging out after two confirmations and
// deleting the account after three. The e-mail block has two views: the
// current e-mail with a change button, or an input with a save button.

#include <string>
#include <string_view>

#include "foundation/util/EColor.h"
#include "menu/settings/SettingsSection.h"
#include "platform/core/Routine.h"

namespace Platform {
class Button;
class InputField;
class Text;
}  // namespace Platform

namespace Korvane {

class SettingsSectionAccount : public SettingsSection {
public:
    // How long the deletion waits for the server before it gives the screen back.
    static constexpr float K_ANSWER_WAIT_SECONDS = 20.0f;
    static constexpr int K_DELETION_CONFIRMATIONS = 3;

    Platform::Ref<Platform::Text> m_nameText;
    Platform::Ref<Platform::Text> m_idText;
    Platform::Ref<Platform::InputField> m_emailInput;
    Platform::Ref<Platform::Text> m_infoText;
    Platform::Ref<Platform::Text> m_currentEmailText;
    Platform::Ref<Platform::Button> m_saveButton;
    Platform::Ref<Platform::GameObject> m_saveButtonGO;
    Platform::Ref<Platform::GameObject> m_currentEmail;
    Platform::Ref<Platform::GameObject> m_newEmail;

    void CopyIdToClipboard();
    void OnChangeEmailButtonPressed();
    void OnEmailInputValueChanged();
    void OnSendButtonPressed();
    void OnSendVerificationEmailDone(const std::string& responseType);
    void OnSetEmailDone();
    void OnLogoutButtonPressed();
    void TryDeleteAccount();

    // Only a real answer is a sent mail: an absent or empty one, or any
    // error key, is a failure.
    static bool IsVerificationSent(std::string_view responseType);
    // The red line a failed answer shows.
    static std::string FailureText(std::string_view responseType);

    bool IsWaitingForDeletion() const { return static_cast<bool>(m_deletionWait); }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void ResetEmailView();
    void ShowCurrentEmail(bool current);
    void SetInfo(const std::string& text, EColor color);
    void AskDeletion(int step);
    void DeleteAccount();

    int m_setEmailListener = 0;
    int m_verificationListener = 0;
    Platform::RoutineHandle m_deletionWait;
};

}  // namespace Korvane
