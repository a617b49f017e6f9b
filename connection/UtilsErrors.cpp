// The server error path of Utils: the one-button error box for "s_send_error"
// and for errors raised by the client itself, the error codes and messages
// that make the stored credentials worthless, and the restart through the
// "connection" scene.
//
// An error box never blocks the protocol: nothing here touches the command
// stream, so commands keep flowing while the box is up.

#include <array>
#include <string>

#include <nlohmann/json.hpp>

#include "connection/ConnectionManager.h"
#include "connection/CoreManager.h"
#include "foundation/localization/LocalizationManager.h"
#include "foundation/localization/ServerErrorText.h"
#include "foundation/settings/GameState.h"
#include "foundation/ui/MessageBox.h"
#include "foundation/ui/MessageBoxUI.h"
#include "foundation/ui/WaitingUI.h"
#include "foundation/util/Utils.h"
#include "platform/core/Log.h"
#include "platform/core/Loose.h"

namespace Korvane {
namespace {

constexpr const char* K_TAG = "Utils";
constexpr std::string_view K_GENERIC_ERROR = "#ERR_GENERIC";
// The code after which the server will not take the stored credentials again.
constexpr std::string_view K_FORGET_CREDENTIALS_CODE = "21";

// Internal failures of the server: the player can do nothing about them, so
// they all read as the generic error.
constexpr std::array<std::string_view, 8> K_GENERIC_ERRORS{
    "#ERR_USER_SAVE",           "#ERR_CHARACTER_SAVE", "#ERR_ITEM_NOT_FOUND",
    "#ERR_CREATING_CHARACTER",  "#ERR_CREATING_USER",  "#ERR_ENEMY_NOT_FOUND",
    "#ERR_CHARACTER_NOT_FOUND", "#ERR_NEGATIVE_GOLD"};

// Messages that mean the stored account is gone or no longer ours. They are
// compared without the "#" of the keys above, exactly as the server writes
// them, so a folded "#ERR_CHARACTER_NOT_FOUND" keeps the credentials.
constexpr std::array<std::string_view, 4> K_FORGET_CREDENTIALS_MESSAGES{
    "ERR_CHARACTER_NOT_FOUND", "ERR_USER_NOT_FOUND", "ERR_WRONG_PASSWORD",
    "ERR_CHARACTER_NOT_FOUND_FOR_USER"};

template <size_t N>
bool Contains(const std::array<std::string_view, N>& list, std::string_view value) {
    for (std::string_view entry : list) {
        if (entry == value)
            return true;
    }
    return false;
}

void HideWaitingOverlay() {
    if (WaitingUI* waiting = WaitingUI::GetInstance())
        waiting->ShowWaitingUI(false);
}

void ForgetCredentials() {
    GameState::DeleteUserId();
    GameState::DeleteUserPassword();
    if (!GameState::SaveState())
        Platform::Log::Error(K_TAG, "the settings could not be saved after forgetting the account");
}

void ShowErrorBox(const std::string& folded, bool reboot, EColor color) {
    using Localization::LocalizationManager;
    MessageBox::ButtonAction action;
    std::any param;
    if (reboot) {
        action = [](const std::any& p) { Utils::LoadConnectionScene(p); };
        param = folded;
    }
    Utils::m_box = MessageBox::ShowMessageBox(LocalizationManager::GetLocalizedValue("#ERROR"),
                                              ServerErrorText(folded),
                                              LocalizationManager::GetLocalizedValue("#OK"), color,
                                              std::move(action), std::move(param), 0.0f);
    Platform::Log::Info(K_TAG, "Showing Error message box. : " + folded);
}

}  // namespace

Platform::Ref<MessageBoxUI> Utils::m_box;

std::string Utils::ParseError(std::string_view errorString) {
    if (Contains(K_GENERIC_ERRORS, errorString))
        return std::string(K_GENERIC_ERROR);
    return std::string(errorString);
}

void Utils::HandleError(std::optional<std::string_view> errorCode) {
    if (!errorCode || *errorCode != K_FORGET_CREDENTIALS_CODE)
        return;
    Platform::Log::Info(K_TAG, "error code 21: the stored account is forgotten");
    ForgetCredentials();
}

void Utils::Error(const nlohmann::ordered_json& inputDic) {
    HideWaitingOverlay();

    std::string message;
    if (const auto* value = Platform::Loose::Find(inputDic, "message");
        value && !value->is_null() && !value->is_structured()) {
        message = Platform::Loose::ToText(*value);
    }
    if (message.empty()) {
        Platform::Log::Warning(K_TAG, "server error without a message: shown as the generic one");
        message = std::string(K_GENERIC_ERROR);
    }

    std::optional<std::string> errorCode;
    if (const auto* value = Platform::Loose::Find(inputDic, "error_code"))
        errorCode = Platform::Loose::ToText(*value);

    // Only a readable "true" restarts: a value we cannot read must not throw
    // the player out of a session that may be fine.
    bool mustReboot = false;
    if (const auto* value = Platform::Loose::Find(inputDic, "must_reboot")) {
        if (auto parsed = Platform::Loose::ParseBool(Platform::Loose::ToText(*value)))
            mustReboot = *parsed;
        else
            Platform::Log::Warning(K_TAG, "unreadable \"must_reboot\": no restart");
    }

    const std::string folded = ParseError(message);
    // Before the box: the credentials must be gone whatever the player does next.
    HandleError(errorCode ? std::optional<std::string_view>(*errorCode) : std::nullopt);
    ShowErrorBox(folded, mustReboot, mustReboot ? EColor::BLUE : EColor::WHITE);
}

void Utils::Error(std::string_view error, bool reboot) {
    HideWaitingOverlay();
    ShowErrorBox(ParseError(error), reboot, EColor::BLUE);
}

void Utils::LoadConnectionScene(const std::any& param) {
    if (!param.has_value())
        return;
    std::string text;
    if (const auto* s = std::any_cast<std::string>(&param))
        text = *s;
    else if (const auto* v = std::any_cast<std::string_view>(&param))
        text = std::string(*v);
    else if (const auto* c = std::any_cast<const char*>(&param); c && *c)
        text = *c;

    if (Contains(K_FORGET_CREDENTIALS_MESSAGES, text)) {
        Platform::Log::Info(K_TAG, "\"" + text + "\": the stored account is forgotten");
        ForgetCredentials();
    }

    ConnectionManager* manager = ConnectionManager::GetInstance();
    CoreManager* core = manager ? manager->GetCoreManager() : nullptr;
    if (!core) {
        Platform::Log::Error(K_TAG, "no connection to restart");
        return;
    }
    core->ReconnectUserToGame();
}

}  // namespace Korvane
