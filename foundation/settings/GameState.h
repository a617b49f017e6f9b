#pragma once
// The settings the client keeps on the device between runs: account identity
// for the automatic sign-in, first-start and consent flags, tutorial progress,
// the last fight mode and campaign position, auto-battle options and the
// running auto-battle summary, volumes, chat and notification switches, the
// loading-screen tip, and the purchase receipts the server has not confirmed.
//
// A static facade over Platform::KeyValueStore::Instance(), the only code
// that touches the store. There is no cache: every getter reads the store and
// every setter writes it, so a value written by one subsystem is seen at once
// by all others. An absent key reads as its default and no getter writes,
// except the credential getters, which rewrite a legacy plain value in
// protected form.
//
// Stored forms: booleans as ints 1/0 (anything but 0 reads true), enumerations
// by number, lists of strings joined with "," (no escaping: an entry holding a
// comma reads back as two). Only SetIsTutorialDone, SetPushKey, SetLanguage
// and SetLastCombatEventExcelId save to disk at once; other values reach the
// disk with the next save (SaveState, one of those four, or the app's end).
//
// Only the keys kept by ResetDataForGameReset survive from one run to the
// next, since the reset runs at every start.
//
// The user id and password are sealed with the device key
// (Platform::CredentialStore) and never logged.
//
// The pending receipts live in their own file ("prnvbsy.bin" in the data
// folder), see PendingReceiptsFile; the receipt calls report failures to the
// caller, since those receipts stand for money already paid.

#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/localization/Language.h"
#include "foundation/settings/ECombatMode.h"

namespace Korvane {

class GameState {
public:
    using Language = Localization::Language;

    // The game version the player last reviewed is compared with this one.
    static constexpr int K_REVIEWED_VERSION = 30;
    static constexpr int K_TIP_COUNT = 31;
    static constexpr std::string_view K_CLASS_PICK_EVENT = "FTUE_Seleccionar_una_clase";

    // Account (sealed in the store).
    static void SetUserId(std::string_view value);
    static std::string GetUserId();
    static void DeleteUserId();
    static void SetUserPassword(std::string_view value);
    static std::string GetUserPassword();
    static void DeleteUserPassword();

    static void SetIsTutorialDone(bool value);  // saves
    static bool GetIsTutorialDone();
    static void SetLastCompletedTutorialBlock(int value);
    static int GetLastCompletedTutorialBlock();
    static void SetPushKey(std::string_view value);  // saves
    static std::string GetPushKey();
    static void SetFacebookId(std::string_view value);
    static std::string GetFacebookId();
    static void SetGooglePlayId(std::string_view value);
    static std::string GetGooglePlayId();
    static void SetGameCenterId(std::string_view value);
    static std::string GetGameCenterId();
    static void SetUserEmail(std::string_view value);
    static std::string GetUserEmail();
    static void SetShowLinkEmail(bool value);
    static bool GetShowLinkEmail();

    // Auto-battle chain.
    static void SetIsAutoCombatSequence(bool value);
    static bool GetIsAutoCombatSequence();
    static void SetAutoCombatSequenceCount(int value);
    static int GetAutoCombatSequenceCount();
    static void SetAutoCombatInventorySpaceOption(bool value);
    static bool GetAutoCombatInventorySpaceOption();
    static void SetAutoCombatBattleLostOption(bool value);
    static bool GetAutoCombatBattleLostOption();
    static void SetAutoCombatSequenceEquippableItemSummary(const std::vector<std::string>& value);
    static std::vector<std::string> GetAutoCombatSequenceEquippableItemSummary();
    static void SetAutoCombatSequenceGoldSummary(int value);
    static int GetAutoCombatSequenceGoldSummary();
    static void SetAutoCombatSequenceGemsSummary(int value);
    static int GetAutoCombatSequenceGemsSummary();
    static void SetAutoCombatSequenceExperienceSummary(float value);
    static float GetAutoCombatSequenceExperienceSummary();
    static void SetAutoCombatSequenceEnergyItem0Summary(int value);
    static int GetAutoCombatSequenceEnergyItem0Summary();
    static void SetAutoCombatSequenceEnergyItem1Summary(int value);
    static int GetAutoCombatSequenceEnergyItem1Summary();
    static void SetAutoCombatSequenceEnergyItem2Summary(int value);
    static int GetAutoCombatSequenceEnergyItem2Summary();
    static void SetAutoCombatSequenceRewardVideoIdSummary(const std::vector<std::string>& value);
    static std::vector<std::string> GetAutoCombatSequenceRewardVideoIdSummary();
    static void SetAutoCombatSequenceRewardVideoQuantitySummary(int value);
    static int GetAutoCombatSequenceRewardVideoQuantitySummary();
    // Every running total of an auto-battle chain back to nothing.
    static void ClearAutoCombatSequenceSummary();
    static void SetCanDoAutoCombatSequenceNextFight(bool value);
    static bool GetCanDoAutoCombatSequenceNextFight();

    // Fight options and the last fight.
    static void SetIsCombatControlModeAuto(bool value);
    static bool GetIsCombatControlModeAuto();
    static void SetCombatSpeed(float value);
    static float GetCombatSpeed();
    static void SetShowArenaUnlocked(bool value);
    static bool GetShowArenaUnlocked();
    static void SetHasLeveledUp(bool value);
    static bool GetHasLeveledUp();
    static void SetLastNodePlayed(int value);
    static int GetLastNodePlayed();
    static void SetLastMapPlayed(int value);
    static int GetLastMapPlayed();
    static void SetLastOrderMapPlayed(int value);
    static int GetLastOrderMapPlayed();
    static void SetLastChapterPlayed(int value);
    static int GetLastChapterPlayed();
    static void SetLastCombatMode(ECombatMode value);
    static ECombatMode GetLastCombatMode();
    static void SetMustBypassToChapterSelection(bool value);
    static bool GetMustBypassToChapterSelection();
    static void SetChapterWasCompletedLastFight(bool value);
    static bool GetChapterWasCompletedLastFight();

    static void SetLastVersionReviewed(int value);
    static int GetLastVersionReviewed();
    // The last reviewed version is the current game version or later.
    static bool IsVersionReviewed();

    // Interface language (saves). GetLanguage reads English when nothing, -1
    // or a number outside the enumeration is stored.
    static void SetLanguage(Language value);
    static Language GetLanguage();
    // "game_language" exists, whatever it holds.
    static bool IsLanguageSet();

    // Volumes, 0 to 1.
    static void SetGUIVolume(float value);
    static float GetGUIVolume();
    static void SetMusicVolume(float value);
    static float GetMusicVolume();
    static void SetCombatFXVolume(float value);
    static float GetCombatFXVolume();

    // Server user options.
    static void SetShowChat(bool value);
    static bool GetShowChat();
    static void SetChatNotifications(bool value);
    static bool GetChatNotifications();
    static void SetArenaNotifications(bool value);
    static bool GetArenaNotifications();

    static void SetHasUserRatedApp(bool value);
    static bool GetHasUserRatedApp();
    static void SetFightsPlayedForRating(int value);
    static int GetFightsPlayedForRating();
    static void IncrementFightsPlayedForRating();

    // Consent and first-start flags.
    static void SetTOSAndPrivacyPolicyAccepted(bool value);
    static bool GetTOSAndPrivacyPolicyAccepted();
    static void SetCOPPAAccepted(bool value);
    static bool GetCOPPAAccepted();
    static void SetIsAdult(bool value);
    static bool GetIsAdult();
    static void SetBetaScreenAccepted(bool value);
    static bool GetBetaScreenAccepted();
    static void SetUserEnterAppFirstTime(bool value);
    static bool GetUserEnterAppFirstTime();
    static void SetUserOstrelWebRequestFirstTime(bool value);
    static bool GetUserOstrelWebRequestFirstTime();
    static void SetClickConnectionFirstTime(bool value);
    static bool GetClickConnectionFirstTime();
    static void SetClickRecoveryCodeFirstTime(bool value);
    static bool GetClickRecoveryCodeFirstTime();

    // The stored channel, else the current language's name; always lower case.
    static void SetLanguageChatChannelId(std::string_view value);
    static std::string GetLanguageChatChannelId();

    static void SetTempUserId(std::string_view value);
    static std::string GetTempUserId();

    // Tower event.
    static void SetLastCombatEventExcelId(int value);  // saves
    static int GetLastCombatEventExcelId();
    static void SetLastTowerEventRoomOwner(std::string_view value);
    static std::string GetLastTowerEventRoomOwner();
    static void SetLastTowerEventPoints(int value);
    static int GetLastTowerEventPoints();
    static void SetLastTowerEventFloor(int value);
    static int GetLastTowerEventFloor();
    static void SetLastTowerEventIsCryptKeeper(bool value);
    static bool GetLastTowerEventIsCryptKeeper();
    static void SetLastCombatTowerEventType(ETowerEventFightType value);
    static ETowerEventFightType GetLastCombatTowerEventType();

    static void Debug_SetEnableEquipAllItems(bool value);
    static bool Debug_GetEnableEquipAllItems();

    // Loading-screen tips: "#tip_0" .. "#tip_30" in turn.
    static void SetTipId(int value);
    static int GetTipId();
    // The key of the tip to show now; moves the rotation on.
    static std::string GetNextTipId();

    static void SetNonAutoCombatsLostInARow(int value);
    static int GetNonAutoCombatsLostInARow();
    static void AddNonAutoCombatLostInARow();

    static void SetIsCharacterCustomized(bool value);
    static bool GetIsCharacterCustomized();
    static void SetSecondsUntilForgeAvailable(int value);
    static int GetSecondsUntilForgeAvailable();

    // One-shot analytics events, one key per event name.
    static void SetDesignEventDone(std::string_view eventName, bool value);
    static bool GetDesignEventDone(std::string_view eventName);

    // Saves the store to disk; false when the write failed.
    static bool SaveState();
    // Deletes every key (developer tools).
    static void DeleteAll();
    // Wipes every key but the kept ones (account, language, volumes, fight
    // options, consent and first-start flags, the class-pick event, chat
    // channel, tip, fights lost in a row), which are written back explicitly,
    // defaults included; then saves.
    static void ResetDataForGameReset();

    // Pending purchase receipts and web-payment order numbers. Add and remove
    // return false when the set could not be written (the file is then as it
    // was). Reading gives nothing when there is no set yet, when the file is
    // damaged (moved aside and logged) or cannot be read.
    [[nodiscard]] static bool AddPurchaseReceiptNotValidatedByServerYet(std::string_view receipt);
    [[nodiscard]] static bool RemovePurchaseReceiptNotValidatedByServerYet(
        std::string_view receipt);
    static std::optional<std::set<std::string>> GetAllPurchaseReceiptsNotValidatedByServerYet();
    static std::string ReceiptsPath();

    // The list forms, public so their rules can be checked on their own.
    static std::string JoinList(const std::vector<std::string>& list);
    static std::vector<std::string> SplitList(std::string_view stored);
};

}  // namespace Korvane
