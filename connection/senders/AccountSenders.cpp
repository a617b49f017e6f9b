// Senders of the account, the character, the tutorial and the settings.

#include <string>

#include <nlohmann/json.hpp>

#include "connection/CoreManager.h"
#include "foundation/data/CharacterManager.h"
#include "foundation/settings/GameState.h"
#include "foundation/util/Constants.h"
#include "platform/core/Log.h"

namespace Korvane {
namespace {

constexpr const char* K_TAG = "CoreManager";

}  // namespace

void CoreManager::C_CustomizeCharacter(const Json& customization) {
    Json& data = BeginCommand();
    // An array, a string or null fails this test. The command is sent either way, and
    // "customization" is present in both cases.
    if (customization.is_object()) {
        data["customization"] = customization;
    } else {
        // The server reads a map; anything else would be an appearance it cannot apply.
        Platform::Log::Error(K_TAG, "C_CustomizeCharacter: customization is not a map; sent empty");
        data["customization"] = Json::object();
    }
    SendCommandToServer("c_customize_character", data, true);
}

// Adds no fields of its own: what BeginCommand returns is sent unchanged.
void CoreManager::C_CompleteTutorial() {
    SendCommandToServer("c_complete_tutorial", BeginCommand(), true);
}

// The block number goes out as given; its range is not checked here.
void CoreManager::C_SetLastCompletedTutorialBlock(int block) {
    Json& data = BeginCommand();
    data["block"] = block;
    SendCommandToServer("c_set_last_completed_tutorial_block", data, true);
}

// Takes the flags from CharacterManager::Player, so a caller has to change them there before
// calling. All five go out together: changing one also sends the current values of the other four.
void CoreManager::C_SetAnnouncerDisplay() {
    const CharacterData& player = CharacterManager::Player;
    Json& data = BeginCommand();
    data["show_arena_announcer"] = player.ShowArenaAnnouncer;
    data["show_village_announcer"] = player.ShowVillageAnnouncer;
    data["show_talents_announcer"] = player.ShowTalentsAnnouncer;
    data["show_quests_announcer"] = player.ShowQuestsAnnouncer;
    data["show_tower_event_announcer"] = player.ShowTowerEventAnnouncer;
    SendCommandToServer("c_set_announcer_display", data, true);
}

void CoreManager::C_SetEmail(std::string_view email) {
    Json& data = BeginCommand();
    // An empty address leaves the "email" key out instead of sending an empty string.
    if (!email.empty())
        data["email"] = std::string(email);
    SendCommandToServer("c_set_email", data, true);
}

void CoreManager::C_SendVerificationEmail(std::string_view email) {
    Json& data = BeginCommand();
    // The key is left out for an empty address, just as in C_SetEmail.
    if (!email.empty())
        data["email"] = std::string(email);
    SendCommandToServer("c_send_verification_email", data, true);
}

void CoreManager::C_SetClass(EClass charClass) {
    Json& data = BeginCommand();
    // The class travels as its number, so renumbering EClass would change what the server
    // receives.
    data["class"] = static_cast<int>(charClass);
    SendCommandToServer("c_set_class", data, true);
}

void CoreManager::C_ClassResetPetition() {
    SendCommandToServer("c_class_reset_petition", BeginCommand(), true);
}

// Sends the language held in GameState, so the new choice must be stored there before this call.
// It goes out as a number, like the class.
void CoreManager::C_SetLanguage() {
    Json& data = BeginCommand();
    data["language"] = static_cast<int>(GameState::GetLanguage());
    SendCommandToServer("c_set_language", data, true);
}

void CoreManager::C_ChangeNamePetition(std::string_view nameVisible) {
    Json& data = BeginCommand();
    // Unlike the address, an empty name is still sent as an empty string.
    data["name_visible"] = std::string(nameVisible);
    SendCommandToServer("c_change_name_petition", data, true);
}

// All three options are sent on each call, so the caller also passes those that did not change.
// They are plain bools side by side, and the compiler will not notice two of them swapped.
void CoreManager::C_UpdateUserOptions(bool chatNotifications, bool arenaNotifications,
                                      bool showChat) {
    Json& data = BeginCommand();
    data["chat_notifications"] = chatNotifications;
    data["arena_notifications"] = arenaNotifications;
    data["show_chat"] = showChat;
    SendCommandToServer("c_update_user_options", data, true);
}

void CoreManager::C_UserRateApp() {
    Json& data = BeginCommand();
    // The value is fixed, so this command can set the mark but not take it back.
    data["has_user_rated_app"] = true;
    SendCommandToServer("c_user_rate_app", data, true);
}

// Sends the command straight away; any confirmation by the player has to come before the call.
void CoreManager::C_DeleteAccount() {
    SendCommandToServer("c_delete_account", BeginCommand(), true);
}

void CoreManager::C_GetSupportOptions() {
    SendCommandToServer("c_get_support_options", BeginCommand(), true);
}

void CoreManager::C_SendSupportFeedback(std::string_view feedbackType,
                                        std::string_view freeFeedback) {
    // The caller supplies only the two texts, and empty ones are sent as well. Version and
    // platform come from constants.
    Json& data = BeginCommand();
    data["game_version"] = Constants::GAME_VERSION;
    data["platform"] = std::string(Constants::K_PLATFORM_ANDROID);
    data["feedback_type"] = std::string(feedbackType);
    data["free_feedback"] = std::string(freeFeedback);
    SendCommandToServer("c_send_support_feedback", data, true);
}

}  // namespace Korvane
