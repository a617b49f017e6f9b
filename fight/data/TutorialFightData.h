#pragma once
// The server's answer to "c_get_tutorial_fight_data" ("s_load_tutorial_
// characters", raised as CoreManager::LoadTutorialCharactersReceived): the
// character maps of the player's and the opponent's fighter of the first
// tutorial fight, which the tutorial fight's starter loads before it loads
// "arena02" and "combatLogic".
//
// Read only takes a reply whose "player_data" and "enemy_data" are both
// maps; the pointers refer into the reply and live as long as it does.

#include <optional>

#include <nlohmann/json_fwd.hpp>

namespace Korvane {

struct TutorialFightData {
    using Json = nlohmann::ordered_json;

    const Json* playerData = nullptr;
    const Json* enemyData = nullptr;

    // Nothing (logged) when either map is missing or not a map.
    static std::optional<TutorialFightData> Read(const Json& reply);
};

}  // namespace Korvane
