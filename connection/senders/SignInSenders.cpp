// Senders of the sign-in road: login, registration, recovery by platform id
// or e-mail code, the start-up data requests and the device registration.
// "c_login", "c_register" and "c_recover" carry no seq; the two e-mail
// recovery requests are numbered but never buffered; the rest are buffered.

#include <string>

#include <nlohmann/json.hpp>

#include "connection/CoreManager.h"
#include "foundation/localization/Localization.h"
#include "foundation/localization/LocalizationManager.h"
#include "foundation/settings/GameState.h"
#include "foundation/util/Constants.h"
#include "platform/core/Application.h"
#include "platform/core/Log.h"

namespace Korvane {
namespace {

// The chosen language, or the device's mapped to one with texts when the
// player never chose.
int LoginLanguage() {
    using Localization::LocalizationManager;
    // A saved choice wins over the device's language, so changing the device's setting does not
    // affect a player who has chosen. Both paths yield the enum's number, which makes the order of
    // the language enum part of the protocol.
    if (GameState::IsLanguageSet())
        return static_cast<int>(GameState::GetLanguage());
    return static_cast<int>(
        LocalizationManager::ParseStringToLanguage(Localization::Localization::SystemLanguage()));
}

// Shared by C_Register and C_Recover. An id that is empty is still sent, as an empty string, so
// the three keys are present each time. The Google key is "google_id" here but "googleplay_id" in
// C_Login; they belong to different commands, so do not merge them.
void PutPlatformIds(CoreManager::Json& data, std::string_view facebookId,
                    std::string_view gameCenterId, std::string_view googlePlayId) {
    data["facebook_id"] = std::string(facebookId);
    data["gamecenter_id"] = std::string(gameCenterId);
    data["google_id"] = std::string(googlePlayId);
}

}  // namespace

// Only the id and password come from the caller; the e-mail and platform ids are read from
// GameState, so anything that changes them must run before this call to be included.
void CoreManager::C_Login(std::string_view userIdToLogin, std::string_view password) {
    // Kept in the member before sending, so userId names the account being tried even before any
    // answer arrives.
    userId = std::string(userIdToLogin);
    Json& data = BeginCommand();
    data["id"] = std::string(userIdToLogin);
    data["password"] = std::string(password);
    data["email"] = GameState::GetUserEmail();
    data["facebook_id"] = GameState::GetFacebookId();
    data["gamecenter_id"] = GameState::GetGameCenterId();
    data["googleplay_id"] = GameState::GetGooglePlayId();
    data["game_version"] = Constants::GAME_VERSION;
    data["platform"] = std::string(Constants::K_PLATFORM_ANDROID);
    data["is_google_play"] = Constants::IS_GOOGLE_PLAY;
    data["language"] = LoginLanguage();
    // Read but not cleared here, so a repeated login sends the same flag until other code changes
    // it.
    data["reset"] = m_reset;
    // The false is what leaves the command without a seq; the numbered senders pass true.
    SendCommandToServer("c_login", data, false);
}

void CoreManager::C_Register(std::string_view facebookId, std::string_view gameCenterId,
                             std::string_view googlePlayId) {
    Json& data = BeginCommand();
    PutPlatformIds(data, facebookId, gameCenterId, googlePlayId);
    data["platform"] = std::string(Constants::K_PLATFORM_ANDROID);
    SendCommandToServer("c_register", data, false);
}

// Same ids as C_Register but no "platform" field.
void CoreManager::C_Recover(std::string_view facebookId, std::string_view gameCenterId,
                            std::string_view googlePlayId) {
    Json& data = BeginCommand();
    PutPlatformIds(data, facebookId, gameCenterId, googlePlayId);
    SendCommandToServer("c_recover", data, false);
}

void CoreManager::C_SendPasswordByEmail(std::string_view email) {
    Json& data = BeginCommand();
    data["email"] = std::string(email);
    // Passes true just as the buffered commands do, so this argument alone does not decide what is
    // buffered.
    SendCommandToServer("c_send_password_by_email", data, true);
}

void CoreManager::C_GetUser(std::string_view email, std::string_view password) {
    Json& data = BeginCommand();
    data["email"] = std::string(email);
    data["password"] = std::string(password);
    SendCommandToServer("c_get_user", data, true);
}

void CoreManager::C_GetInitialData() {
    SendCommandToServer("c_get_initial_data", BeginCommand(), true);
}

void CoreManager::C_GetMyCharacter() {
    SendCommandToServer("c_get_my_character", BeginCommand(), true);
}

// The device id and model are read at the time of the call; only the push key comes from the
// caller.
void CoreManager::C_SendDeviceInfo(std::string_view pushKey) {
    Json& data = BeginCommand();
    data["device_unique_id"] = Platform::Application::DeviceUniqueIdentifier();
    data["device_model"] = Platform::Application::DeviceModel();
    data["push_key"] = std::string(pushKey);
    data["platform"] = std::string(Constants::K_PLATFORM_ANDROID);
    SendCommandToServer("c_send_device_info", data, true);
}

void CoreManager::C_DeleteDeviceInfo() {
    Json& data = BeginCommand();
    // Read from the same source as in C_SendDeviceInfo, so that both commands name the same
    // device.
    data["device_unique_id"] = Platform::Application::DeviceUniqueIdentifier();
    SendCommandToServer("c_delete_device_info", data, true);
}

}  // namespace Korvane
