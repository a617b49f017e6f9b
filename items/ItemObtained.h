#pragma once
// The pop-up that announces given items one at a time on its own item tile.
// Entries are {"item_id"}; one without an id, or naming an item the player
// does not hold, is skipped (logged). Continue shows the next, and closes the
// pop-up after the last; the inventory button opens the item's tab.

#include <memory>

#include <nlohmann/json_fwd.hpp>

#include "connection/handlers/IObtainedPopUps.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace Korvane {

class InventoryItemButton;
class ScreenTypeInfo;

class ItemObtained : public Platform::Component, public IItemObtained {
public:
    static constexpr const char* K_SHOW_SOUND = "UI_GOLD";

    Platform::Ref<Platform::Transform> windowTransform;
    Platform::Ref<InventoryItemButton> inventoryItemButton;
    Platform::Ref<ScreenTypeInfo> screenInfo;

    ItemObtained();
    ~ItemObtained() override;

    void ShowListOneByOne(const nlohmann::ordered_json& list) override;
    // False when the item is not held (nothing shown).
    bool Show(const std::string& itemId);
    void ContinueButtonPress();
    void InventoryButtonPress();

    const nlohmann::ordered_json& Pending() const;
    void Register();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    bool ShowNext();

    std::unique_ptr<nlohmann::ordered_json> m_pending;
};

}  // namespace Korvane
