// The character loading: the first byte picks the player's or the
// opponent's record, the rest is the character map
// {"character": {...}, "inventory": [...]} as the server sends it, parsed
// into the record; its wire-form look is then decoded the way the character
// loader dresses a fighter.

#include "combat/CharacterParser.h"
#include "foundation/data/CharacterCustomizableData.h"
#include "foundation/data/CharacterManager.h"
#include "foundation/data/CustomizationDatabase.h"
#include "fuzz/FuzzClient.h"
#include "fuzz/FuzzTarget.h"

using Korvane::CharacterManager;

KORVANE_FUZZ_TARGET(character) {
    if (size == 0)
        return 0;
    Korvane::Fuzz::Client& client = Korvane::Fuzz::Client::Get();
    if (auto value = Korvane::Fuzz::ParseJson(Korvane::Fuzz::AsText(data + 1, size - 1))) {
        const bool player = data[0] % 2 == 0;
        const bool taken = player ? CharacterManager::ParsePlayerData(*value)
                                  : CharacterManager::ParseEnemyData(*value);
        if (taken) {
            Korvane::CustomizationDatabase& looks = Korvane::CustomizationDatabase::Create();
            Korvane::CharacterParser::DecodeAppearance(
                player ? CharacterManager::Player : CharacterManager::Enemy,
                player ? looks.PlayerData : looks.EnemyData);
        }
    }
    client.Reset();
    return 0;
}
