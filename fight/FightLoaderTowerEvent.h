#pragma once
// The tower-event fight loader: records the fight kind, asks the server for
// the event's fight and, once the opponent is loaded, changes scene to
// "arena03" with "combatLogic" (every tower fight is in the third arena).
// The tower screen has it as a component; the results screen keeps one as a
// plain object.
//
//   loader.TryToFight(ETowerEventFightType::ROOM, roomId);  // -> "c_try_to_fight_tower_event"

#include <string>

#include "fight/FightRequest.h"
#include "foundation/settings/ECombatMode.h"
#include "platform/core/Component.h"

namespace Korvane {

class FightLoaderTowerEvent : public Platform::Component {
public:
    FightLoaderTowerEvent();

    bool UseCombatControllerFighter() const { return m_useCombatControllerFighter; }
    void SetUseCombatControllerFighter(bool value) { m_useCombatControllerFighter = value; }

    void TryToFight(ETowerEventFightType fightType, const std::string& roomId);
    bool IsWaiting() const { return m_request.IsWaiting(); }
    // What the asking screen holds while the fight is asked for.
    ServerWait& Wait() { return m_request.Wait(); }

private:
    bool m_useCombatControllerFighter = false;
    FightRequest m_request;
};

}  // namespace Korvane
