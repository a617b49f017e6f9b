#include "combat/FightCharacterLog.h"

#include <nlohmann/json.hpp>

#include "combat/data/CombatActionsLogger.h"

namespace Korvane::FightCharacterLog {
namespace {

// Until the log's own entry writers exist: the entry's kind and its own
// keys, appended in order (the common keys come with the writers).
void Append(nlohmann::ordered_json entry) {
    CombatActionsLogger::GetInstance()->GetLogsList().push_back(std::move(entry));
}

}  // namespace

void Bleeding(const std::string& attacker, float totalDamage, float totalDuration, float tickDamage,
              float attackId, float tickId, float secondsBetweenTicks, const std::string& notes) {
    nlohmann::ordered_json entry;
    entry["type"] = "BLEEDING";
    entry["attacker"] = attacker;
    entry["total_damage"] = totalDamage;
    entry["total_duration"] = totalDuration;
    entry["tick_damage"] = tickDamage;
    entry["attack_id"] = attackId;
    entry["tick_id"] = tickId;
    entry["seconds_between_ticks"] = secondsBetweenTicks;
    entry["notes"] = notes;
    Append(std::move(entry));
}

void CheatDeathUsed(const std::string& user) {
    Append({{"type", "CHEAT_DEATH"}, {"user", user}});
}

void RollConsumed(const std::string& user) {
    Append({{"type", "ROLL"}, {"consumed_by", user}});
}

}  // namespace Korvane::FightCharacterLog
