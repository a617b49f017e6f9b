/*
 * Shows one ranking entry, either from a server map through SetValues or as a placeholder for the
 * player through ResetValues. For the player's separate row TowerEventRanking calls ResetValues
 * first, and SetValues then overwrites what the server sent.
 */
#include "progression/tower/TowerEventRankingRow.h"

#include <nlohmann/json.hpp>

#include "foundation/data/CharacterManager.h"
#include "foundation/ui/SetShown.h"
#include "foundation/util/Utils.h"
#include "items/CharacterClassIcon.h"
#include "platform/ui/Text.h"
#include "progression/tower/TowerEventFields.h"

namespace Korvane {

namespace F = TowerEventFields;

void TowerEventRankingRow::ResetValues() {
    const CharacterData& player = CharacterManager::Player;
    F::SetText(nameText, Utils::GetNameWithCodeColor(player.NameVisible));
    if (CharacterClassIcon* icon = classIcon.Get()) {
        icon->GetGameObject().SetActive(true);
        icon->Initialize(player.CharacterClass);
    }
    characterId.clear();
    F::SetText(positionText, "-");
    F::SetText(scoreText, "-");
    F::SetText(runesText, "-");
    SetShown(selectedImage, false);
    SetShown(runesImage, false);
}

void TowerEventRankingRow::SetValues(const Json& info) {
    // The id is emptied when missing, unlike the labels, because a reused row could otherwise keep
    // the id of an earlier character, and TowerEventRanking uses it as a key.
    characterId = F::Text(info, "character_id").value_or("");
    if (const auto sent = F::Text(info, "position"))
        F::SetText(positionText, *sent);
    if (const auto name = F::Text(info, "character_class"))
        if (const auto value = ParseEClass(*name))
            if (CharacterClassIcon* icon = classIcon.Get())
                icon->Initialize(*value);
    if (const auto sent = F::Text(info, "character_name"))
        F::SetText(nameText, Utils::GetNameWithCodeColor(*sent));
    if (const auto sent = F::Text(info, "score"))
        F::SetText(scoreText, *sent);
    // Zero runes still show the number 0, but without the image.
    if (const auto runes = F::Int(info, "runes")) {
        F::SetText(runesText, std::to_string(*runes));
        SetShown(runesImage, *runes > 0);
    }
    // The check for an empty id keeps a row without one from being marked when the player's id is
    // empty too.
    SetShown(selectedImage,
             !characterId.empty() && characterId == CharacterManager::Player.CharacterId);
}

}  // namespace Korvane
