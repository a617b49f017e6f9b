/*
 * Files a finished or abandoned fight under the campaign or the versus fields, chosen by
 * s_lastFightIsCampaignFight, so that flag must be set before either notification arrives.
 */
#include "combat/CombatWatcher.h"

namespace Korvane {

void CombatWatcher::NotifyFightResult(bool won) {
    if (s_lastFightIsCampaignFight)
        s_lastCampaignFightWon = won;
    else
        s_lastVersusFightWon = won;
}

void CombatWatcher::NotifyFightLeft() {
    if (s_lastFightIsCampaignFight)
        s_lastCampaignFightLeft = true;
    else
        s_lastVersusFightLeft = true;
}

void CombatWatcher::DeleteAll() {
    // With this flag cleared, a notification goes to the versus record until the flag is set
    // again.
    s_lastFightIsCampaignFight = false;
    s_lastFightLoot = 0;
    s_lastCampaignFightLeft = false;
    s_lastCampaignFightWon = false;
    s_lastCampaignLocationId = -1;
    s_lastCampaignFighterId = -1;
    s_lastVersusFightLeft = false;
    s_lastVersusFightWon = false;
    s_lastVersusEnemyID.clear();
    s_playerRaisedLevelAfterLastCombat = false;
}

}  // namespace Korvane
