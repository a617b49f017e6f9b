#pragma once
// The item screens' templates, registered by key (our stand-in for their
// prefab assets):
//
//   "Items/InventoryItemButton"   the item tile (Icon, RarityFrame, Glow, badges,
//                                 "Button" for tap and long press, "MultiMeltButton")
//   "Items/StackableItemButton"   the consumable tile ("InfoButton", "VideoRewardButton")
//   "Items/ItemPreview"           the light picture of a definition
//   "Items/CurrencyObtained"      the consumable reward pop-up ("Window/CloseButton")
//   "Items/ItemObtained"          the item reward pop-up ("Window/ContinueButton",
//                                 "Window/InventoryButton")
//
//   auto tile = Prefabs::Instantiate(ItemTemplates::K_ITEM_TILE, &grid->GetTransform());
//   tile->GetComponent<InventoryItemButton>()->Initialize(fighter, id, {});
//
// Register is idempotent; the menu scene's builder and tests call it.

namespace Korvane {

class ItemTemplates {
public:
    static constexpr const char* K_ITEM_TILE = "Items/InventoryItemButton";
    static constexpr const char* K_STACKABLE_TILE = "Items/StackableItemButton";
    static constexpr const char* K_ITEM_PREVIEW = "Items/ItemPreview";
    static constexpr const char* K_CURRENCY_OBTAINED = "Items/CurrencyObtained";
    static constexpr const char* K_ITEM_OBTAINED = "Items/ItemObtained";
    // Below the shared dialogs (100): a pop-up's tile asks through them.
    static constexpr int K_POP_UP_ORDER = 90;
    // The inventory: over the menu's pages, under its bars (10); its stats
    // panel (the way to the talents) just over it.
    static constexpr int K_INVENTORY_ORDER = 5;
    // Currency icons by number: this prefix and the number.
    static constexpr const char* K_CURRENCY_ICON_PREFIX = "GUI/Currencies/icon_";
    static constexpr const char* K_PLACEHOLDER_SPRITE = "GUI Previews/gui_transparent.png";

    static void Register();
};

}  // namespace Korvane
