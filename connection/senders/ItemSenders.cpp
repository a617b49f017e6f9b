// Senders of the inventory and the item card: equipment changes, improve,
// melt, multi-melt, fuse and clone, and unpacking a currency pack.

#include <string>

#include <nlohmann/json.hpp>

#include "connection/CoreManager.h"
#include "platform/core/Log.h"

namespace Korvane {
namespace {

// Item actions go to the server as an item id plus a command name, and most of them share
// SendItemCommand. Improving, melting and fusing each have an info request beside the command that
// acts, with the same payload, so only the name separates a question from a change. Equipment
// changes are the one case that can be refused before sending.
constexpr const char* K_TAG = "CoreManager";

}  // namespace

void CoreManager::C_ChangeEquippedItems(const std::vector<std::string>& ids,
                                        const std::vector<int>& slots) {
    Platform::Log::Info(K_TAG, "C_ChangeEquippedItems: " + std::to_string(ids.size()) + " slots");
    // Tested before BeginCommand, so a refused call starts no command. For example, 3 ids with 2
    // slots is logged and dropped, while two empty lists match and are sent as empty arrays.
    if (ids.size() != slots.size()) {
        // The server pairs them by position: a short list would equip items in
        // the wrong slots.
        Platform::Log::Error(K_TAG, "C_ChangeEquippedItems: " + std::to_string(ids.size()) +
                                        " ids for " + std::to_string(slots.size()) +
                                        " slots; not sent");
        return;
    }
    Json& data = BeginCommand();
    // Position i of "ids" belongs to position i of "slots"; reorder both lists together or not at
    // all.
    data["ids"] = ids;
    data["slots"] = slots;
    SendCommandToServer("c_change_equipped_items", data, true);
}

namespace {

// A free function, so it takes the CoreManager to work on; callers pass *this. It suits only
// commands whose whole payload is one "item_id".
void SendItemCommand(CoreManager& core, std::string_view command, std::string_view itemId) {
    CoreManager::Json& data = core.BeginCommand();
    data["item_id"] = std::string(itemId);
    core.SendCommandToServer(command, data, true);
}

}  // namespace

void CoreManager::C_GetEnhanceInfo(std::string_view itemId) {
    SendItemCommand(*this, "c_get_enhance_info", itemId);
}

void CoreManager::C_ImproveItemToNextLevel(std::string_view itemId) {
    SendItemCommand(*this, "c_improve_item_to_next_level", itemId);
}

void CoreManager::C_ImproveItemToMaxLevel(std::string_view itemId) {
    SendItemCommand(*this, "c_improve_item_to_max_level", itemId);
}

void CoreManager::C_GetMeltingInfo(std::string_view itemId) {
    SendItemCommand(*this, "c_get_melting_info", itemId);
}

void CoreManager::C_MeltItem(std::string_view itemId) {
    SendItemCommand(*this, "c_melt_item", itemId);
}

// Uses "item_ids" with a list, unlike the single "item_id" of C_GetMeltingInfo, so SendItemCommand
// does not fit here.
void CoreManager::C_GetMultiMeltingInfo(const std::vector<std::string>& itemIds) {
    Json& data = BeginCommand();
    data["item_ids"] = itemIds;
    SendCommandToServer("c_get_multi_melting_info", data, true);
}

// Takes the same list as C_GetMultiMeltingInfo; pass the same ids to melt what was asked about.
void CoreManager::C_MultiMeltItems(const std::vector<std::string>& itemIds) {
    Json& data = BeginCommand();
    data["item_ids"] = itemIds;
    SendCommandToServer("c_multi_melt_items", data, true);
}

void CoreManager::C_GetFusionInfo(std::string_view itemId) {
    SendItemCommand(*this, "c_get_fusion_info", itemId);
}

void CoreManager::C_FuseItem(std::string_view itemId) {
    SendItemCommand(*this, "c_fuse_item", itemId);
}

void CoreManager::C_CloneItem(std::string_view itemId) {
    SendItemCommand(*this, "c_clone_item", itemId);
}

void CoreManager::C_UnpackCurrencyPack(int currency) {
    Json& data = BeginCommand();
    data["currency"] = currency;
    SendCommandToServer("c_unpack_currency_pack", data, true);
}

}  // namespace Korvane
