// Currencies, regenerating stocks, purchases and shop: the currency
// catalogue, amounts, the Energy and Mana stocks with their timers, arena
// rage, the purchase path and web payments, and the shop's lists.

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "connection/CoreManager.h"
#include "connection/IPurchases.h"
#include "connection/handlers/HandlerServices.h"
#include "connection/handlers/SubcommandReader.h"
#include "connection/notifications/LocalNotifications.h"
#include "foundation/data/CharacterManager.h"
#include "foundation/data/CurrenciesDatabase.h"
#include "foundation/data/GlobalInfo.h"
#include "foundation/data/RealTimeClock.h"
#include "foundation/settings/GameState.h"
#include "foundation/util/Constants.h"
#include "platform/core/Log.h"
#include "platform/core/Loose.h"

namespace Korvane {

void CoreManager::r_UpdateCurrencies(const Json& inputDic) {
    if (const Json* list = SubcommandReader(inputDic).List("currencies"))
        CurrenciesDatabase::AddCurrencies(*list);
}

// The currency is read only once the amount parsed.
void CoreManager::r_UpdateCurrency(const Json& inputDic) {
    const SubcommandReader in(inputDic);
    const std::optional<int> quantity = in.OptionalInt("quantity");
    if (!quantity)
        return;
    int currencyId = 0;
    if (!in.Int("currency_id", currencyId))
        return;
    const Currency currency = static_cast<Currency>(currencyId);
    CharacterManager::Player.SetCurrencyQuantity(currency, *quantity);
    HandlerServices::RaiseCurrencyUpdated(currency);
}

// The overlay waits for this reply, so it is hidden whatever the message
// holds; a currency that does not parse is 0.
void CoreManager::r_CurrencyUnpacked(const Json& inputDic) {
    const Json* value = SubcommandReader(inputDic).Value("currency_id");
    const Currency currency = static_cast<Currency>(value ? Platform::Loose::AsInt(*value, 0) : 0);
    HandlerServices::ShowWaitingOverlay(false);
    OnCurrencyUnpacked.Invoke(currency);
}

// The record keeps a base amount and the moment the stock is full on the
// real-time clock, and regenerates from those. Each message replaces or
// cancels the stock's "full" notice.
void CoreManager::r_UpdateEnergyData(const Json& inputDic) {
    const SubcommandReader in(inputDic);
    float secondsToFull = 0;
    float energy = 0;
    int maxEnergy = 0;
    int secondsPerUnit = 0;
    bool instant = false;
    if (!in.Float("seconds_to_full_energy", secondsToFull) || !in.Float("energy", energy) ||
        !in.Int("max_energy", maxEnergy) ||
        !in.Int("seconds_to_recover_one_energy_unit", secondsPerUnit) ||
        !in.Bool("instant_client_update", instant))
        return;
    CharacterData& player = CharacterManager::Player;
    player.SetEnergy(HandlerMath::FloorToInt(energy));
    player.TimeWhenEnergyIsFull = secondsToFull + RealTimeClock::Now();
    player.MaxEnergy = maxEnergy;
    player.SecondsToRecoverOneEnergyUnit = secondsPerUnit;
    // The record is current either way; the server says whether the
    // screens should show the change now.
    if (instant)
        HandlerServices::RaiseCurrencyUpdated(Currency::Energy);
    // No reminder while the tutorial runs, full or not.
    HandlerServices::ScheduleFullStockNotice(
        secondsToFull > 0 && !GlobalInfo::GetInstance().IsTutorialInProcess, "#full_pve_energy",
        secondsToFull, &LocalNotifications::fullPveEnergyId, Constants::EnergyChannelId);
}

void CoreManager::r_UpdateManaData(const Json& inputDic) {
    const SubcommandReader in(inputDic);
    float mana = 0;
    float secondsToFull = 0;
    int maxMana = 0;
    int secondsPerUnit = 0;
    if (!in.Float("mana", mana) || !in.Float("seconds_to_full_mana", secondsToFull) ||
        !in.Int("max_mana", maxMana) || !in.Int("seconds_to_recover_one_mana_unit", secondsPerUnit))
        return;
    CharacterData& player = CharacterManager::Player;
    player.SetMana(HandlerMath::FloorToInt(mana));
    player.TimeWhenManaIsFull = secondsToFull + RealTimeClock::Now();
    player.MaxMana = maxMana;
    player.SecondsToRecoverOneManaUnit = secondsPerUnit;
    HandlerServices::RaiseCurrencyUpdated(Currency::Mana);
    HandlerServices::ScheduleFullStockNotice(secondsToFull > 0, "#full_pvp_energy", secondsToFull,
                                             &LocalNotifications::fullPvpEnergytId,
                                             Constants::EnergyChannelId);
}

void CoreManager::r_UpdateCharacterLootChips(const Json& inputDic) {
    if (const std::optional<int> chips = SubcommandReader(inputDic).OptionalInt("loot_chips"))
        CharacterManager::Player.LootChips = *chips;
}

// Rage ends that many seconds from now on the local wall clock.
void CoreManager::r_UpdateRageTime(const Json& inputDic) {
    const std::optional<int> seconds =
        SubcommandReader(inputDic).OptionalInt("seconds_to_end_rage_time");
    if (!seconds)
        return;
    CharacterManager::Player.RageEndTime = HandlerMath::WallClockIn(*seconds);
    PlayerRageTimeUpdated.Invoke(CharacterManager::Player.RageEndTime);
}

void CoreManager::r_UpdateCampaignRewardVideoSuccess(const Json& inputDic) {
    const SubcommandReader in(inputDic);
    int quantity = 0;
    if (in.Has("reward_video_quantity") && !in.Int("reward_video_quantity", quantity))
        return;
    CharacterData& player = CharacterManager::Player;
    player.SetGold(HandlerMath::SaturatingAdd(player.Gold(), quantity));
    OnCampaignRewardVideoReceived.Invoke();
}

// The receipt is a purchase proof: it never reaches a log.
void CoreManager::r_ReceiptProcessedInServer(const Json& inputDic) {
    std::string receipt;
    if (!SubcommandReader(inputDic).Text("receipt", receipt))
        return;
    if (IPurchases* purchases = IPurchases::GetInstance()) {
        purchases->ReceiptProcessedInServer(receipt);
        return;
    }
    // No manager (a scene without the shop's): the receipt is forgotten all
    // the same, so it is not sent again.
    if (!GameState::RemovePurchaseReceiptNotValidatedByServerYet(receipt))
        Platform::Log::Warning("CoreManager", "a processed receipt could not be forgotten");
    HandlerServices::ShowWaitingOverlay(false);
}

void CoreManager::r_UpdateStoreToUse(const Json& inputDic) {
    std::string store;
    if (!SubcommandReader(inputDic).Text("store", store))
        return;
    GlobalInfo::GetInstance().StoreToUse = store;
    OnStoreToUseUpdated.Invoke();
}

// The web-payment token lives in memory only.
void CoreManager::r_UpdateXsollaInfo(const Json& inputDic) {
    const SubcommandReader in(inputDic);
    std::string token;
    std::string paymentUrl;
    bool active = false;
    bool boughtAny = false;
    if (!in.Text("user_jwt", token) || !in.Text("subscription_payment_url", paymentUrl) ||
        !in.Bool("subscription_active", active) ||
        !in.Bool("has_bought_any_subscription", boughtAny))
        return;
    GlobalInfo& info = GlobalInfo::GetInstance();
    info.WebPaymentUserToken = std::move(token);
    info.WebSubscriptionPaymentUrl = std::move(paymentUrl);
    CharacterManager::Player.WebSubscriptionActive = active;
    CharacterManager::Player.HasBoughtAnySubscription = boughtAny;
    OnXsollaInfoReceived.Invoke();
}

void CoreManager::r_UpdateShopChestsInfo(const Json& inputDic) {
    if (const Json* info = SubcommandReader(inputDic).Value("shop_chests_info"))
        ShopChestsInfoReceived.Invoke(*info, std::string());
}

void CoreManager::r_UpdateShopConsumablesInfo(const Json& inputDic) {
    const SubcommandReader in(inputDic);
    const Json* info = in.Value("shop_consumables_info");
    std::string tag;
    if (!info || !in.Text("tag", tag))
        return;
    ShopConsumablesInfoReceived.Invoke(*info, tag);
}

void CoreManager::r_UpdateMemberChestInfo(const Json& inputDic) {
    OnMemberChestInfoUpdated.Invoke(inputDic);
}

void CoreManager::r_UpdateVideoAdsEnabled(const Json& inputDic) {
    if (const std::optional<bool> enabled =
            SubcommandReader(inputDic).OptionalBool("video_ads_enabled"))
        GlobalInfo::GetInstance().VideoAdsEnabled = *enabled;
}

void CoreManager::r_UpdateQuestAdsData(const Json& inputDic) {
    const SubcommandReader in(inputDic);
    int timeRatio = 0;
    int adsPerTimeRatio = 0;
    int timeSavedPerAd = 0;
    if (!in.Int("time_ratio", timeRatio) || !in.Int("ads_per_time_ratio", adsPerTimeRatio) ||
        !in.Int("time_saved_per_ad", timeSavedPerAd))
        return;
    GlobalInfo& info = GlobalInfo::GetInstance();
    info.QuestAdsTimeRatio = timeRatio;
    info.QuestAdsPerTimeRatio = adsPerTimeRatio;
    info.TimeSavedPerQuestAd = timeSavedPerAd;
}

}  // namespace Korvane
