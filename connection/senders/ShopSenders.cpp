// Senders of the shop, purchases, membership and rewarded videos.

#include <string>

#include <nlohmann/json.hpp>

#include "connection/CoreManager.h"
#include "platform/core/Log.h"

namespace Korvane {

// Shop screens ask for their contents with the info requests and act on them with the buy and
// claim commands, which name the chosen entry by its id. Prices are not sent with a purchase. Each
// method sends a single command and returns without a result, so nothing here tells the caller
// that a purchase succeeded.
void CoreManager::C_GetShopChestsInfo() {
    SendCommandToServer("c_get_shop_chests_info", BeginCommand(), true);
}

void CoreManager::C_GetShopConsumablesInfo(std::string_view currenciesTagToAskServer) {
    Json& data = BeginCommand();
    data["currencies_tag"] = std::string(currenciesTagToAskServer);
    SendCommandToServer("c_get_shop_consumables_info", data, true);
}

// Chests are bought by a text instance id, while consumables use a numeric id and member chests an
// excel id; the three are not interchangeable.
void CoreManager::C_BuyChest(std::string_view chestInstanceId) {
    Json& data = BeginCommand();
    data["chest_instance_id"] = std::string(chestInstanceId);
    SendCommandToServer("c_buy_chest", data, true);
}

void CoreManager::C_BuyConsumableItem(int consumableId) {
    Json& data = BeginCommand();
    data["consumable_id"] = consumableId;
    SendCommandToServer("c_buy_consumable_item", data, true);
}

// The receipt is forwarded as the text it came in, neither parsed nor checked here, together with
// the store it belongs to.
void CoreManager::C_BuyInAppPurchase(std::string_view receipt, std::string_view store) {
    Json& data = BeginCommand();
    data["receipt"] = std::string(receipt);
    data["store"] = std::string(store);
    SendCommandToServer("c_buy_in_app_purchase", data, true);
}

void CoreManager::C_GetXsollaInfo() {
    SendCommandToServer("c_get_xsolla_info", BeginCommand(), true);
}

void CoreManager::C_CancelXsollaSubscription() {
    SendCommandToServer("c_cancel_xsolla_subscription", BeginCommand(), true);
}

void CoreManager::C_GetMemberChestInfo() {
    SendCommandToServer("c_get_member_chest_info", BeginCommand(), true);
}

void CoreManager::C_ClaimMemberChest(int chestExcelId) {
    Json& data = BeginCommand();
    data["chest_excel_id"] = chestExcelId;
    SendCommandToServer("c_claim_member_chest", data, true);
}

// All the rewards go out in one command as a JSON array; an empty list is sent as an empty array.
void CoreManager::C_CampaignRewardVideoSuccess(const std::vector<std::string>& rewardIdList) {
    Json& data = BeginCommand();
    data["reward_id_list"] = rewardIdList;
    SendCommandToServer("c_campaign_reward_video_success", data, true);
}

void CoreManager::C_CollectCampaignNodeGiftItem(int nodeExcelId) {
    Json& data = BeginCommand();
    data["node_excel_id"] = nodeExcelId;
    SendCommandToServer("c_collect_campaign_node_gift_item", data, true);
}

}  // namespace Korvane
