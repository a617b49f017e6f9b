// Senders of the timed quests in their slots.

#include <nlohmann/json.hpp>

#include "connection/CoreManager.h"

namespace Korvane {

void CoreManager::C_StartNewQuestOnCharacter(int questDefinitionId, int slot) {
    Json& data = BeginCommand();
    data["quest_definition_id"] = questDefinitionId;
    data["slot"] = slot;
    SendCommandToServer("c_start_new_quest_on_character", data, true);
}

void CoreManager::C_EndQuestOnCharacter(bool hasBeenCompleted) {
    Json& data = BeginCommand();
    data["has_been_completed"] = hasBeenCompleted;
    SendCommandToServer("c_end_quest_on_character", data, true);
}

void CoreManager::C_AddAdViewedOnQuestCharacter() {
    SendCommandToServer("c_add_ad_viewed_on_quest_character", BeginCommand(), true);
}

// The same command asks for every slot without "slot" and for one with it.
void CoreManager::C_GetCurrentServerQuestSlots() {
    SendCommandToServer("c_get_current_server_quests", BeginCommand(), true);
}

void CoreManager::C_GetCurrentServerQuestSlotByIndex(int slot) {
    Json& data = BeginCommand();
    data["slot"] = slot;
    SendCommandToServer("c_get_current_server_quests", data, true);
}

void CoreManager::C_GetActiveCharacterQuest() {
    SendCommandToServer("c_get_active_character_quest", BeginCommand(), true);
}

}  // namespace Korvane
