#pragma once
// The starter of the first tutorial fight. It sits in the scene that is open
// when the first character data of a start-up arrives (the "connection"
// scene) and answers ConnectionManager::OnStartFightTutorial while enabled:
//
//   OnStartFightTutorial -> "c_get_tutorial_fight_data"
//   "s_load_tutorial_characters" {"player_data", "enemy_data"}
//                        -> player's items applied, then its opponent's;
//                           player_data into player, enemy_data into its
//                           m_enemy (player first); "MENU_MUSIC" stopped,
//                           "arena02" with "combatLogic" loaded
//
// The fight always takes place in the second arena. Without a player fighter
// in the scene only the two records are filled (logged): the fight scene's
// fighters bind to them.

#include <memory>

#include <nlohmann/json_fwd.hpp>

#include "platform/core/Component.h"

namespace Korvane {

class FightCharacter;

class NewTutorialCombatHelper : public Platform::Component {
public:
    using Json = nlohmann::ordered_json;

    // Receives the player's tutorial character; its m_enemy the opponent.
    Platform::Ref<FightCharacter> player;

    NewTutorialCombatHelper();
    ~NewTutorialCombatHelper() override;

    // The player's and the opponent's character maps of the last reply; null before it.
    const Json* PlayerData() const { return m_playerData.get(); }
    const Json* EnemyData() const { return m_enemyData.get(); }
    bool IsWaitingForCharacters() const { return m_repliesListener != 0; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void GetTutorialFightData();
    void OnTutorialCharactersReceived(const Json& inputDic);
    void DetachReplies();

    int m_startListener = 0;
    int m_repliesListener = 0;
    std::unique_ptr<Json> m_playerData;
    std::unique_ptr<Json> m_enemyData;
};

}  // namespace Korvane
