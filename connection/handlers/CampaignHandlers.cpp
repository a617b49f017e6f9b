// Campaign and quests: the campaign catalogue and the player's progress
// through it, node gifts, quest slots and the active quest.

#include <string>

#include <nlohmann/json.hpp>

#include "connection/CoreManager.h"
#include "connection/handlers/SubcommandReader.h"
#include "progression/data/CampaignDatabase.h"

namespace Korvane {

// A refused catalogue leaves the previous one in place, unchanged: nothing to
// announce.
void CoreManager::r_UpdateCampaignDatabase(const Json& inputDic) {
    if (!CampaignDatabase::GetInstance().SetData(inputDic))
        return;
    OnCampaignDatabaseUpdatedEvent.Invoke();
}

void CoreManager::r_UpdateCharacterCampaignProgression(const Json& inputDic) {
    CampaignDatabase::GetInstance().SetupCampaignProgression(inputDic);
}

void CoreManager::r_UpdateCampaignNodeGiftCollected(const Json&) {
    OnCampaignNodeGiftCollected.Invoke();
}

void CoreManager::r_UpdateQuestSlots(const Json& inputDic) {
    if (const Json* slots = SubcommandReader(inputDic).Value("current_slots"))
        OnQuestSlotsUpdated.Invoke(*slots, std::string());
}

void CoreManager::r_UpdateActiveCharacterQuest(const Json& inputDic) {
    if (const Json* quest = SubcommandReader(inputDic).Value("current_character_quest"))
        OnUpdateActiveCharacterQuest.Invoke(*quest);
}

void CoreManager::r_TriggerQuestEnded(const Json& inputDic) {
    OnQuestEnded.Invoke(inputDic);
}

}  // namespace Korvane
