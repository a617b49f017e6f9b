// The settings store file as the client opens it at start-up, then every
// setting read through the game's settings facade (sealed credentials,
// lists, enumerations by number).

#include <fstream>
#include <system_error>

#include "foundation/settings/GameState.h"
#include "fuzz/FuzzClient.h"
#include "fuzz/FuzzTarget.h"
#include "platform/core/KeyValueStore.h"

using Korvane::GameState;

namespace {

// Exercises the settings getters against a store file made of raw fuzz bytes. The target writes
// the file to a scratch folder, points the process-wide store at it, calls this function, then
// points the store back at its own file. The getters take no store argument, so they see the input
// only while that shared store is open on it. Their results are dropped: what matters is that each
// call copes with missing or malformed values.
void ReadEverySetting() {
    (void)GameState::GetUserId();
    (void)GameState::GetUserPassword();
    (void)GameState::GetIsTutorialDone();
    (void)GameState::GetLastCompletedTutorialBlock();
    (void)GameState::GetPushKey();
    (void)GameState::GetFacebookId();
    (void)GameState::GetGooglePlayId();
    (void)GameState::GetGameCenterId();
    (void)GameState::GetUserEmail();
    (void)GameState::GetShowLinkEmail();
    (void)GameState::GetIsAutoCombatSequence();
    (void)GameState::GetAutoCombatSequenceCount();
    (void)GameState::GetAutoCombatInventorySpaceOption();
    (void)GameState::GetAutoCombatBattleLostOption();
    (void)GameState::GetAutoCombatSequenceEquippableItemSummary();
    (void)GameState::GetAutoCombatSequenceGoldSummary();
    (void)GameState::GetAutoCombatSequenceGemsSummary();
    (void)GameState::GetAutoCombatSequenceExperienceSummary();
    (void)GameState::GetAutoCombatSequenceRewardVideoIdSummary();
    (void)GameState::GetAutoCombatSequenceRewardVideoQuantitySummary();
    (void)GameState::GetCanDoAutoCombatSequenceNextFight();
    (void)GameState::GetIsCombatControlModeAuto();
    (void)GameState::GetCombatSpeed();
    (void)GameState::GetShowArenaUnlocked();
    (void)GameState::GetHasLeveledUp();
    (void)GameState::GetLastNodePlayed();
    (void)GameState::GetLastMapPlayed();
    (void)GameState::GetLastOrderMapPlayed();
    (void)GameState::GetLastChapterPlayed();
    (void)GameState::GetLastCombatMode();
    (void)GameState::GetMustBypassToChapterSelection();
    (void)GameState::GetChapterWasCompletedLastFight();
    (void)GameState::GetLastVersionReviewed();
    (void)GameState::GetLanguage();
    (void)GameState::GetGUIVolume();
    (void)GameState::GetMusicVolume();
    (void)GameState::GetCombatFXVolume();
    (void)GameState::GetShowChat();
    (void)GameState::GetChatNotifications();
    (void)GameState::GetArenaNotifications();
    (void)GameState::GetHasUserRatedApp();
    (void)GameState::GetFightsPlayedForRating();
    (void)GameState::GetTOSAndPrivacyPolicyAccepted();
    (void)GameState::GetCOPPAAccepted();
    (void)GameState::GetIsAdult();
    (void)GameState::GetBetaScreenAccepted();
    (void)GameState::GetUserEnterAppFirstTime();
    (void)GameState::GetUserOstrelWebRequestFirstTime();
    (void)GameState::GetClickConnectionFirstTime();
    (void)GameState::GetClickRecoveryCodeFirstTime();
    (void)GameState::GetLanguageChatChannelId();
    (void)GameState::GetTempUserId();
    (void)GameState::GetLastCombatEventExcelId();
    (void)GameState::GetLastTowerEventRoomOwner();
    (void)GameState::GetLastTowerEventPoints();
    (void)GameState::GetLastTowerEventFloor();
    (void)GameState::GetLastTowerEventIsCryptKeeper();
    (void)GameState::GetLastCombatTowerEventType();
    (void)GameState::GetTipId();
    (void)GameState::GetNextTipId();
    (void)GameState::GetNonAutoCombatsLostInARow();
    (void)GameState::GetIsCharacterCustomized();
    (void)GameState::GetSecondsUntilForgeAvailable();
    (void)GameState::GetDesignEventDone(GameState::K_CLASS_PICK_EVENT);
}

}  // namespace

// Needs no selector byte: the whole input is the file's contents, and an empty input simply gives
// an empty file.
KORVANE_FUZZ_TARGET(settings_store) {
    // Called for its effect alone, before the store's path is noted below.
    Korvane::Fuzz::Client::Get();
    const std::filesystem::path folder = Korvane::Fuzz::ScratchFolder() / "settings";
    std::filesystem::create_directories(folder);
    const std::filesystem::path file = folder / Platform::KeyValueStore::kFileName;
    {
        // The stream is closed at the end of this scope, so the full contents are on disk before
        // the store opens the file. Truncating keeps bytes of a longer earlier input from trailing
        // behind a shorter one.
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    Platform::KeyValueStore& store = Platform::KeyValueStore::Instance();
    // Held as a separate copy and taken before Open, because afterwards the store would be on the
    // scratch file and the way back would be lost.
    const std::filesystem::path own = store.FilePath();
    // From here until the store is reopened on its own path, anything that uses the shared
    // instance works on the fuzz file, so only the reads belong in between.
    store.Open(file);
    ReadEverySetting();

    // The client's own store again (a damaged input was moved aside: gone).
    store.Open(own);
    // With an error code the removal reports failure instead of throwing, and the result is
    // ignored. It comes after the store has left this folder, so the file is not deleted while the
    // store is still open on it.
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    return 0;
}
