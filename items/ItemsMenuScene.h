#pragma once
// The item screens of the menu scene, put in place by its builder: the item
// screens' registry, the inventory with its equipped-slots panel and the
// no-right-weapon pop-up, the equipper of the preview fighter, and the two
// reward pop-ups; the scene's screen stack, and its registry with the shared
// dialogs, when the scene has none yet.
//
//   "ItemsCanvas/InventoryButton"              opens the inventory
//   "Inventory/Tabs/EquippedTab/Button" (ArmorTab, WeaponsTab, ConsumablesTab)
//   "Inventory/Grid/Viewport/Content/Armor" (Weapons)   the grid's tiles
//   "Inventory/ArmorFilters/KNIGHT", "Inventory/WeaponFilters/SWORDS", ...
//   "Inventory/Capacity", "Inventory/NoItems"
//   "ItemIndexCard"                            the item card
//   "Inventory/Equipped/Helm" (Torso, LeftHand, RightHand, Hands, Legs)
//   ".../Helm/ToggleButton"                    puts the slot's item off or on the
//                                              fighter (committed on leaving)
//   "Inventory/BackButton"                     leaves the inventory

namespace Korvane {

class ItemsMenuScene {
public:
    static void Build();
};

}  // namespace Korvane
