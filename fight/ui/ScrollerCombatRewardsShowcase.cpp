/*
 * Turns a fight's rewards message into hidden tiles, credits gold, gems and medals to the local
 * player data, and adds to the auto-battle summaries while a chain runs. SetRewardsData does all
 * of this at once; ShowRewards later activates the tiles and refreshes the currency bar, with the
 * obtained flags carrying over which currencies changed. m_rewards and m_rewardItemIds are
 * parallel lists, so every tile added to one needs an entry in the other. SetRewardsData appends,
 * so DestroyRewards has to run between fights or old tiles appear again.
 */
#include "fight/ui/ScrollerCombatRewardsShowcase.h"

#include <limits>

#include <nlohmann/json.hpp>

#include "combat/CombatController.h"
#include "combat/FightCharacter.h"
#include "fight/ui/RewardValues.h"
#include "foundation/data/CharacterManager.h"
#include "foundation/data/GlobalInfo.h"
#include "foundation/settings/GameState.h"
#include "foundation/ui/AdjustWidthOfHorizontalLayout.h"
#include "foundation/ui/CurrenciesUI.h"
#include "foundation/ui/SceneReferences.h"
#include "items/InventoryItemButton.h"
#include "items/StackableItemButton.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Loose.h"
#include "platform/core/Trace.h"
#include "platform/ui/Prefabs.h"
#include "platform/ui/ScrollRect.h"

namespace Korvane {
namespace {

constexpr const char* K_TAG = "ScrollerCombatRewardsShowcase";

// Saturating sums: a record or a summary never wraps around.
int Add(int a, int b) {
    // One operand is widened before the addition, since an int overflow would be undefined:
    // 2147483647 + 1 is computed as 2147483648 and then capped at 2147483647.
    const long long sum = static_cast<long long>(a) + b;
    if (sum > std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    if (sum < std::numeric_limits<int>::min())
        return std::numeric_limits<int>::min();
    return static_cast<int>(sum);
}

void Credit(Currency currency, int quantity) {
    CharacterData& player = CharacterManager::Player;
    player.SetCurrencyQuantity(currency, Add(player.GetCurrencyQuantity(currency), quantity));
}

}  // namespace

// Tiles appear in the order of the blocks below: gold, video reward, gems, energy packs, item,
// medals. Crediting does not depend on a tile being made, so a missing template costs the player
// only the display.
void ScrollerCombatRewardsShowcase::SetRewardsData(const Json& rewardsMessage) {
    const Json* rewards = RewardValues::RewardsOf(rewardsMessage);
    if (!rewards) {
        Platform::Log::Warning(K_TAG, "no rewards map; nothing to show");
        return;
    }
    const bool chain = GameState::GetIsAutoCombatSequence();

    if (const auto gold = RewardValues::Int(*rewards, "gold_reward")) {
        if (*gold > 0) {
            CreateStackableItem(Currency::Gold, *gold, false, false, {});
            Credit(Currency::Gold, *gold);
            obtainedGold = true;
        }
        // Outside the test for a positive amount, so any gold value that is present reaches the
        // summary, while a tile and a credit need more than 0.
        if (chain)
            GameState::SetAutoCombatSequenceGoldSummary(
                Add(GameState::GetAutoCombatSequenceGoldSummary(), *gold));
    }

    const GlobalInfo& info = GlobalInfo::GetInstance();
    const Json* video = Platform::Loose::Find(*rewards, "video_reward");
    // The video reward is a nested map, and it is skipped entirely during the tutorial or with
    // video ads turned off, chain summaries included.
    if (video && video->is_object() && !info.IsTutorialInProcess && info.VideoAdsEnabled) {
        const std::string id = RewardValues::Text(*video, "_id").value_or("-1");
        const int quantity = RewardValues::Int(*video, "reward_quantity").value_or(0);
        // The comparison is exact and case-sensitive; a missing field or any other text means the
        // reward is not free.
        const bool isFree = RewardValues::Text(*video, "is_free").value_or("") == "True";
        const std::vector<std::string> ids{id};
        // In a chain only members get the tile here, and the free credit goes with it; other
        // players' ids and quantities are still collected below.
        if (!chain || CharacterManager::Player.IsUserMember()) {
            // A free reward shows the small icon and is credited at once; otherwise the tile shows
            // the video button and nothing is credited here.
            CreateStackableItem(Currency::Gold, quantity, isFree, !isFree, ids);
            if (isFree) {
                Credit(Currency::Gold, quantity);
                obtainedGold = true;
            }
        }
        if (chain) {
            auto list = GameState::GetAutoCombatSequenceRewardVideoIdSummary();
            list.push_back(id);
            GameState::SetAutoCombatSequenceRewardVideoIdSummary(list);
            GameState::SetAutoCombatSequenceRewardVideoQuantitySummary(
                Add(GameState::GetAutoCombatSequenceRewardVideoQuantitySummary(), quantity));
        }
    }

    if (const auto gems = RewardValues::Int(*rewards, "gems_reward")) {
        if (*gems > 0) {
            CreateStackableItem(Currency::Gems, *gems, false, false, {});
            Credit(Currency::Gems, *gems);
            obtainedGems = true;
        }
        if (chain)
            GameState::SetAutoCombatSequenceGemsSummary(
                Add(GameState::GetAutoCombatSequenceGemsSummary(), *gems));
    }

    // Pairs each message key with its currency and its own summary getter and setter, so one loop
    // serves the three packs; another pack needs only another row.
    struct Pack {
        const char* key;
        Currency currency;
        int (*get)();
        void (*set)(int);
    };
    static constexpr Pack kPacks[] = {
        {"energy_item_0_reward", Currency::EnergyPack1,
         &GameState::GetAutoCombatSequenceEnergyItem0Summary,
         &GameState::SetAutoCombatSequenceEnergyItem0Summary},
        {"energy_item_1_reward", Currency::EnergyPack2,
         &GameState::GetAutoCombatSequenceEnergyItem1Summary,
         &GameState::SetAutoCombatSequenceEnergyItem1Summary},
        {"energy_item_2_reward", Currency::EnergyPack3,
         &GameState::GetAutoCombatSequenceEnergyItem2Summary,
         &GameState::SetAutoCombatSequenceEnergyItem2Summary},
    };
    // Packs get a tile and a chain summary but no Credit call, unlike gold, gems and medals.
    for (const Pack& pack : kPacks) {
        const auto quantity = RewardValues::Int(*rewards, pack.key);
        if (!quantity)
            continue;
        if (*quantity > 0)
            CreateStackableItem(pack.currency, *quantity, false, false, {});
        if (chain)
            pack.set(Add(pack.get(), *quantity));
    }

    if (const auto item = RewardValues::Text(*rewards, "item_id_reward")) {
        // The id goes into the chain's list whether or not a tile could be made for it.
        CreateEquippableItem(*item);
        if (chain) {
            auto list = GameState::GetAutoCombatSequenceEquippableItemSummary();
            list.push_back(*item);
            GameState::SetAutoCombatSequenceEquippableItemSummary(list);
        }
    }

    // Medals have no chain summary here, so the test for a positive amount can guard the whole
    // block.
    if (const auto medals = RewardValues::Int(*rewards, "medals_reward"); medals && *medals > 0) {
        CreateStackableItem(Currency::Medals, *medals, false, false, {});
        Credit(Currency::Medals, *medals);
        obtainedMedals = true;
    }
}

// These names go into the trace written by ShowRewards, so renaming one changes the trace output.
std::string ScrollerCombatRewardsShowcase::TileName(Currency currency) {
    switch (currency) {
        case Currency::Gold:
            return "Gold";
        case Currency::Gems:
            return "Gems";
        case Currency::Medals:
            return "Medals";
        case Currency::EnergyPack1:
            return "EnergyPack1";
        case Currency::EnergyPack2:
            return "EnergyPack2";
        case Currency::EnergyPack3:
            return "EnergyPack3";
        default:
            return "Currency" + std::to_string(static_cast<int>(currency));
    }
}

void ScrollerCombatRewardsShowcase::CreateStackableItem(Currency currency, int quantity,
                                                        bool showSmallIcon, bool showVideoReward,
                                                        const std::vector<std::string>& ids) {
    Platform::GameObject* container = m_container.Get();
    // Leaving before anything is appended keeps the two lists the same length.
    if (m_stackableTileTemplate.empty() || !Platform::Prefabs::Has(m_stackableTileTemplate)) {
        Platform::Log::Warning(K_TAG, "no consumable tile template; a reward is not shown");
        return;
    }
    // Without a container the tile hangs under this component's own object.
    Platform::Ref<Platform::GameObject> tile = Platform::Prefabs::Instantiate(
        m_stackableTileTemplate, container ? &container->GetTransform() : &GetTransform());
    if (!tile)
        return;
    tile->GetTransform().SetLocalScale({1, 1, 1});
    if (auto values = tile->GetComponent<StackableItemButton>())
        values->SetValues(currency, quantity, false, showVideoReward, ids, showSmallIcon);
    // Tiles stay inactive until ShowRewards, so a reward can be prepared before the screen is
    // ready to present it.
    tile->SetActive(false);
    m_rewards.push_back(tile);
    // An empty id holds the place of a currency tile. After gold and then item "a", the ids are ""
    // and "a", so index 1 finds the item in both lists.
    m_rewardItemIds.emplace_back();
}

void ScrollerCombatRewardsShowcase::CreateEquippableItem(const std::string& mongoId) {
    Platform::GameObject* container = m_container.Get();
    if (m_itemTileTemplate.empty() || !Platform::Prefabs::Has(m_itemTileTemplate)) {
        Platform::Log::Warning(K_TAG, "no item tile template; a reward is not shown");
        return;
    }
    Platform::Ref<Platform::GameObject> tile = Platform::Prefabs::Instantiate(
        m_itemTileTemplate, container ? &container->GetTransform() : &GetTransform());
    if (!tile)
        return;
    tile->GetTransform().SetLocalScale({1, 1, 1});
    if (auto item = tile->GetComponent<InventoryItemButton>()) {
        // Without a running combat controller the tile is initialized with a null fighter.
        const CombatController* combat = CombatController::GetInstance();
        item->Initialize(combat ? combat->m_player.Get() : nullptr, mongoId, m_scrollRect);
    }
    tile->SetActive(false);
    m_rewards.push_back(tile);
    m_rewardItemIds.push_back(mongoId);
}

void ScrollerCombatRewardsShowcase::ShowRewards() {
    Json shown = Json::array();
    for (size_t i = 0; i < m_rewards.size(); ++i) {
        Platform::GameObject* object = m_rewards[i].Get();
        // A tile that no longer exists is skipped but keeps its index, so the ids of later tiles
        // still match.
        if (!object)
            continue;
        object->SetActive(true);
        // The component found decides how the tile is traced; one with neither button is still
        // activated but leaves no entry.
        if (auto values = object->GetComponent<StackableItemButton>())
            shown.push_back(
                {{"tile", TileName(values->Currency)}, {"quantity", values->currencyQuantity}});
        else if (auto item = object->GetComponent<InventoryItemButton>())
            shown.push_back({{"tile", "Item"},
                             {"item_id", i < m_rewardItemIds.size() ? m_rewardItemIds[i] : ""},
                             {"owned", item->m_inventoryItem != nullptr}});
    }
    // Runs after the loop, when the tiles have been activated, so the width is worked out for the
    // row as shown.
    if (AdjustWidthOfHorizontalLayout* width = adjustWidthOfHorizontalLayout.Get())
        width->UpdateRectWidth();
    SceneReferences* references = SceneReferences::Instance();
    CurrenciesUI* bar = references ? references->currenciesUI.Get() : nullptr;
    // Pointers to the flags let the loop clear the members themselves. Each flag is cleared even
    // when there is no bar, so a second ShowRewards without new rewards refreshes nothing.
    const std::pair<bool*, Currency> refreshes[] = {
        {&obtainedGold, Currency::Gold},
        {&obtainedGems, Currency::Gems},
        {&obtainedMedals, Currency::Medals},
    };
    for (const auto& [due, currency] : refreshes) {
        if (!*due)
            continue;
        *due = false;
        if (bar)
            bar->UpdateCurrency(currency);
    }
    if (Platform::Trace::Active())
        Platform::Trace::Emit("fight_rewards_shown", {{"tiles", shown}});
}

void ScrollerCombatRewardsShowcase::DestroyRewards() {
    // Walks a copy, so the loop stays valid even if destroying a tile leads to a change in
    // m_rewards.
    const auto tiles = m_rewards;
    for (const auto& tile : tiles) Platform::Destroy(tile);
    m_rewards.clear();
    // Cleared together with m_rewards; ids left behind would be matched to the next fight's tiles.
    m_rewardItemIds.clear();
}

}  // namespace Korvane
