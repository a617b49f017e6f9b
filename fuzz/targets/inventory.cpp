// The inventory parsers on the player's record: the first byte picks one,
// the rest is its map (or one item's entry).

#include "foundation/data/CharacterManager.h"
#include "foundation/data/EnhanceInfo.h"
#include "foundation/data/FusionInfo.h"
#include "fuzz/FuzzClient.h"
#include "fuzz/FuzzTarget.h"

using Korvane::CharacterManager;

// Feeds one JSON value to one of seven inventory loaders, chosen by the first byte. Most cases
// write into the shared player record of CharacterManager, while the enhance and fusion cases fill
// a local object that is dropped at once. No result is checked, and the client is reset at the end
// even when the text did not parse.
KORVANE_FUZZ_TARGET(inventory) {
    if (size == 0)
        return 0;
    Korvane::Fuzz::Client& client = Korvane::Fuzz::Client::Get();
    if (auto value = Korvane::Fuzz::ParseJson(Korvane::Fuzz::AsText(data + 1, size - 1))) {
        // Bytes wrap round: 11 gives 11 % 7 = 4, a single item entry, and 13 gives 6, which lands
        // in the default, fusion.
        switch (data[0] % 7) {
            case 0:
                CharacterManager::LoadCharacterInventoryData(CharacterManager::Player, *value);
                break;
            case 1:
                CharacterManager::LoadCharacterSharedInventoryData(CharacterManager::Player,
                                                                   *value);
                break;
            case 2:
                CharacterManager::UpdateInventoryMaxCapacity(*value);
                break;
            case 3:
                CharacterManager::LoadCharacterVillageBuildings(CharacterManager::Player, *value);
                break;
            case 4: {
                // One item entry, added as the item handlers add it.
                if (const auto info = CharacterManager::LoadItemInfoData(*value)) {
                    // Runs only when the entry yielded item info. The last argument points into
                    // the parsed value, which lives until the end of the enclosing if, and is null
                    // when the entry is not a map.
                    CharacterManager::AddItemToInventory(
                        CharacterManager::Player, *info,
                        CharacterManager::LoadItemStatsInfoData(*value),
                        value->is_object() ? &*value : nullptr);
                }
                break;
            }
            case 5: {
                Korvane::EnhanceInfo enhance;
                enhance.Fill(*value);
                break;
            }
            default: {
                Korvane::FusionInfo fusion;
                fusion.Fill(*value);
                break;
            }
        }
    }
    client.Reset();
    return 0;
}
