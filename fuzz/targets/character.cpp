// The character parsers: the first byte picks the player's or the
// opponent's record, the rest is the character map
// {"character": {...}, "inventory": [...]} as the server sends it.

#include "foundation/data/CharacterManager.h"
#include "fuzz/FuzzClient.h"
#include "fuzz/FuzzTarget.h"

using Korvane::CharacterManager;

KORVANE_FUZZ_TARGET(character) {
    if (size == 0)
        return 0;
    Korvane::Fuzz::Client& client = Korvane::Fuzz::Client::Get();
    if (auto value = Korvane::Fuzz::ParseJson(Korvane::Fuzz::AsText(data + 1, size - 1))) {
        if (data[0] % 2 == 0) {
            CharacterManager::ParsePlayerData(*value);
        } else {
            CharacterManager::ParseEnemyData(*value);
        }
    }
    client.Reset();
    return 0;
}
