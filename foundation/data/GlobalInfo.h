#pragma once
// The game constants the server sends after sign-in (arena rules, auto-battle
// limits, fighter AI tuning, quest-ad rules, chat and ad switches, the
// purchase path, name rules, the players' social page, the web-payment
// token) and four interface flags the client sets while a tutorial or a modal
// game runs.
//
// One instance for the whole run, made on first use with the defaults below;
// the subcommand handlers overwrite fields as messages arrive, and readers
// read the current value each time, never a cached copy. Nothing resets it.

#include <chrono>
#include <string>

namespace Korvane {

// The keys of GetStringFromConstant.
enum class EServerConstants : int {
    ARENA_CHARACTER_NAME = 0,
    ARENA_MEDALS_PER_COMBAT = 1,
    ARENA_MEDALS_PERCETANGE_TO_STEAL = 2,
    ARENA_PROTECTION_MINUTES = 3,
    ARENA_GLOBAL_RATING_LOSE_VALUE = 4,
    ARENA_RANKING_QUANTITY = 5,
};

class GlobalInfo {
public:
    using WallClockTime = std::chrono::system_clock::time_point;

    static GlobalInfo& GetInstance();

    // Local wall-clock moment the running fight's timer ends.
    WallClockTime CombatEndTime{};
    int ArenaMinEnterLevel = 0;
    int ArenaUnlockMedalsReward = 0;
    int ArenaMedalsPerCombat = 0;
    int ArenaMedalsPercentageToSteal = 0;
    int ArenaProtectionMinutes = 0;
    int SecondsToAutoReplayCombat = 0;
    int MaxNumberOfAutoCombatSequence = 0;
    int AiInitialMaxAttacksReceivedToForceAttack = 0;
    int ArenaGlobalRatingLoseValue = 0;
    int QuestAdsTimeRatio = 10800;  // seconds
    int QuestAdsPerTimeRatio = 3;
    int TimeSavedPerQuestAd = 900;  // seconds
    bool CanAiDodgeInPriorityState = false;
    float AiDodgeDistanceOffset = 0;
    float AiStopDistanceOffset = 0;
    std::string DiscordLink;
    int MaxCharacterNameLimit = 0;
    std::string NotValidNameCharacters;
    int MinVillageTharniteToCollect = 0;
    int CoinsForRating = 0;
    // Client flags: whoever sets one clears it.
    bool IsTutorialInProcess = false;
    bool IsTutorialControlOpen = false;
    bool AvailableSubscriptionTrial = false;
    int ChatTypeMinLevel = 0;
    bool ChatEnabled = false;
    bool VideoAdsEnabled = false;
    std::string StoreToUse;
    bool BlockBack = false;  // client flag, like the three above
    float AdCombatProbability = 0;
    // Held in memory only, never logged or stored.
    std::string WebPaymentUserToken;
    std::string WebSubscriptionPaymentUrl;

    // The text that info boxes put in place of "@1", "@2"...; empty for any
    // other value.
    std::string GetStringFromConstant(EServerConstants constant) const;

    // Back to the defaults; for tests.
    static void ResetForTesting();
};

}  // namespace Korvane
