#pragma once
// Fighters from the shipped template with the local game server's item
// catalogues: the item types and definitions of its fixtures, shared items
// as its character fixture lists them, owned items made on demand.
//
//   LoadItemCatalogues();
//   FillSharedItems(CharacterManager::Player);
//   FightCharacter* fighter = InstantiateFighter("Player", 0, CharacterManager::Player);
//
// The assets root must be the shipped assets (SetShippedAssets) and the
// fighter's component types registered (done by InstantiateFighter).

#include <string>

#include "combat/FightCharacter.h"
#include "foundation/data/InventoryItem.h"

namespace Korvane {
class CharacterData;
}

namespace Korvane::Testing {

void SetShippedAssets();
// Item types and definitions from the server fixture; tables emptied first.
void LoadItemCatalogues();
void ResetItemCatalogues();
// A shared item of that definition (null when the catalogue lacks it).
InventoryItemPtr SharedItem(int definitionExcelId);
// An owned item with that server id, added to record's inventory.
InventoryItemPtr OwnedItem(CharacterData& record, const std::string& mongoId,
                           int definitionExcelId);
// The shared inventory of the server's character fixture.
void FillSharedItems(CharacterData& record);
// The template "Prefabs/Fighter" instantiated and bound to record; null (and
// a test failure) when it does not load.
FightCharacter* InstantiateFighter(const std::string& name, int index, CharacterData& record);

}  // namespace Korvane::Testing
