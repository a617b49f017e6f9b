/*
 * Reads the fields that tower rows share from a server map, into members and onto the row's icons,
 * texts and bars. Icons and bars are tested before use, so a row may lack some of them. The
 * numbers, the owner and the crypt keeper flag fall back to defaults when the map lacks them,
 * while the class icon and the participants keep their earlier state. Health is stored as two
 * numbers and reaches both bars as one share, through HealthShare and SetBars.
 */
#include "progression/tower/TowerEventRow.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "foundation/ui/ProgressBar.h"
#include "foundation/ui/SetShown.h"
#include "foundation/util/Utils.h"
#include "items/CharacterClassIcon.h"
#include "platform/core/Loose.h"
#include "platform/ui/Text.h"
#include "progression/campaign/MultipleSelectionIcon.h"
#include "progression/tower/TowerEventFields.h"
#include "progression/tower/TowerEventUI.h"

namespace Korvane {

namespace F = TowerEventFields;

namespace {
// A room's participants as names; a list past this is cut (server input).
constexpr size_t K_MAX_PARTICIPANTS = 500;
}  // namespace

void TowerEventRow::SetBaseValues(const Json& info, TowerEventUI* towerEvent) {
    towerEventUI =
        towerEvent ? Platform::Ref<TowerEventUI>(*towerEvent) : Platform::Ref<TowerEventUI>();
    if (const auto name = F::Text(info, "enemy_class"))
        if (const auto value = ParseEClass(*name))
            if (CharacterClassIcon* icon = classIcon.Get())
                icon->Initialize(*value);
    if (const auto name = F::Text(info, "npc_title"))
        if (const auto value = ParseEEnemyTitle(*name))
            if (MultipleSelectionIcon* icon = typeIcon.Get())
                icon->Initialize(*value);
    isCryptKeeper = false;
    // Comes after npc_title, so the crypt keeper's icon replaces the one chosen from the title.
    if (Platform::Loose::Has(info, "is_crypt_keeper")) {
        isCryptKeeper = F::Bool(info, "is_crypt_keeper").value_or(false);
        if (MultipleSelectionIcon* icon = typeIcon.Get())
            icon->Initialize(EEnemyTitle::CRYPT_KEEPER);
    }
    // The two are added as floats below, since the int sum of two large server values could
    // overflow.
    const int attack = F::Int(info, "enemy_attack").value_or(0);
    const int defense = F::Int(info, "enemy_defense").value_or(0);
    if (MultipleSelectionIcon* icon = difficultyIcon.Get())
        icon->Initialize(static_cast<EEnemyDifficulty>(
            Utils::GetEnemyDifficulty(static_cast<float>(attack) + static_cast<float>(defense))));

    ownerName = F::Text(info, "owner_character_name").value_or("");
    if (Platform::Loose::Has(info, "owner_character_name"))
        F::SetText(ownerText, "(" + ownerName + ")");
    level = F::Int(info, "level").value_or(0);
    if (const auto sent = F::Text(info, "level"))
        F::SetText(floorText, *sent);
    points = F::Int(info, "points").value_or(0);
    if (const auto sent = F::Text(info, "points"))
        F::SetText(pointsText, *sent);
    // Both default to 1, so a map without health gives a full bar (1 / 1), and a room row doesn't
    // take the enemy for beaten.
    enemyHp = F::Float(info, "enemy_hp").value_or(1.0f);
    enemyFullHp = F::Float(info, "enemy_full_hp").value_or(1.0f);
    SetShown(enemyHpBar, !isCryptKeeper);
    SetShown(cryptKeeperHpBar, isCryptKeeper);
    SetBars(HealthShare());

    // A map without the key keeps the earlier names. A value that isn't an array still clears
    // them.
    if (const Json* list = Platform::Loose::Find(info, "participants")) {
        participantsList.clear();
        if (list->is_array())
            for (const Json& name : *list) {
                // The list stops at 500 names; the 501st and later ones are dropped.
                if (participantsList.size() >= K_MAX_PARTICIPANTS)
                    break;
                participantsList.push_back(Platform::Loose::ToText(name));
            }
    }
}

float TowerEventRow::HealthShare() const {
    // Written as "not above zero" so that a NaN full health also ends here.
    if (!(enemyFullHp > 0.0f))
        return 0.0f;
    const float share = enemyHp / enemyFullHp;
    // The finite test comes first because clamp would let a NaN through. 250 of 1000 gives 0.25,
    // and 1200 of 1000 is held at 1.
    return std::isfinite(share) ? std::clamp(share, 0.0f, 1.0f) : 0.0f;
}

void TowerEventRow::SetBars(float share) {
    for (const auto* bar : {&enemyHpBar, &cryptKeeperHpBar})
        if (ProgressBar* b = bar->Get())
            b->SetPercentageByAnchor(share);
}

}  // namespace Korvane
