// Forge and treasure crypt: the forge's data and outputs, its cool-down, the
// rim colours of forged items, and the treasure crypt card game.

#include <string>

#include <nlohmann/json.hpp>

#include "connection/CoreManager.h"
#include "connection/handlers/SubcommandReader.h"
#include "foundation/settings/GameState.h"
#include "foundation/ui/SceneReferences.h"
#include "items/data/TreasureCryptUI.h"
#include "platform/core/Log.h"

namespace Korvane {

void CoreManager::r_UpdateForgeData(const Json& inputDic) {
    if (const Json* response = SubcommandReader(inputDic).Value("response"))
        OnForgeDataReceived.Invoke(*response, std::string());
}

void CoreManager::r_SendForgeItemStats(const Json& inputDic) {
    OnForgeItemStatsReceived.Invoke(inputDic);
}

void CoreManager::r_TriggerForgeItemCreationOutput(const Json& inputDic) {
    OnForgeItemCreationOutput.Invoke(inputDic);
}

void CoreManager::r_UpdateForgeButtonState(const Json& inputDic) {
    int seconds = 0;
    if (!SubcommandReader(inputDic).Int("seconds_to_enable", seconds))
        return;
    GameState::SetSecondsUntilForgeAvailable(seconds);
}

// The forge's presentation paints forged items from this table; a value that
// is not a list counts as an empty one.
void CoreManager::r_UpdateShadersData(const Json& inputDic) {
    const Json* list = SubcommandReader(inputDic).OptionalValue("shaders_data");
    const size_t count = list && list->is_array() ? list->size() : 0;
    Platform::Log::Debug("CoreManager", "forge rim colours: " + std::to_string(count));
}

// Only a scene with the shared screens can show the crypt.
void CoreManager::r_UpdateShowTreasureCrypt(const Json& inputDic) {
    const Json* info = SubcommandReader(inputDic).Value("treasure_crypt_info");
    if (!info)
        return;
    SceneReferences* references = SceneReferences::Instance();
    if (TreasureCryptUI* crypt = references ? references->treasureCryptUI.Get() : nullptr)
        crypt->Show(*info);
}

void CoreManager::r_UpdateBuySingleTreasureCryptCard(const Json& inputDic) {
    if (const Json* list = SubcommandReader(inputDic).List("consumables_and_quantity"))
        OnBuySingleTreasureCryptCardReceived.Invoke(*list);
}

void CoreManager::r_UpdateBuyAllTreasureCryptCards(const Json& inputDic) {
    if (const Json* list = SubcommandReader(inputDic).List("consumables_and_quantity"))
        OnBuyAllTreasureCryptCardsReceived.Invoke(*list);
}

}  // namespace Korvane
