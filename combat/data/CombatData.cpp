/*
 * Turns one side's JSON map into three typed stores, keyed by enumeration, and serves reads from
 * them during a fight. The key tables at the top drive both directions: Init walks them to parse,
 * Describe walks them to write the same keys back. Init fills a temporary record through the
 * AddDataToDictionary overloads and moves it in only after the last key has passed. List reads go
 * through the TValuesList that holds the numbers, so a caller that advances a list changes what
 * the next caller gets from it.
 */
#include "combat/data/CombatData.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <utility>

#include <nlohmann/json.hpp>

#include "foundation/util/Constants.h"
#include "platform/core/Log.h"
#include "platform/core/Loose.h"

namespace Korvane {
namespace {

constexpr const char* K_TAG = "CombatData";

// One table row, tying a wire key to the enumerator it is stored under. The template lets KeyIn
// search the list, value and special attack tables with the same code.
template <typename E>
struct Key {
    const char* key;
    E type;
};

// Parse order is the order of these tables.
constexpr std::array<Key<EListType>, 6> kLists = {{
    {"normal_damage", EListType::NORMAL_DAMAGE},
    {"blocked_damage", EListType::BLOCKED_DAMAGE},
    {"reflected_damage_chance_rolls", EListType::REFLECTED_DAMAGE_CHANCE_ROLLS},
    {"critical_chance_rolls", EListType::CRITICAL_CHANCE_ROLLS},
    {"bleeding_chance_rolls", EListType::BLEEDING_CHANCE_ROLLS},
    {"miss_chance_rolls", EListType::MISS_CHANCE_ROLLS},
}};

// Rows are in wire order, which is not enumeration order: "hitpoints" comes first although
// HITPOINTS is 1, so a row can't be found by using the enumerator as an index. The declared size
// has to equal the number of rows. A larger size still compiles and pads the array with null keys,
// which Init would then look up.
constexpr std::array<Key<EValueType>, 32> kValues = {{
    {"hitpoints", EValueType::HITPOINTS},
    {"init_hitpoints", EValueType::INIT_HITPOINTS},
    {"min_distance_to_attack", EValueType::DISTANCE_TO_ATTACK},
    {"min_distance_to_hit", EValueType::DISTANCE_TO_HIT},
    {"min_distance_to_thrust", EValueType::DISTANCE_TO_THRUST},
    {"max_fov_angle", EValueType::MAX_FOV_ANGLE},
    {"normal_hit_value", EValueType::NORMAL_HIT_VALUE},
    {"blocked_hit_value", EValueType::BLOCKED_HIT_VALUE},
    {"far_distance", EValueType::FAR_DISTANCE},
    {"max_idle_time", EValueType::MAX_IDLE_TIME},
    {"skill_usage_min_freq", EValueType::SKILL_USAGE_MIN_FREQ},
    {"skill_usage_max_freq", EValueType::SKILL_USAGE_MAX_FREQ},
    {"ai_aggressivity", EValueType::AI_AGGRESSIVITY},
    {"ai_parry", EValueType::AI_PARRY},
    {"ai_intelligence", EValueType::AI_INTELLIGENCE},
    {"center", EValueType::CENTER_ATTACK_DISTANCE},
    {"up_left", EValueType::UP_LEFT_ATTACK_DISTANCE},
    {"up_right", EValueType::UP_RIGHT_ATTACK_DISTANCE},
    {"down_left", EValueType::DOWN_LEFT_ATTACK_DISTANCE},
    {"down_right", EValueType::DOWN_RIGHT_ATTACK_DISTANCE},
    {"loaded", EValueType::LOADED_ATTACK_DISTANCE},
    {"above_hp_threshold_value", EValueType::ABOVE_HP_THRESHOLD_VALUE},
    {"above_hp_damage_multiplier_value", EValueType::ABOVE_HP_DAMAGE_MULTIPLIER_VALUE},
    {"below_hp_threshold_value", EValueType::BELOW_HP_THRESHOLD_VALUE},
    {"below_hp_damage_multiplier_value", EValueType::BELOW_HP_DAMAGE_MULTIPLIER_VALUE},
    {"reflected_damage_multiplier", EValueType::REFLECTED_DAMAGE_MULTIPLIER},
    {"reflected_damage_chance", EValueType::REFLECTED_DAMAGE_CHANCE},
    {"critical_damage_multiplier", EValueType::CRITICAL_DAMAGE_MULTIPLIER},
    {"bleeding_damage_multiplier", EValueType::BLEEDING_DAMAGE_MULTIPLIER},
    {"bleeding_duration", EValueType::BLEEDING_DURATION},
    {"roll_cooldown", EValueType::ROLL_COOLDOWN},
    {"cheat_death_roll", EValueType::CHEAT_DEATH_ROLL},
}};

constexpr std::array<Key<EDictionaryType>, 7> kDictionaries = {{
    {"tremor_skill_data", EDictionaryType::TREMOR_SKILL_DATA},
    {"devastating_attack_skill_data", EDictionaryType::DEVASTATING_ATTACK_SKILL_DATA},
    {"intercept_skill_data", EDictionaryType::INTERCEPT_SKILL_DATA},
    {"demoralizing_howl_skill_data", EDictionaryType::DEMORALIZING_HOWL_SKILL_DATA},
    // The bleeding strike travels under this key.
    {"trauma_skill_data", EDictionaryType::BLEEDING_STRIKE_SKILL_DATA},
    {"blind_rage_skill_data", EDictionaryType::BLIND_RAGE_SKILL_DATA},
    {"hemorrhage_skill_data", EDictionaryType::HEMORRHAGE_SKILL_DATA},
}};

// The reaches GetFurthestAttackDistance compares. A new attack direction has to be added here as
// well as to kValues, or its reach is parsed but left out of the maximum.
constexpr std::array<EValueType, 6> kReaches = {
    EValueType::CENTER_ATTACK_DISTANCE,     EValueType::UP_LEFT_ATTACK_DISTANCE,
    EValueType::UP_RIGHT_ATTACK_DISTANCE,   EValueType::DOWN_LEFT_ATTACK_DISTANCE,
    EValueType::DOWN_RIGHT_ATTACK_DISTANCE, EValueType::LOADED_ATTACK_DISTANCE,
};

// Linear search by enumerator. An enumerator without a row gives "?" instead of a null pointer, so
// the log lines that append the result to a std::string stay valid.
template <typename E, size_t N>
const char* KeyIn(const std::array<Key<E>, N>& table, E type) {
    for (const Key<E>& entry : table)
        if (entry.type == type)
            return entry.key;
    return "?";
}

// Floats as the shortest text that reads back the same, so 1.2f shows as 1.2.
CombatData::Json ShortNumber(float value) {
    // Whole numbers below a billion in size are written as integers, so 40.0f comes out as 40 and
    // not 40.0. The size limit also keeps the cast within int64_t, and infinity fails it.
    if (value == std::floor(value) && std::fabs(value) < 1e9f)
        return static_cast<int64_t>(value);
    char buf[32];
    // Casting 1.2f straight to double would show 1.2000000476837158. to_chars gives the shortest
    // text for the float, "1.2", and parsing that as a double gives the number that prints as 1.2.
    // Should either step fail, the plain cast is used.
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    if (ec != std::errc())
        return static_cast<double>(value);
    return Platform::Loose::ParseDouble(std::string_view(buf, static_cast<size_t>(end - buf)))
        .value_or(static_cast<double>(value));
}

}  // namespace

// The special members are defined here because the header sees only a forward declaration of the
// JSON type. Destroying or moving the unique_ptr<Json> entries needs the complete type, so
// defaulting these in the header would not compile for its users.
CombatData::CombatData() = default;
CombatData::~CombatData() = default;
CombatData::CombatData(CombatData&&) noexcept = default;
CombatData& CombatData::operator=(CombatData&&) noexcept = default;

const char* CombatData::KeyOf(EListType type) {
    return KeyIn(kLists, type);
}
const char* CombatData::KeyOf(EValueType type) {
    return KeyIn(kValues, type);
}
const char* CombatData::KeyOf(EDictionaryType type) {
    return KeyIn(kDictionaries, type);
}

bool CombatData::Init(const Json& side, std::string* refusal) {
    // Shared exit for each refusal: logs the reason, copies it to the caller's string if one was
    // given, and returns false so that a check can refuse in a single statement.
    auto refuse = [&](const std::string& why) {
        Platform::Log::Error(K_TAG, "fight data refused: " + why);
        if (refusal)
            *refusal = why;
        return false;
    };
    if (!side.is_object())
        return refuse("a side is not a map");
    // Parsed aside and taken only whole: a refused map never leaves half a
    // record behind.
    CombatData parsed;
    for (const Key<EListType>& entry : kLists) {
        // A missing key is not an error. It is skipped here and shows up later as an absent entry,
        // so an empty side map is accepted and leaves the record empty.
        const Json* list = Platform::Loose::Find(side, entry.key);
        if (!list)
            continue;
        if (!list->is_array()) {
            return refuse(std::string("\"") + entry.key + "\" is not a list");
        }
        std::vector<int> values;
        values.reserve(list->size());
        for (const Json& element : *list) {
            const std::string text = Platform::Loose::ToText(element);
            const std::optional<int> value = Platform::Loose::ParseInt(text);
            // Numbers and numeric strings both pass, so 12 and "12" store the same integer. The
            // type test is separate from the parse so that a boolean, null or nested element is
            // refused whatever its text looks like. One bad element refuses the whole side, not
            // just its list.
            if (!value || !(element.is_number() || element.is_string())) {
                return refuse(std::string("\"") + entry.key + "\" holds \"" + text +
                              "\", not a 32-bit integer");
            }
            values.push_back(*value);
        }
        // Nothing to hand out: read as absent.
        if (!values.empty())
            parsed.AddDataToDictionary(std::move(values), entry.type);
    }
    for (const Key<EValueType>& entry : kValues) {
        const Json* value = Platform::Loose::Find(side, entry.key);
        if (!value)
            continue;
        const std::string text = Platform::Loose::ToText(*value);
        // Same rule as for list elements: a number or a string holding one. Other JSON types
        // become nullopt without being parsed and are refused below.
        const std::optional<float> number = (value->is_number() || value->is_string())
                                                ? Platform::Loose::ParseFloat(text)
                                                : std::nullopt;
        if (!number) {
            return refuse(std::string("\"") + entry.key + "\" is \"" + text +
                          "\", not a finite number");
        }
        parsed.AddDataToDictionary(*number, entry.type);
    }
    for (const Key<EDictionaryType>& entry : kDictionaries) {
        const Json* map = Platform::Loose::Find(side, entry.key);
        if (!map)
            continue;
        if (!map->is_object()) {
            return refuse(std::string("\"") + entry.key + "\" is not a map");
        }
        // Only the outer type is checked. The settings inside are stored as they came, so whoever
        // reads a special attack has to validate its fields. The add can't hit a duplicate, since
        // parsed starts empty and each enumerator has one row.
        parsed.AddDataToDictionary(*map, entry.type);
    }
    *this = std::move(parsed);
    // The cached reach belongs to the values just replaced. Leaving an old one in place would make
    // GetFurthestAttackDistance answer for the previous fight.
    furthestAttackDistance = -1.0f;
    return true;
}

void CombatData::ClearData() {
    valuesListDic.clear();
    valuesDic.clear();
    dataDic.clear();
    // An emptied record has no reach to remember.
    furthestAttackDistance = -1.0f;
}

bool CombatData::IsEmpty() const {
    return valuesListDic.empty() && valuesDic.empty() && dataDic.empty();
}

// The presence test comes before the list is moved into its wrapper, so a refused duplicate leaves
// the stored list and its position untouched.
void CombatData::AddDataToDictionary(std::vector<int> list, EListType type) {
    if (valuesListDic.count(type)) {
        Platform::Log::Error(K_TAG, std::string("list already present: ") + KeyOf(type));
        return;
    }
    valuesListDic.emplace(type, TValuesList(std::move(list)));
}

void CombatData::AddDataToDictionary(float value, EValueType type) {
    // emplace does not overwrite, so the first value stays and the false in second is what reveals
    // the duplicate.
    if (!valuesDic.emplace(type, value).second)
        Platform::Log::Error(K_TAG, std::string("value already present: ") + KeyOf(type));
}

void CombatData::AddDataToDictionary(const Json& map, EDictionaryType type) {
    if (dataDic.count(type)) {
        Platform::Log::Error(K_TAG, std::string("special attack already present: ") + KeyOf(type));
        return;
    }
    // The record keeps its own copy of the map, so the parsed message may be destroyed afterwards.
    dataDic.emplace(type, std::make_unique<Json>(map));
}

bool CombatData::ExistsDataInDictionary(EListType type) const {
    return valuesListDic.count(type) != 0;
}
bool CombatData::ExistsDataInDictionary(EValueType type) const {
    return valuesDic.count(type) != 0;
}
bool CombatData::ExistsDataInDictionary(EDictionaryType type) const {
    return dataDic.count(type) != 0;
}

// The not-found result is an ordinary float that would pass unnoticed into a calculation. Where a
// value may be missing, ask ExistsDataInDictionary first, which also avoids the error log.
float CombatData::GetDataFromDictionary(EValueType type) const {
    const auto it = valuesDic.find(type);
    if (it == valuesDic.end()) {
        Platform::Log::Error(K_TAG, std::string("no value ") + KeyOf(type));
        return Constants::VALUE_NOT_FOUND;
    }
    return it->second;
}

// The reference points into the record. It must not be kept across ClearData or a successful Init,
// both of which destroy the stored map.
const CombatData::Json& CombatData::GetDataFromDictionary(EDictionaryType type) const {
    const auto it = dataDic.find(type);
    if (it == dataDic.end()) {
        Platform::Log::Error(K_TAG, std::string("no special attack ") + KeyOf(type));
        return Platform::Loose::EmptyMap();
    }
    return *it->second;
}

// Silent on absence, unlike the value and special attack reads, so Describe and
// IncrementIndexFromList can probe without logging errors. The pointer is owned by the record and
// lasts until ClearData or the next successful Init.
TValuesList* CombatData::GetDataFromDictionary(EListType type) {
    const auto it = valuesListDic.find(type);
    return it == valuesListDic.end() ? nullptr : &it->second;
}

const TValuesList* CombatData::GetDataFromDictionary(EListType type) const {
    const auto it = valuesListDic.find(type);
    return it == valuesListDic.end() ? nullptr : &it->second;
}

const std::vector<int>& CombatData::GetListFromDictionary(EListType type) const {
    // Static, so the reference returned for an absent list outlives the call.
    static const std::vector<int> kEmpty;
    const TValuesList* list = GetDataFromDictionary(type);
    return list ? list->GetData() : kEmpty;
}

namespace {

// Adds the error log that the plain lookup leaves out, then passes the pointer through. List is
// deduced as const or non-const TValuesList, which lets the advancing and the read-only operations
// share it.
template <typename List>
List* FoundList(List* list, EListType type) {
    if (!list)
        Platform::Log::Error(K_TAG, std::string("no list ") + CombatData::KeyOf(type));
    return list;
}

}  // namespace

// Not const, because the draw moves the list's position. GetCurrentValueFromList is the const way
// to look at a list without advancing it.
int CombatData::GetNextValueFromList(EListType type) {
    TValuesList* list = FoundList(GetDataFromDictionary(type), type);
    return list ? list->GetNextValue() : TValuesList::K_NO_VALUE;
}

int CombatData::GetNextNonZeroValueFromList(EListType type) {
    TValuesList* list = FoundList(GetDataFromDictionary(type), type);
    return list ? list->GetNextNonZeroValue() : TValuesList::K_NO_VALUE;
}

int CombatData::GetCurrentValueFromList(EListType type) const {
    const TValuesList* list = FoundList(GetDataFromDictionary(type), type);
    return list ? list->GetCurrentValue() : TValuesList::K_NO_VALUE;
}

int CombatData::GetFirstValueFromList(EListType type) const {
    const TValuesList* list = FoundList(GetDataFromDictionary(type), type);
    return list ? list->GetFirstValue() : TValuesList::K_NO_VALUE;
}

void CombatData::IncrementIndexFromList(EListType type) {
    if (TValuesList* list = GetDataFromDictionary(type))
        list->IncrementIndex();
}

float CombatData::GetFurthestAttackDistance() {
    if (furthestAttackDistance >= 0.0f)
        return furthestAttackDistance;
    // Starts from the first reach, not from zero, so a record with no reaches returns -404. With a
    // center reach of 1.5 and the others absent, the maximum is 1.5 and is cached. A negative
    // result fails the test at the top, so the next call searches again and logs each missing
    // reach again.
    float furthest = GetDataFromDictionary(kReaches.front());
    for (size_t i = 1; i < kReaches.size(); ++i)
        furthest = std::max(furthest, GetDataFromDictionary(kReaches[i]));
    furthestAttackDistance = furthest;
    return furthest;
}

// ordered_json keeps insertion order, so walking the tables yields wire order; walking the maps
// would yield enumeration order. Values are looked up in valuesDic directly because
// GetDataFromDictionary would log an error for each absent one.
CombatData::Json CombatData::Describe() const {
    Json out = Json::object();
    for (const Key<EListType>& entry : kLists)
        if (const TValuesList* list = GetDataFromDictionary(entry.type))
            out[entry.key] = list->GetData();
    for (const Key<EValueType>& entry : kValues)
        if (const auto it = valuesDic.find(entry.type); it != valuesDic.end())
            out[entry.key] = ShortNumber(it->second);
    for (const Key<EDictionaryType>& entry : kDictionaries)
        if (const auto it = dataDic.find(entry.type); it != dataDic.end())
            out[entry.key] = *it->second;
    return out;
}

}  // namespace Korvane
