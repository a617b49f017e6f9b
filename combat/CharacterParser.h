#pragma once
// Puts a character on a fighter: optionally parses a server character map
// into the player's or the enemy's record first, then sets the fighter's
// base items (head, hair, beard) and equipment from the record and decodes
// the record's wire-form look into the fighter's expanded appearance
// record. Synchronous: the visible model is built afterwards by the
// fighter's UpdateCharacter, which ends with OnCharacterLoaded.

#include <string>

#include <nlohmann/json_fwd.hpp>

#include "foundation/data/ItemEnums.h"
#include "platform/core/Event.h"

namespace Korvane {

class CharacterCustomizableData;
class CharacterData;
class FightCharacter;
class ItemDef;

class CharacterParser {
public:
    using Json = nlohmann::ordered_json;

    static inline Platform::Event<> OnCharacterLoaded;
    static inline Platform::Event<> OnEnemyCharacterFinishRender;
    // Declared for listeners; never raised.
    static inline Platform::Event<> OnCharacterSaved;

    // False while another (non-player) load runs. data may be null.
    static bool LoadCharacter(FightCharacter& character, const Json* data,
                              bool updateCharacterSync = false);
    static void RetrieveCharacterData(FightCharacter& character, bool updateCharacterSync = false);
    static void SetEquippedItems(FightCharacter& character);
    static void SetItem(FightCharacter& character, const std::string& equippedItemMongoId,
                        const std::string& slotString, EObjectSlot slot);
    // The wire-form look of record into look.
    static void DecodeAppearance(const CharacterData& record, CharacterCustomizableData& look);
    static void EndCharacterLoading();
    static void EnemyCharacterFinishRender();
    static EObjectSlot GetItemSlot(const ItemDef& def);
    static EObjectSlot GetItemSlotByKey(const std::string& key);

    static bool IsLoading() { return m_loading; }
    static void ResetForTesting() { m_loading = false; }

private:
    static inline bool m_loading = false;
};

}  // namespace Korvane
