/*
 * Turns the skill records in a fighter's combat data into Skill objects held by its talent tree.
 * Initialize keeps the fighter and its side, then ReadSkillsData goes through the known skills:
 * CanUseSkill asks that side's data for an entry, GetSkillData fetches its JSON and ReadSkill
 * builds the skill, which is then flagged active and stored. Field values pass through readers
 * that replace an unusable one with a default and log it, so a single bad field does not cost the
 * fighter the skill.
 */
#include "combat/CombatSkillsController.h"

#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "combat/FightCharacter.h"
#include "combat/SkillNames.h"
#include "combat/data/CombatData.h"
#include "combat/data/CombatDataManager.h"
#include "foundation/util/TextCase.h"
#include "platform/core/Log.h"

namespace Korvane {
namespace {

constexpr const char* K_TAG = "CombatSkillsController";
// ReadSkillsData visits just these, so a new skill needs an entry here as well as a case in
// SetSkillActive.
constexpr ESkillName K_ALL_SKILLS[] = {
    ESkillName::TREMOR,          ESkillName::DEVASTATING_ATTACK,
    ESkillName::INTERCEPT,       ESkillName::DEMORALIZING_HOWL,
    ESkillName::BLEEDING_STRIKE, ESkillName::BLIND_RAGE,
    ESkillName::HEMORRHAGE,
};
// Bounds that keep the derived numbers finite (a reach is squared).
constexpr double K_MAX_REACH = 1e4;
constexpr double K_MAX_FACTOR = 1e6;
constexpr double K_MAX_DURATION = 86400;

using Json = CombatSkillsController::Json;

// A number or the text of one; nothing for anything else or a non-finite value.
std::optional<double> NumberOf(const Json& value) {
    double number = 0;
    // JSON booleans do not count as numbers, so true is refused instead of being read as 1.
    if (value.is_number()) {
        number = value.get<double>();
    } else if (value.is_string()) {
        const std::string& text = value.get_ref<const std::string&>();
        // strtod consumes nothing from an empty text, which would pass the end check below and
        // come out as 0.
        if (text.empty())
            return std::nullopt;
        char* end = nullptr;
        number = std::strtod(text.c_str(), &end);
        // The whole text must be consumed: "1.5" passes, while "1.5x" stops at the x and is
        // refused.
        if (end != text.c_str() + text.size())
            return std::nullopt;
    } else {
        return std::nullopt;
    }
    // strtod accepts "inf" and "nan", and "1e999" overflows to infinity. A NaN would also slip
    // through the range test in Read, as both comparisons with it are false.
    if (!std::isfinite(number))
        return std::nullopt;
    return number;
}

// Reads one key; a value that is not a number within [low, high] gives the default, logged.
double Read(ESkillName name, const Json& settings, const char* key, double fallback, double low,
            double high, bool integral = false) {
    const auto found = settings.find(key);
    // A missing key gives the default silently; only a key that is present but unusable is logged.
    if (found == settings.end())
        return fallback;
    const std::optional<double> number = NumberOf(*found);
    // Both limits are inclusive. With integral set, 3.0 passes but 3.5 gives the default; it is
    // not rounded.
    if (!number || *number < low || *number > high ||
        (integral && std::floor(*number) != *number)) {
        Platform::Log::Warning(K_TAG, std::string(SkillNames::ToText(name)) + ": \"" + key + "\" " +
                                          found->dump() + " is not usable; " +
                                          std::to_string(fallback) + " taken");
        return fallback;
    }
    return *number;
}

// Takes a JSON boolean or the text "true" or "false" in any case. Anything else, the numbers 0 and
// 1 included, gives the fallback with a warning.
bool ReadBool(ESkillName name, const Json& settings, const char* key, bool fallback) {
    const auto found = settings.find(key);
    if (found == settings.end())
        return fallback;
    if (found->is_boolean())
        return found->get<bool>();
    if (found->is_string()) {
        const std::string text = TextCase::ToLowerInvariant(found->get_ref<const std::string&>());
        if (text == "true")
            return true;
        if (text == "false")
            return false;
    }
    Platform::Log::Warning(K_TAG, std::string(SkillNames::ToText(name)) + ": \"" + key + "\" " +
                                      found->dump() + " is not a boolean; " +
                                      (fallback ? "true" : "false") + " taken");
    return fallback;
}

// Static, so GetSkillData can return a reference to it that stays valid after the call.
const Json& EmptyMap() {
    static const Json empty = Json::object();
    return empty;
}

}  // namespace

const char* CombatSkillsController::KeyOf(ESkillName name) {
    return CombatData::KeyOf(SkillNames::SettingsOf(name));
}

void CombatSkillsController::Initialize(FightCharacter& fighter) {
    m_character = Platform::Ref<FightCharacter>(fighter);
    // Set before the read below, because Data picks the player's or the enemy's records by it.
    m_isPlayer = fighter.IsPlayer();
    ReadSkillsData();
}

// Asks the manager on each call instead of keeping a pointer, so the manager must exist before
// Initialize runs.
CombatData* CombatSkillsController::Data() const {
    CombatDataManager* manager = CombatDataManager::GetInstance();
    return m_isPlayer ? &manager->PlayerCombatData() : &manager->EnemyCombatData();
}

bool CombatSkillsController::CanUseSkill(ESkillName name) const {
    const CombatData* data = Data();
    return data && data->ExistsDataInDictionary(SkillNames::SettingsOf(name));
}

// A skill without an entry gives an empty object, so callers that must tell the two apart ask
// CanUseSkill first.
const Json& CombatSkillsController::GetSkillData(ESkillName name) const {
    if (!CanUseSkill(name))
        return EmptyMap();
    return Data()->GetDataFromDictionary(SkillNames::SettingsOf(name));
}

void CombatSkillsController::SetSkillActive(ESkillName name) {
    if (FightCharacter* fighter = m_character.Get())
        SetSkillActive(fighter->Talents(), name);
}

// Only switches flags on. There is no default case, so a value outside the list leaves the tree
// unchanged.
void CombatSkillsController::SetSkillActive(TalentTree& talents, ESkillName name) {
    switch (name) {
        case ESkillName::TREMOR:
            talents.m_isTremorActive = true;
            break;
        case ESkillName::DEVASTATING_ATTACK:
            talents.m_isDevastatingAttackActive = true;
            break;
        case ESkillName::INTERCEPT:
            talents.m_isInterceptActive = true;
            break;
        case ESkillName::DEMORALIZING_HOWL:
            talents.m_isDemoralizingHowlActive = true;
            break;
        case ESkillName::BLEEDING_STRIKE:
            talents.m_isBleedingStrikeActive = true;
            break;
        case ESkillName::BLIND_RAGE:
            talents.m_isBlindRageActive = true;
            break;
        case ESkillName::HEMORRHAGE:
            talents.m_isHemorrhageActive = true;
            break;
    }
}

std::vector<Skill::ESkillEffect> CombatSkillsController::CreateSkillEffects(ESkillName name) {
    return Skill::EffectsOf(name);
}

std::vector<Skill::TStatModification> CombatSkillsController::CreateStatsModification(
    ESkillName name, const Json& settings) {
    // Just these two skills change a stat; the others get an empty list.
    if (name != ESkillName::BLIND_RAGE && name != ESkillName::DEMORALIZING_HOWL)
        return {};
    // The howl's value is the share of the opponent's damage it takes away.
    const double high = name == ESkillName::DEMORALIZING_HOWL ? 1.0 : K_MAX_FACTOR;
    // A value of 0.3 gives a DAMAGE_DONE entry of 0.3 for either skill. 1.5 is kept for Blind Rage
    // but lies outside the howl's range.
    const float value = static_cast<float>(Read(name, settings, "damage_multiplier", 1, 0, high));
    return {Skill::TStatModification{Skill::EStat::DAMAGE_DONE, value}};
}

std::shared_ptr<Skill> CombatSkillsController::ReadSkill(ESkillName name, const Json& settings) {
    // Looking up a key in an array or null finds nothing, so without this check such an entry
    // could become a skill made of defaults.
    if (!settings.is_object())
        return nullptr;
    // For these two the key must exist, as their stat change is built from it; other skills fall
    // back to 1. Only presence is tested here, so an unusable value still builds the skill, with 1
    // in its place.
    if ((name == ESkillName::BLIND_RAGE || name == ESkillName::DEMORALIZING_HOWL) &&
        !settings.contains("damage_multiplier")) {
        Platform::Log::Error(K_TAG, std::string(SkillNames::ToText(name)) +
                                        " without \"damage_multiplier\" is not built");
        return nullptr;
    }
    auto skill = std::make_shared<Skill>(name);
    // The bounds are those of a 32-bit int and the value must be whole, so the cast is exact;
    // converting a double outside the int range is undefined. An entry without an id gets -1.
    skill->m_id =
        static_cast<int>(Read(name, settings, "id", -1, -2147483648.0, 2147483647.0, true));
    // CreateStatsModification reads this key again for the two stat skills, so an unusable value
    // there is logged twice.
    skill->m_totalDamageOnEnemyFactor =
        static_cast<float>(Read(name, settings, "damage_multiplier", 1, 0, K_MAX_FACTOR));
    Read(name, settings, "cooldown", -1, -K_MAX_DURATION, K_MAX_DURATION);
    // Whole numbers only: 2.5 gives 0, not 2.
    skill->m_duration =
        static_cast<int>(Read(name, settings, "duration", 0, 0, K_MAX_DURATION, true));
    skill->m_talentInitialCharge =
        static_cast<float>(Read(name, settings, "initial_charge", 0, 0, 1));
    skill->m_requiresHit = ReadBool(name, settings, "requires_hit", true);
    skill->m_castTime = static_cast<float>(Read(name, settings, "cast_time", 0, 0, K_MAX_DURATION));
    const double reach = Read(name, settings, "distance_to_hit", 5, 0, K_MAX_REACH);
    // Kept squared, so it compares with a squared distance without taking a root. The default 5
    // becomes 25 and the largest reach, 10000, becomes 1e8, well within a float.
    skill->m_minSqrDistanceNeeded = static_cast<float>(reach * reach);
    skill->m_bleedingDamageMultiplier =
        static_cast<float>(Read(name, settings, "bleeding_damage_multiplier", 1, 0, K_MAX_FACTOR));
    skill->m_damageToCharge =
        static_cast<float>(Read(name, settings, "damage_to_charge", 1, 0, K_MAX_FACTOR));
    skill->m_effect = CreateSkillEffects(name);
    skill->m_statModifications = CreateStatsModification(name, settings);
    Platform::Log::Info(
        K_TAG, std::string(SkillNames::ToText(name)) + " id " + std::to_string(skill->m_id));
    return skill;
}

void CombatSkillsController::ReadSkillsData() {
    FightCharacter* fighter = m_character.Get();
    if (!fighter)
        return;
    TalentTree& talents = fighter->Talents();
    // Emptied first, so a repeated read does not keep skills the data no longer holds.
    talents.SkillsDictionary.clear();
    for (ESkillName name : K_ALL_SKILLS) {
        // Needed before ReadSkill: the empty object GetSkillData gives for an absent skill is
        // still an object, and would build, for example, a Tremor out of defaults.
        if (!CanUseSkill(name))
            continue;
        std::shared_ptr<Skill> skill = ReadSkill(name, GetSkillData(name));
        if (!skill)
            continue;
        // Reached only with a built skill, so a rejected record neither sets its flag nor enters
        // the dictionary.
        SetSkillActive(name);
        talents.SkillsDictionary[name] = std::move(skill);
    }
}

}  // namespace Korvane
