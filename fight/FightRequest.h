#pragma once
// One fight asked of the server and its wait, shared by the campaign and the
// tower loaders:
//
//   Begin(send) -> overlay shown, what the asking screen named held
//                  (Wait()), command sent
//   "s_get_combat_data" taken        -> this request's fight data is there
//   "s_load_enemy_character_command" -> the opponent loaded into the target
//                                       fighter, then the launch (scene change)
//
// Only one request waits at a time (a second Begin while waiting is refused).
// The wait ends after K_TIMEOUT_SECONDS of real time, at the server's error
// for it, or when the asking screen closes: everything held is given back and
// a late reply is ignored; a time-out also shows the error box. An opponent
// that arrives without this request's fight data (refused as unreadable)
// shows the error box, gives back and changes no scene. After a launch what
// the screen named stays held: the screen is leaving.

#include <functional>

#include <nlohmann/json_fwd.hpp>

#include "foundation/ui/ServerWait.h"

namespace Korvane {

class CoreManager;
class FightCharacter;

class FightRequest {
public:
    using Json = nlohmann::ordered_json;
    static constexpr float K_TIMEOUT_SECONDS = 15.0f;

    // The fighter the opponent is loaded into (may be null: the record is
    // still filled), and what happens once it is.
    std::function<FightCharacter*()> chooseTarget;
    std::function<void()> launch;
    // Told when a request ends without a fight (refused, timed out, closed).
    std::function<void()> onNoFight;

    FightRequest();
    ~FightRequest();
    FightRequest(const FightRequest&) = delete;
    FightRequest& operator=(const FightRequest&) = delete;

    // False (logged) while another request waits or without a connection.
    bool Begin(const char* what, const std::function<void(CoreManager&)>& send);
    bool IsWaiting() const { return m_wait.IsOpen(); }
    bool CombatDataTaken() const { return m_combatDataTaken; }
    // What the asking screen holds while the fight is asked for: its owner,
    // buttons and blockers (the overlay is always shown).
    ServerWait& Wait() { return m_wait; }

private:
    void OnCombatData();
    void OnEnemy(const Json& inputDic);
    void OnEnd(ServerWait::EEnd end);
    void Detach();

    ServerWait m_wait{"fight"};
    bool m_combatDataTaken = false;
    int m_enemyListener = 0;
    int m_combatDataListener = 0;
    // Tells the listeners this request is gone.
    std::shared_ptr<FightRequest*> m_self;
};

}  // namespace Korvane
