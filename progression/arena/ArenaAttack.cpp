/*
 * Keeps the opponents tab in step with the server. While enabled it listens for three events: a
 * received list goes to InfoUpdated, an unavailable enemy may lead to a refresh request, and a
 * subscription change resets the tab for a member. FillInfo empties the tab, reads the flags that
 * the refresh offer depends on, then fills pooled rows. m_order holds the rows in display order
 * and currentItems finds the same rows by character id, so both are filled and emptied together.
 * selectedRowId outlives a refill, so the choice can be restored unless the list is a new one.
 */
#include "progression/arena/ArenaAttack.h"

#include <chrono>

#include <nlohmann/json.hpp>

#include "connection/ConnectionManager.h"
#include "connection/CoreManager.h"
#include "connection/ExistingCoreManager.h"
#include "foundation/data/CharacterManager.h"
#include "foundation/data/GlobalInfo.h"
#include "foundation/localization/LocalizationManager.h"
#include "foundation/ui/AdjustHeightFromGridLayoutGroup.h"
#include "foundation/ui/Countdown.h"
#include "foundation/ui/CurrencyAmount.h"
#include "foundation/ui/SceneReferences.h"
#include "foundation/ui/SetShown.h"
#include "foundation/ui/YesNoBoxUI.h"
#include "foundation/util/GameObjectPool.h"
#include "menu/AdsManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Loose.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/ui/Button.h"
#include "progression/arena/ArenaAttackRow.h"
#include "progression/arena/ArenaModeScreen.h"
#include "progression/arena/ArenaShop.h"

namespace Korvane {
namespace {

constexpr const char* K_TAG = "ArenaAttack";
namespace Loose = Platform::Loose;
using Localization::LocalizationManager;

// Missing: fallback; present but no integer: notInteger.
int ReadInt(const nlohmann::ordered_json& map, const char* key, int fallback, int notInteger) {
    const nlohmann::ordered_json* value = Loose::Find(map, key);
    if (!value)
        return fallback;
    return Loose::ParseInt(Loose::ToText(*value)).value_or(notInteger);
}

}  // namespace

ArenaAttack::ArenaAttack() = default;
// Defined here, where GameObjectPool is a complete type; the header just declares it, and
// unique_ptr needs the full type to delete the pool.
ArenaAttack::~ArenaAttack() = default;

// Creates the pool on the first call and returns the same one afterwards, so rowTemplate has to be
// set before then. FreeRows does not create it and gives 0 until it exists.
GameObjectPool<ArenaAttackRow>& ArenaAttack::Pool() {
    if (!arenaAttackRowPool)
        arenaAttackRowPool = std::make_unique<GameObjectPool<ArenaAttackRow>>(
            rowTemplate, K_POOL_ROWS, &GetTransform());
    return *arenaAttackRowPool;
}

size_t ArenaAttack::FreeRows() const {
    return arenaAttackRowPool ? arenaAttackRowPool->FreeCount() : 0;
}

std::vector<Platform::Ref<ArenaAttackRow>> ArenaAttack::Rows() const {
    return m_order;
}

void ArenaAttack::OnEnable() {
    if (ArenaModeScreen* screen = arenaModeScreen.Get())
        screen->ToggleFightButtonActive();
    Pool();
    // The callbacks hold a Ref instead of a raw this and resolve it on each call, so an event is
    // ignored once the tab can no longer be reached.
    Platform::Ref<ArenaAttack> self(*this);
    m_listListener =
        CoreManager::ArenaAttackListReceived.Add([self](const Json& info, const std::string& tag) {
            if (ArenaAttack* tab = self.Get())
                tab->InfoUpdated(info, tag);
        });
    m_notAvailableListener = CoreManager::OnEnemyNotAvailable.Add([self] {
        if (ArenaAttack* tab = self.Get())
            tab->RefreshListAllEnemiesUnavailable();
    });
    m_subscriptionListener = CoreManager::OnUserSubscriptionUpdated.Add([self] {
        if (ArenaAttack* tab = self.Get())
            tab->UpdateAfterSubscription();
    });
    // False until FillInfo has run once, so the first enabling does not take this path.
    if (rowsLoaded)
        ResetAndShow();
}

// Undoes the three subscriptions of OnEnable. If they stayed, the next enabling would add a second
// set and each list would be handled twice.
void ArenaAttack::OnDisable() {
    CoreManager::ArenaAttackListReceived.Remove(m_listListener);
    CoreManager::OnEnemyNotAvailable.Remove(m_notAvailableListener);
    CoreManager::OnUserSubscriptionUpdated.Remove(m_subscriptionListener);
    m_listListener = m_notAvailableListener = m_subscriptionListener = 0;
}

void ArenaAttack::AskServerForInfo() {
    if (CoreManager* core = ExistingCoreManager())
        core->C_GetArenaAttackList();
}

// Walks m_order because a shown row stands in it exactly once. selectedRowId is left as it is:
// FillInfo either selects that opponent again or clears the id for a new list.
void ArenaAttack::ClearPreviousData() {
    GameObjectPool<ArenaAttackRow>& pool = Pool();
    for (const auto& row : m_order) pool.Release(row, &GetTransform());
    m_order.clear();
    currentItems.clear();
}

void ArenaAttack::FillInfo(const Json& info, const std::string& /*tag*/) {
    ClearPreviousData();
    // Just the text "1" counts as true. A missing key keeps the flag from the previous list, and
    // the same holds for is_member below.
    if (const Json* value = Loose::Find(info, "is_new_list"))
        isNewList = Loose::ToText(*value) == "1";
    // currentItems is already empty here, so this clears the id and the screen but finds no row to
    // unmark. The old row loses its mark when SetValues reuses it.
    if (isNewList)
        UnSelectEnemy();
    if (const Json* value = Loose::Find(info, "is_member"))
        isMember = Loose::ToText(*value) == "1";
    // The server sends a duration, so the end is counted from the local clock: 90 means ninety
    // seconds from now. If the value is missing or not an integer, the countdown keeps its old
    // end.
    if (const Json* value = Loose::Find(info, "time_to_auto_refresh"))
        if (auto seconds = Loose::ParseInt(Loose::ToText(*value)))
            if (Countdown* countdown = autoUpdateListCountdown.Get())
                countdown->SetEndDateTime(Platform::Time::WallClock() +
                                          std::chrono::seconds(*seconds));
    // A missing cost gives -1 and one that is not an integer gives 0. The currency falls back to 2
    // in both cases.
    const int fightManaCost = ReadInt(info, "fight_mana_cost", -1, 0);
    const int refreshCost = ReadInt(info, "refresh_cost", -1, 0);
    const int refreshCostCurrency = ReadInt(info, "refresh_cost_currency", 2, 2);
    const int refreshNumber = ReadInt(info, "refresh_number", 0, 0);
    const int maxRefreshNumber = ReadInt(info, "max_refresh_number", 0, 0);
    ShowRefreshOptions(refreshCost, refreshCostCurrency, refreshNumber, maxRefreshNumber);

    const Json& opponents = Loose::GetList(info, "opponents");
    Platform::Transform* parent = transformToAddItems.Get();
    for (const Json& opponent : opponents) {
        Platform::Ref<ArenaAttackRow> row = Pool().Get();
        // When the pool has no row to give, the list ends early with the rows placed so far.
        if (!row)
            break;
        // Must come before the duplicate test, which reads the CharacterId written here. A
        // duplicate goes back to the pool before it is activated or enters either collection.
        row->SetValues(*this, opponent, false);
        if (currentItems.contains(row->CharacterId)) {
            Platform::Log::Warning(K_TAG, "opponent \"" + row->CharacterId +
                                              "\" is listed twice; its first row is kept");
            Pool().Release(row, &GetTransform());
            continue;
        }
        if (parent)
            SetTransformValues(row->GetTransform(), *parent);
        row->GetGameObject().SetActive(true);
        currentItems[row->CharacterId] = row;
        m_order.push_back(row);
        // Restores the mark after a refill. It has to follow the insert, since SelectRow looks the
        // id up in currentItems, and false keeps it from asking for the enemy again.
        if (row->CharacterId == selectedRowId)
            SelectRow(selectedRowId, false);
    }
    if (!m_order.empty())
        if (ArenaModeScreen* screen = arenaModeScreen.Get())
            screen->SetFightButtonCost(fightManaCost);
    // Reused rows may still have the disabled buttons that RefreshList or EnableRows left behind.
    for (const auto& row : m_order)
        if (Platform::Button* button = row->button.Get())
            button->SetInteractable(true);
    rowsLoaded = true;
    if (AdjustHeightFromGridLayoutGroup* layout = adjustHeightLayoutController.Get())
        layout->UpdateRectHeight();
}

// The id is cleared last because it is needed to find the row to unmark.
void ArenaAttack::UnSelectEnemy() {
    SetShown(loading, true);
    if (ArenaModeScreen* screen = arenaModeScreen.Get())
        screen->UnSelectEnemyArena();
    if (auto it = currentItems.find(selectedRowId); it != currentItems.end() && it->second)
        it->second->SetSelected(false);
    selectedRowId.clear();
}

// An unknown id changes nothing, so the current choice stays. With loadEnemy false just the mark
// moves; with true the screen drops its enemy and the server is asked for the new one.
void ArenaAttack::SelectRow(const std::string& characterId, bool loadEnemy) {
    auto it = currentItems.find(characterId);
    if (it == currentItems.end() || !it->second)
        return;
    // The old row is unmarked before the new one is marked. When both are the same row it ends up
    // marked; the other order would leave it unmarked.
    if (auto old = currentItems.find(selectedRowId); old != currentItems.end() && old->second)
        old->second->SetSelected(false);
    it->second->SetSelected(true);
    selectedRowId = characterId;
    if (!loadEnemy)
        return;
    if (ArenaModeScreen* screen = arenaModeScreen.Get())
        screen->DisableEnemy();
    if (CoreManager* core = ExistingCoreManager())
        core->S_GetEnemyPublicData(selectedRowId);
}

// Picks the offer from the number of refreshes already used. With a maximum of 5, a member gets 0
// and 1 free, 2 to 4 show the price, and 5 ends the offer. A non-member sees a video or the price
// at 0 and the price from 1.
void ArenaAttack::ShowRefreshOptions(int refreshCost, int refreshCostCurrency, int refreshNumber,
                                     int maxRefreshNumber) {
    // Sets a common starting state first, because the previous list may have left the button
    // disabled or the video button shown. The branches below then change just what differs.
    SetShown(refreshButton, true);
    if (Platform::Button* button = refreshButton.Get())
        button->SetInteractable(true);
    SetShown(rewardVideoRefreshButton, false);
    SetShown(newListText, true);
    SetShown(maxRefreshNumberText, false);
    auto showFree = [this] {
        SetShown(freeText, true);
        SetShown(currencyAmount, false);
    };
    auto showPrice = [&] {
        SetShown(freeText, false);
        SetShown(currencyAmount, true);
        if (CurrencyAmount* amount = currencyAmountRefreshNoMembers.Get())
            amount->SetValue(refreshCost, static_cast<Currency>(refreshCostCurrency), false);
    };
    if (refreshNumber <= 0) {
        if (isMember) {
            showFree();
        } else if (GlobalInfo::GetInstance().VideoAdsEnabled) {
            // The free label is set although the refresh button is hidden, so the label is already
            // right when HideRewardVideoButton brings that button back.
            showFree();
            SetShown(refreshButton, false);
            SetShown(rewardVideoRefreshButton, true);
        } else {
            showPrice();
        }
        return;
    }
    if (refreshNumber == 1) {
        if (isMember)
            showFree();
        else
            showPrice();
        return;
    }
    if (refreshNumber < maxRefreshNumber) {
        showPrice();
        return;
    }
    SetShown(maxRefreshNumberText, true);
    SetShown(freeText, false);
    SetShown(newListText, false);
    SetShown(currencyAmount, false);
    if (Platform::Button* button = refreshButton.Get())
        button->SetInteractable(false);
}

void ArenaAttack::EnableRows(bool enable) {
    for (const auto& row : m_order)
        if (Platform::Button* button = row ? row->button.Get() : nullptr)
            button->SetInteractable(enable);
    // The label for the reached maximum marks the state in which ShowRefreshOptions disabled this
    // button, so enabling the rows must not turn it on again.
    if (Platform::Button* button = refreshButton.Get(); button && !IsShown(maxRefreshNumberText))
        button->SetInteractable(enable);
}

// False for an empty list too, so RefreshListAllEnemiesUnavailable also asks for a new list when
// no rows are shown.
bool ArenaAttack::AnyRowPressable() const {
    for (const auto& row : m_order)
        if (const Platform::Button* button = row ? row->button.Get() : nullptr;
            button && button->GetInteractable())
            return true;
    return false;
}

// The rows are locked while the request is under way, so no opponent of the old list can be
// pressed; FillInfo unlocks the new ones.
void ArenaAttack::RefreshList() {
    for (const auto& row : m_order)
        if (Platform::Button* button = row ? row->button.Get() : nullptr)
            button->SetInteractable(false);
    if (CoreManager* core = ExistingCoreManager())
        core->S_RefreshArenaAttackList();
}

void ArenaAttack::RefreshListAllEnemiesUnavailable() {
    if (!AnyRowPressable())
        RefreshList();
}

void ArenaAttack::OnPressRefreshPayButton() {
    const CurrencyAmount* price = currencyAmountRefreshNoMembers.Get();
    // The visible free label is what marks a refresh as free, so the currency check is skipped
    // while it shows. Otherwise the amount and currency that ShowRefreshOptions put on the label
    // are compared with what the player has.
    if (!IsShown(freeText) && price &&
        !CharacterManager::Player.CheckIfEnoughCurrency(price->GetAmount(), price->GetCurrency())) {
        if (price->GetCurrency() == Currency::Gold)
            ArenaShop::Message("#ERROR", "#not_enough_gold_to_buy",
                               [] { ArenaShop::Open(ArenaShop::K_GOLD_TAB); });
        else
            ArenaShop::Message("#ERROR", "#not_enough_gems_to_buy",
                               [] { ArenaShop::Open(ArenaShop::K_GEMS_TAB); });
        return;
    }
    SceneReferences* refs = SceneReferences::Instance();
    YesNoBoxUI* box = refs ? refs->yesNoBox.Get() : nullptr;
    if (!box)
        return;
    // The box may be answered after the tab is gone, so the callback resolves a Ref first.
    Platform::Ref<ArenaAttack> self(*this);
    box->Show(
        LocalizationManager::GetLocalizedValue("#notice"),
        LocalizationManager::GetLocalizedValue("#refresh_arena_list_confirmation"),
        [self] {
            if (ArenaAttack* tab = self.Get())
                tab->RefreshList();
        },
        nullptr);
}

void ArenaAttack::OnRewardVideoPress() {
    AdsManager* ads = AdsManager::Instance();
    // With no video ready the normal refresh button takes the place of the video button.
    if (!ads || !ads->RewardedAdLoaded()) {
        HideRewardVideoButton();
        return;
    }
    Platform::Ref<ArenaAttack> self(*this);
    // A watched video does not request a list by itself. It brings back the refresh button, which
    // the player still has to press and confirm.
    ads->ShowRewardedAd(
        K_VIDEO_PLACEMENT,
        [self] {
            if (ArenaAttack* tab = self.Get())
                tab->HideRewardVideoButton();
        },
        [] { ArenaShop::Message("#notice", "#reward_video_fail"); });
}

void ArenaAttack::HideRewardVideoButton() {
    SetShown(refreshButton, true);
    SetShown(rewardVideoRefreshButton, false);
}

void ArenaAttack::UpdateAfterSubscription() {
    // Losing a membership changes nothing here; the next list brings the new flag.
    if (!CharacterManager::Player.IsUserMember())
        return;
    ResetAndShow();
    HideRewardVideoButton();
}

}  // namespace Korvane
