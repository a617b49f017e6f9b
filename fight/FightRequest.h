#pragma once
// One fight asked of the server and its wait, shared by the campaign and the
// tower loaders:
//
//   Begin(send) -> overlay shown, command sent
//   "s_get_combat_data" taken        -> this request's fight data is there
//   "s_load_enemy_character_command" -> the opponent loaded into the target
//                                       fighter, then the launch (scene change)
//
// Only one request waits at a time (a second Begin while waiting is refused),
// and each reply listener is attached once. The wait ends after
// K_TIMEOUT_SECONDS of real time or at the server's error: the overlay is
// hidden, the listeners are dropped and a late reply is ignored; a timeout
// also shows the error box. An opponent that arrives without this request's
// fight data shows an error and changes no scene.

#include <functional>

#include <nlohmann/json_fwd.hpp>

#include "platform/core/Object.h"

namespace Platform {
class GameObject;
}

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

    FightRequest();
    ~FightRequest();
    FightRequest(const FightRequest&) = delete;
    FightRequest& operator=(const FightRequest&) = delete;

    // False (logged) while another request waits or without a connection.
    bool Begin(const char* what, const std::function<void(CoreManager&)>& send);
    bool IsWaiting() const { return m_waiting; }
    bool CombatDataTaken() const { return m_combatDataTaken; }

    // Ends the wait as when the time runs out (also reached by the watch).
    void TimeOut();

private:
    void OnCombatData();
    void OnEnemy(const Json& inputDic);
    void OnServerError();
    void End();

    bool m_waiting = false;
    bool m_combatDataTaken = false;
    int m_enemyListener = 0;
    int m_combatDataListener = 0;
    int m_errorListener = 0;
    Platform::Ref<Platform::GameObject> m_watch;
    // Tells the watch this request is gone.
    std::shared_ptr<FightRequest*> m_self;
};

}  // namespace Korvane
