/*
 * Turns the events of a running fight into JSON objects and collects them in one in-memory array.
 * Each Set...Log method fills in the fields of its own entry and hands it to Append, which adds
 * the shared readings, numbers the entry, stores it and passes it to the listener. The readings
 * come from a source that has to be registered before the first event, since entries made without
 * one are dropped with a warning. Most numbers travel as text made by DecimalText, while times and
 * durations travel as JSON numbers made by Number.
 */
#include "combat/data/CombatActionsLogger.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/core/Loose.h"

namespace Korvane {
namespace {

constexpr const char* K_TAG = "CombatActionsLogger";

// Indexed by the skill number given to SetSkillUseLog, so the order is part of the contract: 0 is
// tremor and 6 is hemorrhage.
constexpr std::array<const char*, 7> kSkillNames = {
    "tremor",          "devastating_attack", "intercept",  "demoralizing_howl",
    "bleeding_strike", "blind_rage",         "hemorrhage",
};

constexpr std::array<const char*, 5> kSkillEffects = {
    "stun", "damage", "player_stat_increase", "enemy_stat_decrease", "bleeding",
};

// The server matches fighters by their lower-cased object names.
std::string Lower(std::string_view name) {
    std::string out(name);
    // Only ASCII letters change, whatever the locale; other bytes, such as those of UTF-8
    // characters, pass through as they are.
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return out;
}

template <size_t N>
std::string NameOf(const std::array<const char*, N>& names, int value, const char* what) {
    // The sign is tested before the cast to size_t. An unknown value is reported but still logged
    // as its number, so skill 7 becomes "7" and the entry is kept.
    if (value >= 0 && static_cast<size_t>(value) < N)
        return names[static_cast<size_t>(value)];
    Platform::Log::Error(K_TAG, std::string("unknown ") + what + " " + std::to_string(value));
    return std::to_string(value);
}

// A JSON number of a float: whole values as integers, others in the float's
// shortest form, so 1.5 seconds travels as 1.5 and not 1.5000000001.
CombatActionsLogger::Json Number(double value) {
    // JSON has no NaN or infinity, so those become 0 here, whereas DecimalText spells them out.
    if (!std::isfinite(value))
        return 0;
    // The 9e15 bound keeps the cast within int64_t and below 2^53, where a double still holds
    // every integer exactly.
    if (value == std::floor(value) && std::fabs(value) < 9e15)
        return static_cast<int64_t>(value);
    return Platform::Loose::ParseDouble(CombatActionsLogger::DecimalText(static_cast<float>(value)))
        .value_or(0.0);
}

}  // namespace

CombatActionsLogger* CombatActionsLogger::GetInstance() {
    static CombatActionsLogger instance;
    return &instance;
}

CombatActionsLogger::CombatActionsLogger() : logsList(std::make_unique<Json>(Json::array())) {}

CombatActionsLogger::~CombatActionsLogger() = default;

void CombatActionsLogger::SetFightReadings(IFightReadings* readings) {
    m_readings = readings;
}

// Clears only if the caller's readings are still the registered ones, so a fight that ends late
// can't remove those of its successor.
void CombatActionsLogger::ClearFightReadings(const IFightReadings* readings) {
    if (m_readings == readings)
        m_readings = nullptr;
}

// Empties the array but leaves logId alone, so numbering carries on across a clear.
void CombatActionsLogger::ClearAttacksList() {
    *logsList = Json::array();
}

CombatActionsLogger::Json& CombatActionsLogger::GetLogsList() {
    return *logsList;
}

std::string CombatActionsLogger::DecimalText(float value) {
    if (std::isnan(value))
        return "NaN";
    if (std::isinf(value))
        return value > 0 ? "Infinity" : "-Infinity";
    // Also catches negative zero, which would otherwise print with a minus sign.
    if (value == 0.0f)
        return "0";
    // Rounded to 7 significant digits first; the exponent of the rounded
    // value decides between the fixed and the exponent form.
    char sci[32];
    std::snprintf(sci, sizeof sci, "%.6e", static_cast<double>(value));
    const char* e = std::strchr(sci, 'e');
    const int exponent = e ? std::atoi(e + 1) : 0;
    auto trimmed = [](std::string digits) {
        // Zeros are dropped only after a decimal point; without this test "1000000" would shrink
        // to "1".
        if (digits.find('.') != std::string::npos) {
            while (!digits.empty() && digits.back() == '0') digits.pop_back();
            if (!digits.empty() && digits.back() == '.')
                digits.pop_back();
        }
        return digits;
    };
    // Exponents from -4 to 6 use the fixed form. 12345678 rounds to 1.234568e+07 and gives
    // "1.234568E+07"; 0.00001 gives "1E-05".
    if (exponent < -4 || exponent >= 7) {
        std::string mantissa = trimmed(std::string(sci, e ? static_cast<size_t>(e - sci) : 0));
        char tail[16];
        std::snprintf(tail, sizeof tail, "E%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
        return mantissa + tail;
    }
    char fixed[48];
    // The precision keeps seven significant digits: 1234.5 has exponent 3, so three decimals give
    // "1234.500", trimmed to "1234.5". Over the allowed exponents it runs from 10 down to 0.
    std::snprintf(fixed, sizeof fixed, "%.*f", 6 - exponent, static_cast<double>(value));
    return trimmed(fixed);
}

// Returns false and leaves the entry untouched when no readings are registered. Hit points and
// time are read at the moment of logging, not when the event began.
bool CombatActionsLogger::AddCommonLogsToDic(Json& entry) {
    if (!m_readings) {
        Platform::Log::Warning(K_TAG, "no fight is running; the " +
                                          entry.value("type", std::string()) +
                                          " entry is not written");
        return false;
    }
    entry["player_hp"] = DecimalText(m_readings->PlayerHitPoints());
    entry["enemy_hp"] = DecimalText(m_readings->EnemyHitPoints());
    entry["time_since_combat_start"] = Number(m_readings->TimeSinceCombatStart());
    entry["log_id"] = logId;
    return true;
}

void CombatActionsLogger::Append(Json&& entry) {
    if (!AddCommonLogsToDic(entry))
        return;
    // Counted up only after the entry has taken its number, so dropped entries leave no gap. At
    // the int maximum it stays put instead of overflowing, and later entries share that id.
    if (logId < std::numeric_limits<int>::max())
        ++logId;
    logsList->push_back(std::move(entry));
    // The listener gets a reference to the stored element, which is valid only until the list next
    // grows or is cleared.
    if (m_entryListener)
        m_entryListener(logsList->back());
}

// There is one listener at a time: a new one replaces the last, and an empty one turns
// notification off.
void CombatActionsLogger::SetEntryListener(EntryListener listener) {
    m_entryListener = std::move(listener);
}

void CombatActionsLogger::SetAttackLog(std::string_view attacker, const TAttackValues& blow,
                                       float hitValue, bool blocked, std::string_view skillUsed,
                                       std::string_view notes) {
    Json entry = Json::object();
    entry["type"] = "ATTACK";
    entry["attacker"] = Lower(attacker);
    entry["attack_id"] = DecimalText(blow.attackId);
    entry["damage"] = DecimalText(blow.damage);
    entry["is_critical"] = blow.isCritical ? "True" : "False";
    entry["skills_multiplier_value"] = DecimalText(blow.skillsMultiplier);
    entry["passives_multiplier_value"] = DecimalText(blow.passivesMultiplier);
    entry["total_multiplier_value"] = DecimalText(blow.totalMultiplier);
    entry["bleed_value"] = DecimalText(blow.bleedDamage);
    entry["bleed_duration"] = DecimalText(blow.bleedDuration);
    entry["attack_multiplier_value"] = DecimalText(hitValue);
    entry["blocked"] = blocked ? "true" : "false";
    entry["skill_used"] = std::string(skillUsed);
    entry["notes"] = std::string(notes);
    Append(std::move(entry));
}

void CombatActionsLogger::SetBleedingLog(std::string_view attacker, float totalDamage,
                                         float totalDuration, float tickDamage, float attackId,
                                         int tickId, float secondsBetweenTicks,
                                         std::string_view notes) {
    Json entry = Json::object();
    entry["type"] = "BLEEDING";
    entry["attacker"] = Lower(attacker);
    entry["total_damage"] = DecimalText(totalDamage);
    entry["total_duration"] = DecimalText(totalDuration);
    entry["tick_damage"] = DecimalText(tickDamage);
    entry["attack_id"] = DecimalText(attackId);
    entry["tick_id"] = std::to_string(tickId);
    entry["seconds_between_ticks"] = DecimalText(secondsBetweenTicks);
    entry["notes"] = std::string(notes);
    Append(std::move(entry));
}

void CombatActionsLogger::SetSkillUseLog(int skillName, std::string_view user) {
    Json entry = Json::object();
    entry["type"] = "SKILL";
    entry["attacker"] = Lower(user);
    entry["skill_name"] = NameOf(kSkillNames, skillName, "special attack");
    Append(std::move(entry));
}

void CombatActionsLogger::SetSkillEffectLog(int effect, std::string_view info,
                                            std::string_view subject, bool starts,
                                            std::string_view value, float duration) {
    Json entry = Json::object();
    entry["type"] = "SKILL_EFFECT";
    entry["skill_effect"] = NameOf(kSkillEffects, effect, "special-attack effect");
    entry["info"] = std::string(info);
    entry["subject"] = Lower(subject);
    entry["status"] = starts ? "starts" : "ends";
    // Only a starting effect carries duration and value; an "ends" entry lacks both keys, so
    // readers must not expect them.
    if (starts) {
        entry["duration"] = Number(duration);
        entry["value"] = std::string(value);
    }
    Append(std::move(entry));
}

void CombatActionsLogger::SetReflectedDamageLog(std::string_view subject, float blockedDamage,
                                                float reflectedDamage) {
    Json entry = Json::object();
    entry["type"] = "REFLECTED_DAMAGE";
    entry["subject"] = std::string(subject);
    entry["original_damage"] = DecimalText(blockedDamage);
    entry["reflected_damage"] = DecimalText(reflectedDamage);
    Append(std::move(entry));
}

// Gives just the type and the name; hit points, time and log_id are added in Append.
void CombatActionsLogger::SetRollConsumedLog(std::string_view user) {
    Json entry = Json::object();
    entry["type"] = "ROLL";
    entry["consumed_by"] = Lower(user);
    Append(std::move(entry));
}

void CombatActionsLogger::SetCheatDeathUsedLog(std::string_view user) {
    Json entry = Json::object();
    entry["type"] = "CHEAT_DEATH";
    entry["user"] = Lower(user);
    Append(std::move(entry));
}

}  // namespace Korvane
