#pragma once
// The arena's opponents tab: the server's list of opponents (one pooled row
// each), the rules for refreshing it (free, by a rewarded video, paid, or no
// more) and the choice of an opponent, which asks the server for its
// character; the arena screen shows it and starts the fight.
//
// A list repeating a "character_id" keeps the first row of it (logged). A
// paid refresh is checked against the currency it is priced in.

#include <map>
#include <memory>
#include <string>

#include "foundation/data/Currency.h"
#include "foundation/ui/ServerFilledInfoSection.h"

namespace Platform {
class Button;
class GameObject;
class Transform;
}  // namespace Platform

namespace Korvane {

class AdjustHeightFromGridLayoutGroup;
class ArenaAttackRow;
class ArenaModeScreen;
class Countdown;
class CurrencyAmount;
template <class T>
class GameObjectPool;

class ArenaAttack : public ServerFilledInfoSection {
public:
    static constexpr const char* K_ROW_TEMPLATE = "Arena/AttackRow";
    static constexpr int K_POOL_ROWS = 10;
    static constexpr const char* K_VIDEO_PLACEMENT = "Arena Refresh";

    ArenaAttack();
    ~ArenaAttack() override;

    // Prefab key of the row template.
    std::string rowTemplate = K_ROW_TEMPLATE;
    std::map<std::string, Platform::Ref<ArenaAttackRow>> currentItems;
    Platform::Ref<Platform::Transform> transformToAddItems;
    Platform::Ref<Countdown> autoUpdateListCountdown;
    Platform::Ref<CurrencyAmount> currencyAmountRefreshNoMembers;
    std::string selectedRowId;
    Platform::Ref<ArenaModeScreen> arenaModeScreen;
    bool isMember = false;
    bool isNewList = false;
    Platform::Ref<Platform::Button> refreshButton;
    bool rowsLoaded = false;
    Platform::Ref<Platform::GameObject> freeText;
    Platform::Ref<Platform::GameObject> newListText;
    Platform::Ref<Platform::GameObject> currencyAmount;
    Platform::Ref<Platform::GameObject> maxRefreshNumberText;
    Platform::Ref<Platform::Button> rewardVideoRefreshButton;
    Platform::Ref<AdjustHeightFromGridLayoutGroup> adjustHeightLayoutController;

    void AskServerForInfo() override;
    void ClearPreviousData() override;
    void FillInfo(const Json& info, const std::string& tag) override;

    void SelectRow(const std::string& characterId, bool loadEnemy);
    void UnSelectEnemy();
    void ShowRefreshOptions(int refreshCost, int refreshCostCurrency, int refreshNumber,
                            int maxRefreshNumber);
    void EnableRows(bool enable);
    void RefreshList();
    void RefreshListAllEnemiesUnavailable();
    void OnPressRefreshPayButton();
    void OnRewardVideoPress();
    void HideRewardVideoButton();
    void UpdateAfterSubscription();

    // The rows in display order.
    std::vector<Platform::Ref<ArenaAttackRow>> Rows() const;
    size_t FreeRows() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    GameObjectPool<ArenaAttackRow>& Pool();
    bool AnyRowPressable() const;

    std::unique_ptr<GameObjectPool<ArenaAttackRow>> arenaAttackRowPool;
    std::vector<Platform::Ref<ArenaAttackRow>> m_order;
    int m_listListener = 0;
    int m_notAvailableListener = 0;
    int m_subscriptionListener = 0;
};

}  // namespace Korvane
