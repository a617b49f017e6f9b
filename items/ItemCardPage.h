#pragma once
// What the item card's pages share: their card, the protocol hub, the error
// box and the yes/no question, and the bar of an item's enhancement (full
// when its maximum is 0 or less).

#include <functional>
#include <string>
#include <string_view>

#include "foundation/data/InventoryItem.h"
#include "foundation/localization/Localized.h"
#include "foundation/ui/SetShown.h"
#include "foundation/ui/TabSection.h"
#include "items/ItemIndexCard.h"

namespace Korvane {

class CoreManager;
class ProgressBar;

class ItemCardPage : public TabSection {
public:
    Platform::Ref<ItemIndexCard> itemIndexCard;

    void Show(bool show) override;

    // The connection's hub, or null (logged with what was not sent).
    static CoreManager* Core(std::string_view what);
    static void ShowError(std::string_view textKey);
    static void Ask(std::string_view questionKey, std::function<void()> yes);
    // EnhanceLevel / MaxEnhanceLevel as numbers; 1 when the maximum is 0 or
    // less or a text is no number.
    static float EnhanceFraction(const InventoryItem& item);
    // Hides card (when given) and opens the store from the menu on tab.
    static void CloseAndOpenShop(ItemIndexCard* card, int tab);

protected:
    // The owned item the card shows, or null.
    InventoryItem* CardItem() const;
    const std::string& CardItemId() const;
    virtual void Fill() {}
};

}  // namespace Korvane
