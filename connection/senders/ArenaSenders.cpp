// Senders of the arena: its log, the opponents to attack, an opponent's public
// data, the tournament and the rankings.

#include <string>

#include <nlohmann/json.hpp>

#include "connection/CoreManager.h"

namespace Korvane {

// Each sender here turns one call into one server command: it takes the payload from BeginCommand,
// adds a field where the command needs one, and passes both to SendCommandToServer. The senders
// return nothing, so a caller gets no answer from the call itself. The literal is the name that
// goes out, whatever prefix the method has.
void CoreManager::C_GetArenaLogList() {
    SendCommandToServer("c_get_arena_log_list", BeginCommand(), true);
}

void CoreManager::C_GetArenaAttackList() {
    SendCommandToServer("c_get_arena_attack_list", BeginCommand(), true);
}

void CoreManager::S_RefreshArenaAttackList() {
    SendCommandToServer("c_refresh_arena_attack_list", BeginCommand(), true);
}

void CoreManager::S_GetEnemyPublicData(std::string_view characterId) {
    Json& data = BeginCommand();
    // Copied into the payload, so the caller's buffer need not outlive the call.
    data["character_to_get_data_id"] = std::string(characterId);
    SendCommandToServer("c_get_enemy_public_data", data, true);
}

void CoreManager::C_GetCurrentTournamentData() {
    SendCommandToServer("c_get_current_tournament_data", BeginCommand(), true);
}

void CoreManager::C_GetCurrentTournamentRanking() {
    SendCommandToServer("c_get_current_tournament_ranking", BeginCommand(), true);
}

void CoreManager::C_GetPreviousTournamentRanking() {
    SendCommandToServer("c_get_previous_tournament_ranking", BeginCommand(), true);
}

void CoreManager::C_GetGlobalRanking() {
    SendCommandToServer("c_get_global_ranking", BeginCommand(), true);
}

}  // namespace Korvane
