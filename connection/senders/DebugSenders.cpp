// Developer commands: the debug panel's cheats and two test commands that no
// screen calls. They ask the server for free gems and items, so a release
// build compiles none of them.

#ifdef KORVANE_DEBUG

#include <string>

#include <nlohmann/json.hpp>

#include "connection/CoreManager.h"

namespace Korvane {

void CoreManager::C_AddGems() {
    SendCommandToServer("debug_add_gems", BeginCommand(), true);
}

void CoreManager::C_AddAllItemsToInventory() {
    SendCommandToServer("debug_add_all_items_to_inventory", BeginCommand(), true);
}

void CoreManager::C_LearnAllTalents() {
    SendCommandToServer("debug_learn_all_talents", BeginCommand(), true);
}

void CoreManager::C_CompleteCampaignProgression() {
    SendCommandToServer("debug_set_campaign_as_completed", BeginCommand(), true);
}

void CoreManager::c_test_treasure() {
    SendCommandToServer("c_test_treasure", BeginCommand(), true);
}

void CoreManager::TESTPrivateMessage(std::string_view fromCharacterId, std::string_view message) {
    Json& data = BeginCommand();
    data["from_character_id"] = std::string(fromCharacterId);
    data["message"] = std::string(message);
    SendCommandToServer("c_chat_test_message", data, true);
}

}  // namespace Korvane

#endif  // KORVANE_DEBUG
