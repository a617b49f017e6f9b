#pragma once
// The last fight's result, kept for the screens that open after it (the
// campaign map, the versus screen). Static fields only; they outlive the
// fight scene.

#include <string>

namespace Korvane {

class CombatWatcher {
public:
    static inline bool s_lastFightIsCampaignFight = false;
    static inline int s_lastFightLoot = 0;
    static inline bool s_lastCampaignFightLeft = false;
    static inline bool s_lastCampaignFightWon = false;
    static inline int s_lastCampaignLocationId = -1;
    static inline int s_lastCampaignFighterId = -1;
    // Set once at class set-up; DeleteAll leaves it.
    static inline int s_lastCampaignFighterId_INVARIANT = -1;
    static inline bool s_lastVersusFightLeft = false;
    static inline bool s_lastVersusFightWon = false;
    static inline std::string s_lastVersusEnemyID;
    static inline bool s_playerRaisedLevelAfterLastCombat = false;

    // Into the campaign's or the versus record, by the kind of the last fight.
    static void NotifyFightResult(bool won);
    static void NotifyFightLeft();
    // Every field but the invariant back to its initial value.
    static void DeleteAll();
};

}  // namespace Korvane
