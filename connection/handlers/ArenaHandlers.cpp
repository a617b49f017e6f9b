// Arena: the arena, auto-fight and fighter-AI constants, the attack and log
// lists, rank, protection, being attacked, tournaments and rankings.

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "connection/CoreManager.h"
#include "connection/handlers/SubcommandReader.h"
#include "foundation/data/CharacterManager.h"
#include "foundation/data/GlobalInfo.h"

namespace Korvane {

// All thirteen are required; they are written together, in this order.
void CoreManager::r_UpdateArenaConstantsInfo(const Json& inputDic) {
    const SubcommandReader in(inputDic);
    int medalsPerCombat = 0;
    int medalsPercentageToSteal = 0;
    int protectionMinutes = 0;
    int minEnterLevel = 0;
    int unlockMedalsReward = 0;
    int secondsToAutoReplay = 0;
    int maxAutoCombats = 0;
    int aiMaxAttacksReceived = 0;
    int globalRatingLoseValue = 0;
    bool aiCanDodgeInPriority = false;
    float aiDodgeDistanceOffset = 0;
    float aiStopDistanceOffset = 0;
    float adCombatProbability = 0;
    // The reads stop at the first failure and the handler returns, so the zeros and false set
    // above are never stored as constants; GlobalInfo keeps its earlier values.
    if (!in.Int("medals_per_combat", medalsPerCombat) ||
        !in.Int("medals_percentage_to_steal", medalsPercentageToSteal) ||
        !in.Int("protection_minutes", protectionMinutes) ||
        !in.Int("arena_min_enter_level", minEnterLevel) ||
        !in.Int("arena_unlock_medals_reward", unlockMedalsReward) ||
        !in.Int("seconds_to_auto_replay_combat", secondsToAutoReplay) ||
        !in.Int("max_number_of_auto_combats", maxAutoCombats) ||
        !in.Int("ai_initial_max_attacks_received_to_force_attack", aiMaxAttacksReceived) ||
        !in.Int("arena_global_rating_lose_value", globalRatingLoseValue) ||
        !in.Bool("can_ai_dodge_in_priority_state", aiCanDodgeInPriority) ||
        !in.Float("ai_dodge_distance_offset", aiDodgeDistanceOffset) ||
        !in.Float("ai_stop_distance_offset", aiStopDistanceOffset) ||
        !in.Float("ad_combat_probability", adCombatProbability))
        return;
    // No event follows these writes. Code that copied a constant earlier is not told from here and
    // has to read GlobalInfo again to see the new value.
    GlobalInfo& info = GlobalInfo::GetInstance();
    info.ArenaMedalsPerCombat = medalsPerCombat;
    info.ArenaMedalsPercentageToSteal = medalsPercentageToSteal;
    info.ArenaProtectionMinutes = protectionMinutes;
    info.ArenaMinEnterLevel = minEnterLevel;
    info.ArenaUnlockMedalsReward = unlockMedalsReward;
    info.SecondsToAutoReplayCombat = secondsToAutoReplay;
    // The field's name differs from its key, "max_number_of_auto_combats".
    info.MaxNumberOfAutoCombatSequence = maxAutoCombats;
    info.AiInitialMaxAttacksReceivedToForceAttack = aiMaxAttacksReceived;
    info.ArenaGlobalRatingLoseValue = globalRatingLoseValue;
    info.CanAiDodgeInPriorityState = aiCanDodgeInPriority;
    info.AiDodgeDistanceOffset = aiDodgeDistanceOffset;
    info.AiStopDistanceOffset = aiStopDistanceOffset;
    info.AdCombatProbability = adCombatProbability;
}

void CoreManager::r_ArenaLogListUpdated(const Json& inputDic) {
    // Only the value under "data" is passed on, not the map around it. Without that value no event
    // is raised, so a listener must not count on an answer to each message.
    if (const Json* data = SubcommandReader(inputDic).OptionalValue("data"))
        ArenaLogListReceived.Invoke(*data, std::string());
}

void CoreManager::r_ArenaAttackListUpdated(const Json& inputDic) {
    // Works like the log list above but raises its own event, so the two lists need no marker to
    // be told apart.
    if (const Json* data = SubcommandReader(inputDic).OptionalValue("data"))
        ArenaAttackListReceived.Invoke(*data, std::string());
}

// The arrival of the message is the whole signal; its content is ignored.
void CoreManager::r_ArenaFightNotAvailable(const Json&) {
    OnEnemyNotAvailable.Invoke();
}

// A rank that does not parse changes nothing and raises nothing.
void CoreManager::r_UpdateRank(const Json& inputDic) {
    const std::optional<int> rank = SubcommandReader(inputDic).OptionalInt("rank");
    // Tests whether a rank was read, not its value, so a rank of 0 is stored and announced like
    // any other.
    if (!rank)
        return;
    CharacterManager::Player.RankPoints = *rank;
    PlayerRankUpdated.Invoke(*rank);
}

// Protection ends that many seconds from now on the local wall clock.
void CoreManager::r_UpdateProtectionTime(const Json& inputDic) {
    // The server sends a duration, which is turned into an end time once, on arrival. With 3600
    // the stored end is one hour ahead, and no countdown has to be kept up to date.
    const std::optional<int> seconds =
        SubcommandReader(inputDic).OptionalInt("seconds_to_end_protection_time");
    if (!seconds)
        return;
    CharacterManager::Player.ProtectionEndTime = HandlerMath::WallClockIn(*seconds);
    // Passes the stored value instead of working it out again, so the listeners and the record
    // hold the same end time.
    PlayerProtectionTimeUpdated.Invoke(CharacterManager::Player.ProtectionEndTime);
}

void CoreManager::r_IsBeingAttackedInArena(const Json& inputDic) {
    bool attacked = false;
    if (!SubcommandReader(inputDic).Bool("is_being_attacked", attacked))
        return;
    // The event carries no value, so the flag must be in the record before it is raised. It is
    // raised for false as well as true, and also when the flag has not changed.
    CharacterManager::Player.IsBeingAttackedInArena = attacked;
    OnIsBeingAttackedInArena.Invoke();
}

// Forwards the whole map without reading or storing any of it, so checking its content is left to
// the listeners.
void CoreManager::r_UpdateCurrentTournamentData(const Json& inputDic) {
    OnCurrentTournamentDataUpdated.Invoke(inputDic);
}

void CoreManager::r_UpdateTournamentRankingInfo(const Json& inputDic) {
    // Both rankings share one event, and the second argument is what tells this one from the
    // global ranking below.
    OnRankingInfoUpdated.Invoke(inputDic, EArenaRankingType::TOURNAMENT);
}

void CoreManager::r_UpdateGlobalRankingInfo(const Json& inputDic) {
    OnRankingInfoUpdated.Invoke(inputDic, EArenaRankingType::GLOBAL);
}

}  // namespace Korvane
