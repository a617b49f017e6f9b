#pragma once
// Holder of the player's and the enemy's expanded appearance records and the
// appearance data shared by all characters. It lives from its creation to the
// end of the run; a fighter takes PlayerData for character index 0 and
// EnemyData otherwise, together with CommonData.
//
// The first Create() registers the holder; a later Create() leaves the
// registered one and its records untouched and returns it.

#include <memory>

#include "foundation/data/CharacterCustomizableData.h"
#include "foundation/data/CommonCustomizableData.h"

namespace Korvane {

class CustomizationDatabase {
public:
    // The registered holder, or null before one is created.
    static CustomizationDatabase* GetInstance();
    static CustomizationDatabase& Create();

    CharacterCustomizableData PlayerData;
    CharacterCustomizableData EnemyData;
    CommonCustomizableData CommonData;

    // The record of a fighter's character index.
    CharacterCustomizableData& DataForCharacterIndex(int index) {
        return index == 0 ? PlayerData : EnemyData;
    }

    // Unregisters and drops the holder; for tests.
    static void ResetForTesting();

private:
    static std::unique_ptr<CustomizationDatabase> m_instance;
};

}  // namespace Korvane
