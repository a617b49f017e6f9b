// Forge and treasure crypt: the forge's data and outputs, its cool-down, the
// rim colours of forged items, and the treasure crypt card game.

#include <map>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "connection/CoreManager.h"
#include "connection/handlers/ITreasureCrypt.h"
#include "connection/handlers/SubcommandReader.h"
#include "foundation/settings/GameState.h"
#include "items/data/ForgeShadersData.h"
#include "platform/core/Log.h"
#include "platform/core/Loose.h"
#include "platform/ui/HtmlColor.h"

namespace Korvane {
namespace {
constexpr const char* K_TAG = "CoreManager";
}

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

// The forge's presentation paints forged items from this table. It is
// emptied first, even when nothing valid follows; a value that is not a list
// counts as an empty one, an element whose id or colour does not parse is
// skipped, and an id that comes twice keeps its first colour.
void CoreManager::r_UpdateShadersData(const Json& inputDic) {
    std::map<int, Platform::Color>& rimColors = ForgeShadersData::rimColors;
    rimColors.clear();
    const Json* list = SubcommandReader(inputDic).OptionalValue("shaders_data");
    if (!list || !list->is_array()) {
        if (list)
            Platform::Log::Warning(K_TAG, "s_update_shaders_data: \"shaders_data\" is not a list");
        return;
    }
    size_t skipped = 0;
    for (const Json& element : *list) {
        const Json* value = element.is_object() ? Platform::Loose::Find(element, "value") : nullptr;
        const Json* color = element.is_object() ? Platform::Loose::Find(element, "color") : nullptr;
        std::optional<int> effectId;
        if (value && (value->is_string() || value->is_number()))
            effectId = Platform::Loose::ParseInt(Platform::Loose::ToText(*value));
        const std::optional<Platform::Color> rgba =
            color && color->is_string()
                ? Platform::HtmlColor::TryParse(color->get_ref<const std::string&>())
                : std::nullopt;
        if (!effectId || !rgba) {
            ++skipped;
            continue;
        }
        rimColors.emplace(*effectId, *rgba);
    }
    if (skipped > 0)
        Platform::Log::Warning(K_TAG, "s_update_shaders_data: " + std::to_string(skipped) +
                                          " element(s) without a usable id or colour skipped");
    Platform::Log::Debug(K_TAG, "forge rim colours: " + std::to_string(rimColors.size()));
}

// Only a scene with the crypt screen can show it.
void CoreManager::r_UpdateShowTreasureCrypt(const Json& inputDic) {
    const Json* info = SubcommandReader(inputDic).Value("treasure_crypt_info");
    if (!info)
        return;
    if (ITreasureCrypt* crypt = ITreasureCrypt::GetInstance())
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
