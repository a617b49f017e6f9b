// Senders of the fights: the requests that start a campaign, arena or
// tower-event fight or the first tutorial fight, the fight report, and the
// learned fighting style.

#include <array>
#include <charconv>
#include <cmath>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "combat/data/CombatDataManager.h"
#include "connection/CoreManager.h"
#include "foundation/data/CharacterManager.h"
#include "platform/core/Log.h"

namespace Korvane {
namespace {

// Fight requests carry only the ids that name the opponent, node or event room. After the fight,
// the report joins the caller's log with the result kept in CombatDataManager, and the learned
// values are read from CharacterManager::Player. Both of those must therefore be up to date before
// the matching sender is called.
constexpr const char* K_TAG = "CoreManager";

// A float as the number it reads as (0.3f goes out as 0.3, not
// 0.30000001192092896); a value that is not finite goes out as 0.
double WireFloat(float value) {
    // JSON has no form for NaN or infinity, so they are replaced before the conversion.
    if (!std::isfinite(value))
        return 0.0;
    // to_chars writes the shortest text that reads back as the same float, and 32 characters are
    // ample for it. Parsing that text as a double gives the nearest double to the short decimal:
    // 0.3f becomes "0.3", then 0.3.
    std::array<char, 32> text{};
    const auto written = std::to_chars(text.data(), text.data() + text.size(), value);
    // Starts as the plainly widened value, which from_chars leaves in place if it cannot parse the
    // text.
    double wide = value;
    std::from_chars(text.data(), written.ptr, wide);
    return wide;
}

}  // namespace

void CoreManager::S_TryToFightCampaignNode(int id) {
    Platform::Log::Info(K_TAG, "S_TryToFightCampaignNode: node " + std::to_string(id));
    Json& data = BeginCommand();
    data["node_excel_id"] = id;
    SendCommandToServer("c_try_to_fight_campaign_node", data, true);
}

void CoreManager::S_TryToFightArena(std::string_view enemyCharacterId) {
    Json& data = BeginCommand();
    data["enemy_character_id"] = std::string(enemyCharacterId);
    SendCommandToServer("c_try_to_fight_arena", data, true);
}

void CoreManager::S_TryToFightTowerEvent(int eventExcelId, int fightType, std::string_view roomId) {
    Json& data = BeginCommand();
    data["event_excel_id"] = eventExcelId;
    data["tower_event_fight_type"] = fightType;
    data["room_id"] = std::string(roomId);
    SendCommandToServer("c_try_to_fight_tower_event", data, true);
}

// Same payload as S_TryToFightArena; only the command name tells a check from a fight.
void CoreManager::S_TryToCheckEnemyAvailable(std::string_view enemyCharacterId) {
    Json& data = BeginCommand();
    data["enemy_character_id"] = std::string(enemyCharacterId);
    SendCommandToServer("c_try_to_check_enemy_available", data, true);
}

void CoreManager::C_GetTutorialFightData() {
    SendCommandToServer("c_get_tutorial_fight_data", BeginCommand(), true);
}

void CoreManager::S_SendCombatReport(const Json& log) {
    const CombatDataManager& fight = *CombatDataManager::GetInstance();
    Json& data = BeginCommand();
    // The report goes out either way, since the id, winner and enemy HP still matter without the
    // log; "log" stays a list in both cases.
    if (log.is_array()) {
        data["log"] = log;
    } else {
        Platform::Log::Error(K_TAG, "S_SendCombatReport: the fight log is not a list; sent empty");
        data["log"] = Json::array();
    }
    // These describe the last fight stored, so send the report before another fight replaces them.
    data["fight_id"] = fight.LastFightId;
    data["winner"] = static_cast<int>(fight.LastFightWinner);
    data["end_combat_enemy_hp"] = fight.EndCombatEnemyHP;
    SendCommandToServer("c_send_combat_report", data, true);
}

void CoreManager::S_TryToUpdateAILearnerValues() {
    static constexpr std::array<std::pair<EAIStat, const char*>, 5> kStats{{
        {EAIStat::AGGRESSIVITY, "aggressivity"},
        {EAIStat::BRUTALITY, "brutality"},
        {EAIStat::DEXTERITY, "dexterity"},
        {EAIStat::PARRY, "parry"},
        {EAIStat::INTELLIGENCE, "intelligence"},
    }};
    const auto& learned = CharacterManager::Player.LearnedAI;
    Json& data = BeginCommand();
    for (const auto& [stat, key] : kStats) {
        const auto it = learned.find(stat);
        // A stat not learned yet goes out as 0, so all five keys are present in each update.
        data[key] = WireFloat(it == learned.end() ? 0.0f : it->second);
    }
    SendCommandToServer("c_try_to_update_character_AI_learner_values", data, true);
}

}  // namespace Korvane
