#pragma once
// The menu scene's item card, fusion result and multi-melt tool, put in
// place by the items' scene builder:
//
//   "ItemIndexCard/Box/Tabs/InfoTab" (ImproveTab, FuseTab, MeltTab, CloneTab)
//   "ItemIndexCard/Box/Info/EquipButton" (UnequipButton, CollectButton)
//   "ItemIndexCard/Box/Improve/Level", ".../NextLevel/ImproveButton",
//   ".../MaxLevel/ImproveButton", ".../NextLevel/Price"
//   "ItemIndexCard/Box/Fuse/Ready/FuseButton"
//   "ItemIndexCard/Box/Melt/MeltButton", ".../Melt/Value"
//   "ItemIndexCard/Box/Clone/CloneButton"
//   "ItemIndexCard/Box/CloseButton"
//   "FusionScreen/Container/OkButton"
//   "MultiMelt/BottomBar/SummaryButton", "MultiMeltSummary/Window/MeltButton"

#include "platform/core/Component.h"

namespace Korvane {

class InventoryEquipper;
class InventoryUI;
class ItemIndexCard;

class ItemCardScene {
public:
    static Platform::Ref<ItemIndexCard> BuildCard(InventoryEquipper* equipper);
    static void BuildFusionScreen();
    static void BuildMultiMelt(InventoryUI& inventory);
};

}  // namespace Korvane
