#pragma once
// A consumable list of the shop (gems, gold or the other packs): asks the
// server for the offers of its tag and shows a pooled tile for each.

#include <string>
#include <vector>

#include "foundation/ui/ServerFilledInfoSection.h"
#include "menu/shop/ShopConsumableItem.h"

namespace Korvane {

class ShopSectionConsumables : public ServerFilledInfoSection {
public:
    static constexpr int K_POOL_AHEAD = 3;

    // "gems", "gold" or "other".
    std::string currenciesTagToAskServer;
    Platform::Ref<Platform::GameObject> transformToAddItems;

    void AskServerForInfo() override;
    void FillInfo(const Json& replyInfo, const std::string& tag) override;
    void ClearPreviousData() override;

    const std::vector<Platform::Ref<ShopConsumableItem>>& CurrentItems() const {
        return currentItems;
    }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    Platform::Ref<ShopConsumableItem> TakeTile();

    std::vector<Platform::Ref<ShopConsumableItem>> shopConsumableItemPool;
    std::vector<Platform::Ref<ShopConsumableItem>> currentItems;
    int m_made = 0;
    int m_listener = 0;
};

}  // namespace Korvane
