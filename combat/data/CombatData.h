#pragma once
// One side's fight data for the coming fight (the player's, the opponent's)
// or the constants common to both, as the server sent them with
// "s_get_combat_data": six cyclic value lists (damage and chance rolls, one
// entry per blow), 32 named values (hit points, reaches, multipliers, AI
// tuning) and one settings map per special attack the side may use.
//
// Three records live for the whole run inside CombatDataManager; each
// fight's data replaces their contents. A side map is taken whole or not at
// all: a wrong entry refuses it and leaves the record as it was.
//
// Readers of absent entries get -1 (list reads), VALUE_NOT_FOUND (-404,
// values) or an empty map (special attacks), with an error logged.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "combat/data/TValuesList.h"

namespace Korvane {

enum class EListType : int {
    NORMAL_DAMAGE = 0,
    BLOCKED_DAMAGE = 1,
    REFLECTED_DAMAGE_CHANCE_ROLLS = 2,
    CRITICAL_CHANCE_ROLLS = 3,
    BLEEDING_CHANCE_ROLLS = 4,
    MISS_CHANCE_ROLLS = 5,
};

enum class EValueType : int {
    INIT_HITPOINTS = 0,
    HITPOINTS = 1,
    DISTANCE_TO_ATTACK = 2,
    DISTANCE_TO_HIT = 3,
    DISTANCE_TO_THRUST = 4,
    MAX_FOV_ANGLE = 5,
    NORMAL_HIT_VALUE = 6,
    BLOCKED_HIT_VALUE = 7,
    FAR_DISTANCE = 8,
    MAX_IDLE_TIME = 9,
    SKILL_USAGE_MIN_FREQ = 10,
    SKILL_USAGE_MAX_FREQ = 11,
    AI_AGGRESSIVITY = 12,
    AI_PARRY = 13,
    AI_INTELLIGENCE = 14,
    CENTER_ATTACK_DISTANCE = 15,
    UP_LEFT_ATTACK_DISTANCE = 16,
    UP_RIGHT_ATTACK_DISTANCE = 17,
    DOWN_LEFT_ATTACK_DISTANCE = 18,
    DOWN_RIGHT_ATTACK_DISTANCE = 19,
    LOADED_ATTACK_DISTANCE = 20,
    ABOVE_HP_THRESHOLD_VALUE = 21,
    ABOVE_HP_DAMAGE_MULTIPLIER_VALUE = 22,
    BELOW_HP_THRESHOLD_VALUE = 23,
    BELOW_HP_DAMAGE_MULTIPLIER_VALUE = 24,
    REFLECTED_DAMAGE_MULTIPLIER = 25,
    REFLECTED_DAMAGE_CHANCE = 26,
    CRITICAL_DAMAGE_MULTIPLIER = 27,
    BLEEDING_DAMAGE_MULTIPLIER = 28,
    BLEEDING_DURATION = 29,
    ROLL_COOLDOWN = 30,
    CHEAT_DEATH_ROLL = 31,
};

enum class EDictionaryType : int {
    INTERCEPT_SKILL_DATA = 0,
    TREMOR_SKILL_DATA = 1,
    BLEEDING_STRIKE_SKILL_DATA = 2,
    DEVASTATING_ATTACK_SKILL_DATA = 3,
    DEMORALIZING_HOWL_SKILL_DATA = 4,
    BLIND_RAGE_SKILL_DATA = 5,
    HEMORRHAGE_SKILL_DATA = 6,
};

class CombatData {
public:
    using Json = nlohmann::ordered_json;
    using EListType = Korvane::EListType;
    using EValueType = Korvane::EValueType;
    using EDictionaryType = Korvane::EDictionaryType;

    CombatData();
    ~CombatData();
    CombatData(const CombatData&) = delete;
    CombatData& operator=(const CombatData&) = delete;
    CombatData(CombatData&&) noexcept;
    CombatData& operator=(CombatData&&) noexcept;

    // Parses one side map. True when taken: the record then holds exactly
    // what the map carries. False when the map is refused (not a map; a list
    // that is not an array of 32-bit integers; a value that is not a finite
    // number; a special attack that is not a map): the record is untouched
    // and the reason is logged (and written to refusal when given). An empty
    // list counts as absent.
    bool Init(const Json& side, std::string* refusal = nullptr);
    // Empties the three maps and forgets the cached furthest reach.
    void ClearData();
    // Nothing held.
    bool IsEmpty() const;

    // Each adds a new entry; a key already present is refused (logged) and
    // the first entry kept.
    void AddDataToDictionary(std::vector<int> list, EListType type);
    void AddDataToDictionary(float value, EValueType type);
    void AddDataToDictionary(const Json& map, EDictionaryType type);

    bool ExistsDataInDictionary(EListType type) const;
    bool ExistsDataInDictionary(EValueType type) const;
    bool ExistsDataInDictionary(EDictionaryType type) const;

    // The value, or VALUE_NOT_FOUND (-404) when absent (logged).
    float GetDataFromDictionary(EValueType type) const;
    // The special attack's settings, or an empty map when absent (logged).
    const Json& GetDataFromDictionary(EDictionaryType type) const;
    // The list, or nullptr when absent.
    TValuesList* GetDataFromDictionary(EListType type);
    const TValuesList* GetDataFromDictionary(EListType type) const;
    // The stored integers (not a copy), or an empty list when absent.
    const std::vector<int>& GetListFromDictionary(EListType type) const;

    // The list operations by list; -1 when the list is absent (logged).
    int GetNextValueFromList(EListType type);
    int GetNextNonZeroValueFromList(EListType type);
    int GetCurrentValueFromList(EListType type) const;
    int GetFirstValueFromList(EListType type) const;
    // Nothing when the list is absent.
    void IncrementIndexFromList(EListType type);

    // The largest of the six attack reaches (absent ones count as -404).
    // Cached once it is 0 or more, until the next Init.
    float GetFurthestAttackDistance();

    // What the record holds, under the wire's keys, in the wire's order:
    // lists as arrays, values as numbers, special attacks as maps.
    Json Describe() const;

    // Wire keys, for logs and traces.
    static const char* KeyOf(EListType type);
    static const char* KeyOf(EValueType type);
    static const char* KeyOf(EDictionaryType type);

private:
    std::map<EListType, TValuesList> valuesListDic;
    std::map<EValueType, float> valuesDic;
    std::map<EDictionaryType, std::unique_ptr<Json>> dataDic;
    float furthestAttackDistance = -1.0f;
};

}  // namespace Korvane
