/*
 * Writes one ranking entry into the texts and images of a line. ArenaRankingRowManager passes each
 * call on to its rows, and a row goes on only if the kind matches its rankingType; otherwise the
 * shared part hides the row's object and returns false, which ends the derived method too.
 * SetValues mostly leaves a field as it was when its key is missing, while ResetValues puts in the
 * player's own name and class with placeholders. A caller that wants no leftovers therefore resets
 * first, as ArenaRanking does for the player's own line.
 */
#include "progression/arena/ArenaRankingRow.h"

#include <nlohmann/json.hpp>

#include "foundation/data/CharacterManager.h"
#include "foundation/data/EClass.h"
#include "foundation/data/GlobalInfo.h"
#include "foundation/localization/LocalizationManager.h"
#include "foundation/ui/SetShown.h"
#include "foundation/ui/SetText.h"
#include "foundation/util/Utils.h"
#include "items/CharacterClassIcon.h"
#include "platform/core/GameObject.h"
#include "platform/core/Loose.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "progression/arena/RankIcon.h"

namespace Korvane {
namespace {

namespace Loose = Platform::Loose;
using Json = nlohmann::ordered_json;
using Localization::LocalizationManager;

// A missing key and a text that does not parse as a bool both count as false.
bool IsTrue(const Json& map, const char* key) {
    const Json* value = Loose::Find(map, key);
    return value && Loose::ParseBool(Loose::ToText(*value)).value_or(false);
}

// Empty for a missing key as well as for a text that is no number, so callers can skip the field
// in either case.
std::optional<int> IntOf(const Json& map, const char* key) {
    const Json* value = Loose::Find(map, key);
    return value ? Loose::ParseInt(Loose::ToText(*value)) : std::nullopt;
}

}  // namespace

// The base versions do nothing; the global and the tournament row override them and call the
// shared helpers themselves.
void ArenaRankingRow::SetValues(const Json&, EArenaRankingType) {}
void ArenaRankingRow::ResetValues(EArenaRankingType) {}

// The result tells the derived row whether to go on. The row's object is switched in both
// directions, because a pooled line may have shown the other kind last time.
bool ArenaRankingRow::SetCommonValues(const Json& info, EArenaRankingType kind) {
    if (kind != rankingType) {
        SetShown(ownGO, false);
        return false;
    }
    SetShown(ownGO, true);
    if (const Json* value = Loose::Find(info, "character_id"))
        characterId = Loose::ToText(*value);
    if (const Json* value = Loose::Find(info, "position"))
        SetText(positionText, Loose::ToText(*value));
    if (const Json* value = Loose::Find(info, "character_name"))
        SetText(nameText, Utils::GetNameWithCodeColor(Loose::ToText(*value)));
    if (CharacterClassIcon* icon = classIcon.Get()) {
        icon->GetGameObject().SetActive(true);
        if (const Json* value = Loose::Find(info, "character_class"))
            if (auto c = ParseEClass(Loose::ToText(*value)))
                icon->Initialize(*c);
    }
    if (Platform::Image* image = rankChangeImage.Get()) {
        // The arrow shows only if the position changed. Its sprite is set in any case, and a
        // missing ranking_up picks the down sprite.
        image->GetGameObject().SetActive(IsTrue(info, "changed_position"));
        image->SetSprite(IsTrue(info, "ranking_up") ? rankUpSprite : rankDownSprite);
    }
    // Marks the line whose id equals the player's. The id was read above, so this comparison has
    // to come after it.
    SetShown(selectedImage, characterId == CharacterManager::Player.CharacterId);
    return true;
}

bool ArenaRankingRow::ResetCommonValues(EArenaRankingType kind) {
    if (kind != rankingType) {
        SetShown(ownGO, false);
        return false;
    }
    SetShown(ownGO, true);
    SetText(nameText, Utils::GetNameWithCodeColor(CharacterManager::Player.NameVisible));
    // Forgets the id of the last entry, so the row no longer names a character until SetValues
    // gives it one.
    characterId.clear();
    SetText(positionText, "-");
    if (CharacterClassIcon* icon = classIcon.Get()) {
        icon->GetGameObject().SetActive(true);
        icon->Initialize(CharacterManager::Player.CharacterClass);
    }
    if (Platform::Image* image = rankChangeImage.Get())
        image->GetGameObject().SetActive(false);
    SetShown(selectedImage, false);
    return true;
}

void ArenaRankingRowGlobal::SetValues(const Json& info, EArenaRankingType kind) {
    if (!SetCommonValues(info, kind))
        return;
    if (const Json* value = Loose::Find(info, "rating"))
        SetText(ratingText, Loose::ToText(*value));
    if (RankIcon* icon = rankIcon.Get()) {
        icon->GetGameObject().SetActive(true);
        // The rank number picks both the name and the icon: rank 3 looks up "#RANK_3" in
        // uppercase. Without a readable number both stay as they are.
        if (auto rank = IntOf(info, "rank")) {
            SetText(rankText,
                    LocalizationManager::GetLocalizedValue("#RANK_" + std::to_string(*rank),
                                                           Localization::ChangeCase::Uppercase));
            icon->SetRank(*rank);
        }
    }
}

void ArenaRankingRowGlobal::ResetValues(EArenaRankingType kind) {
    if (!ResetCommonValues(kind))
        return;
    SetText(ratingText, "-");
    if (RankIcon* icon = rankIcon.Get())
        icon->GetGameObject().SetActive(false);
}

void ArenaRankingRowTournament::SetValues(const Json& info, EArenaRankingType kind) {
    if (!SetCommonValues(info, kind))
        return;
    if (const Json* value = Loose::Find(info, "stolen_medals"))
        SetText(stolenMedalsText, Loose::ToText(*value));
    // A gain gets an explicit plus sign: 15 becomes "+15", while -8 and 0 are written as "-8" and
    // "0".
    if (auto rating = IntOf(info, "rating"))
        SetText(ratingText, (*rating > 0 ? "+" : "") + std::to_string(*rating));
}

void ArenaRankingRowTournament::ResetValues(EArenaRankingType kind) {
    if (!ResetCommonValues(kind))
        return;
    // With no entry for the player the rating shows the configured lose value and not a dash.
    SetText(ratingText, std::to_string(GlobalInfo::GetInstance().ArenaGlobalRatingLoseValue));
    SetText(stolenMedalsText, "-");
}

void ArenaRankingRowManager::SetValues(const Json& info, EArenaRankingType kind) {
    // Both rows get each call, also the one that does not match, since that call is what makes it
    // hide itself.
    for (const auto& row : arenaRankingRows)
        if (ArenaRankingRow* r = row.Get())
            r->SetValues(info, kind);
}

void ArenaRankingRowManager::ResetValues(EArenaRankingType kind) {
    for (const auto& row : arenaRankingRows)
        if (ArenaRankingRow* r = row.Get())
            r->ResetValues(kind);
}

}  // namespace Korvane
