#pragma once
// The campaign fight loader: records the node being fought, asks the server
// for it and, once the opponent's character is loaded, changes scene to the
// node's arena with "combatLogic". The main menu owns one, the results
// screen its own (it sets UseCombatControllerFighter first, so the opponent
// goes into the running fight's enemy rather than the menu's model).
//
//   loader.TryToFightCampaignNode(node);   // -> "c_try_to_fight_campaign_node"

#include <functional>
#include <string>

#include "fight/FightRequest.h"

namespace Korvane {

class FightLoader {
public:
    int m_lastNodeTriedToPlay = -1;
    int m_lastMapTriedToPlay = -1;
    int m_lastChapterTriedToPlay = -1;
    int m_lastMapOrderTriedToPlay = -1;

    FightLoader();

    // The request ended without a fight (refused, timed out, its screen gone).
    std::function<void()> onNoFight;

    bool UseCombatControllerFighter() const { return m_useCombatControllerFighter; }
    void SetUseCombatControllerFighter(bool value) { m_useCombatControllerFighter = value; }

    // A node the campaign does not hold is not asked for (logged).
    void TryToFightCampaignNode(int node);
    bool IsWaiting() const { return m_request.IsWaiting(); }
    // What the asking screen holds while the fight is asked for.
    ServerWait& Wait() { return m_request.Wait(); }

    // The arena of the remembered node: its ArenaIndex when 0..2, else a
    // uniform draw.
    std::string ChooseArena() const;

private:
    void LoadSceneArena();

    bool m_useCombatControllerFighter = false;
    FightRequest m_request;
};

// The opponent's fighter for a loader: the running fight's enemy when
// useCombatControllerFighter (cleared here), else the main menu model's opponent.
FightCharacter* ChooseOpponentFighter(bool& useCombatControllerFighter);
// What every fight launch does before its scene change (currency bar and
// player panel hidden, menu music stopped).
void PrepareFightLaunch();

}  // namespace Korvane
