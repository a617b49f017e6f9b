#pragma once
// The fight-log entries the fighter writes: bleeding ticks, cheat death and
// dodge rolls. One place for them, so the fighter's rules read the same
// whichever writer of the log serves them.

#include <string>

namespace Korvane::FightCharacterLog {

void Bleeding(const std::string& attacker, float totalDamage, float totalDuration, float tickDamage,
              float attackId, float tickId, float secondsBetweenTicks, const std::string& notes);
void CheatDeathUsed(const std::string& user);
void RollConsumed(const std::string& user);

}  // namespace Korvane::FightCharacterLog
