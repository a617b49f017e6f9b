/*
 * Asks the server for a tower event fight and loads a fixed arena with the combat scene when the
 * request launches. TryToFight records the mode and fight kind in GameState before starting
 * m_request, whose constructor-set callbacks choose the opponent's fighter and change scene. The
 * event id is not a parameter: it comes from GameState and must be set there beforehand.
 */
#include "fight/FightLoaderTowerEvent.h"

#include "connection/CoreManager.h"
#include "fight/FightLoader.h"
#include "foundation/scenes/LoadingManager.h"
#include "foundation/settings/GameState.h"
#include "foundation/util/Constants.h"
#include "platform/core/Log.h"

namespace Korvane {

FightLoaderTowerEvent::FightLoaderTowerEvent() {
    m_request.chooseTarget = [this] { return ChooseOpponentFighter(m_useCombatControllerFighter); };
    m_request.launch = [] {
        PrepareFightLaunch();
        LoadingManager* loading = LoadingManager::GetInstance();
        if (!loading) {
            Platform::Log::Error("FightLoaderTowerEvent", "no loading manager; no fight");
            return;
        }
        loading->LoadScenes({std::string(Constants::K_ARENA_SCENE_NAMES[2]),
                             std::string(Constants::K_COMBAT_SCENE_NAME)});
    };
    m_request.onNoFight = [this] { m_useCombatControllerFighter = false; };
}

void FightLoaderTowerEvent::TryToFight(ETowerEventFightType fightType, const std::string& roomId) {
    // Checked before GameState is written, so a repeated call cannot change the fight kind
    // recorded for the pending request.
    if (m_request.IsWaiting()) {
        Platform::Log::Warning("FightLoaderTowerEvent", "a fight is already asked for");
        return;
    }
    GameState::SetLastCombatMode(ECombatMode::TOWER_EVENT);
    GameState::SetLastCombatTowerEventType(fightType);
    // A tower fight never chains.
    GameState::SetIsAutoCombatSequence(false);
    const int eventId = GameState::GetLastCombatEventExcelId();
    m_request.Begin("tower", [eventId, fightType, roomId](CoreManager& core) {
        core.S_TryToFightTowerEvent(eventId, static_cast<int>(fightType), roomId);
    });
}

}  // namespace Korvane
