/*
 * Turns each typed setting into a read or write under one string key of the shared key-value
 * store. Flags pass through SetBool and GetBool, the two credentials through SetSealed and
 * GetSealed, lists through JoinList and SplitList, and the other values go to the store directly,
 * enumerations as ints. Setters change the store in memory; Save and SaveState are what put it on
 * disk. ResetDataForGameReset is built on these accessors: it reads the kept values, deletes
 * everything, writes them back and saves once. The purchase receipts bypass the store and go
 * through PendingReceiptsFile.
 */
#include "foundation/settings/GameState.h"

#include "foundation/settings/PendingReceiptsFile.h"
#include "foundation/util/TextCase.h"
#include "platform/core/Files.h"
#include "platform/core/KeyValueStore.h"
#include "platform/core/Log.h"
#include "platform/services/CredentialStore.h"

namespace Korvane {
namespace {

constexpr const char* kTag = "GameState";
// For the two credentials this string is both the store key and the name handed to
// CredentialStore, so changing it would leave existing values unread under the old key.
constexpr const char* kUserIdKey = "user_id";
constexpr const char* kPasswordKey = "password";
constexpr const char* kLanguageKey = "game_language";
constexpr const char* kChatChannelKey = "language_chat_channel_id";
constexpr const char* kDebugEquipAllKey = "debug_enable_equip_all_items";

Platform::KeyValueStore& Store() {
    return Platform::KeyValueStore::Instance();
}

// For setters that return nothing: a failed save is only logged, and the new value still reads
// back from memory. A caller that must know the outcome uses SaveState.
void Save() {
    if (!Store().Save())
        Platform::Log::Error(kTag, "settings could not be saved; kept in memory");
}

void SetBool(std::string_view key, bool value) {
    Store().SetInt(key, value ? 1 : 0);
}

// The fallback applies only when the key is absent. A stored 0 reads false even where the fallback
// is true, so a switch the player turned off stays off.
bool GetBool(std::string_view key, bool fallback) {
    if (!Store().HasKey(key))
        return fallback;
    return Store().GetInt(key, fallback ? 1 : 0) != 0;
}

// The credentials are sealed under their own key name. A plain value left by
// an older client is returned and sealed in place; one that no longer opens
// (a new device key) reads as empty, so the sign-in offers recovery.
void SetSealed(const char* key, std::string_view plain) {
    // Protect gets the key name along with the value, and GetSealed passes the same name to
    // Unprotect; a sealed string copied to another key is not what that key's reader expects.
    auto sealed = Platform::CredentialStore::Protect(key, plain);
    if (!sealed) {
        // Never fall back to the clear; drop the old value instead.
        Platform::Log::Error(kTag, std::string("cannot protect ") + key + "; not stored");
        Store().DeleteKey(key);
        return;
    }
    // Only the store in memory changes here. The sealed form reaches the disk with the next save,
    // also when GetSealed has just converted a plain value.
    Store().SetString(key, *sealed);
}

std::string GetSealed(const char* key) {
    if (!Store().HasKey(key))
        return "";
    std::string stored = Store().GetString(key);
    // Tells the two stored forms apart before opening: a protected string goes on to Unprotect,
    // anything else is taken as plain text from before sealing.
    if (!Platform::CredentialStore::IsProtected(stored)) {
        // If sealing fails, SetSealed deletes the key, yet the caller still gets the plain value
        // from this call. The next read then finds no key and returns empty.
        SetSealed(key, stored);
        return stored;
    }
    auto plain = Platform::CredentialStore::Unprotect(key, stored);
    // The entry stays in the store when it cannot be opened; only the returned value is empty. The
    // log names the key and never the content.
    if (!plain) {
        Platform::Log::Warning(kTag,
                               std::string("stored ") + key + " cannot be opened; read as empty");
        return "";
    }
    // The dereferenced optional is not a local variable name, so a plain return would copy the
    // string; the move hands its buffer over.
    return std::move(*plain);
}

}  // namespace

// Account.
void GameState::SetUserId(std::string_view value) {
    SetSealed(kUserIdKey, value);
}
std::string GameState::GetUserId() {
    return GetSealed(kUserIdKey);
}
// Removes only the id. The password has its own key, so forgetting the whole account takes
// DeleteUserPassword as well, and a save to make it last.
void GameState::DeleteUserId() {
    Store().DeleteKey(kUserIdKey);
}
void GameState::SetUserPassword(std::string_view value) {
    SetSealed(kPasswordKey, value);
}
std::string GameState::GetUserPassword() {
    return GetSealed(kPasswordKey);
}
void GameState::DeleteUserPassword() {
    Store().DeleteKey(kPasswordKey);
}

// Plain accessors: key, type and default as in the settings table.
void GameState::SetIsTutorialDone(bool value) {
    SetBool("is_tutorial_done", value);
    Save();
}
// An absent key reads as done. A player who still has the tutorial ahead must therefore have false
// stored explicitly.
bool GameState::GetIsTutorialDone() {
    return GetBool("is_tutorial_done", true);
}

void GameState::SetLastCompletedTutorialBlock(int value) {
    Store().SetInt("last_completed_tutorial_block", value);
}
// -1 stands for no block completed, which keeps it apart from a stored block 0.
int GameState::GetLastCompletedTutorialBlock() {
    return Store().GetInt("last_completed_tutorial_block", -1);
}

void GameState::SetPushKey(std::string_view value) {
    Store().SetString("push_key", value);
    Save();
}
std::string GameState::GetPushKey() {
    return Store().GetString("push_key", "");
}

void GameState::SetFacebookId(std::string_view value) {
    Store().SetString("facebook_id", value);
}
std::string GameState::GetFacebookId() {
    return Store().GetString("facebook_id", "");
}

void GameState::SetGooglePlayId(std::string_view value) {
    Store().SetString("google_play_id", value);
}
std::string GameState::GetGooglePlayId() {
    return Store().GetString("google_play_id", "");
}

void GameState::SetGameCenterId(std::string_view value) {
    Store().SetString("game_center_id", value);
}
std::string GameState::GetGameCenterId() {
    return Store().GetString("game_center_id", "");
}

void GameState::SetUserEmail(std::string_view value) {
    Store().SetString("user_email", value);
}
std::string GameState::GetUserEmail() {
    return Store().GetString("user_email", "");
}

void GameState::SetShowLinkEmail(bool value) {
    SetBool("show_link_email", value);
}
bool GameState::GetShowLinkEmail() {
    return GetBool("show_link_email", true);
}

// This flag and the count below are not among the values the reset keeps, so after it the flag
// reads false and the count 0.
void GameState::SetIsAutoCombatSequence(bool value) {
    SetBool("is_auto_combat_sequence", value);
}
bool GameState::GetIsAutoCombatSequence() {
    return GetBool("is_auto_combat_sequence", false);
}

void GameState::SetAutoCombatSequenceCount(int value) {
    Store().SetInt("auto_combat_sequence_count", value);
}
int GameState::GetAutoCombatSequenceCount() {
    return Store().GetInt("auto_combat_sequence_count", 0);
}

// Unlike the running state of the chain, this option and the battle-lost one are player choices
// and are carried over by ResetDataForGameReset.
void GameState::SetAutoCombatInventorySpaceOption(bool value) {
    SetBool("auto_combat_inventory_space_option", value);
}
bool GameState::GetAutoCombatInventorySpaceOption() {
    return GetBool("auto_combat_inventory_space_option", false);
}

void GameState::SetAutoCombatBattleLostOption(bool value) {
    SetBool("auto_combat_battle_lost_option", value);
}
bool GameState::GetAutoCombatBattleLostOption() {
    return GetBool("auto_combat_battle_lost_option", false);
}

void GameState::SetAutoCombatSequenceEquippableItemSummary(const std::vector<std::string>& value) {
    Store().SetString("auto_combat_sequence_equippable_item_summary", JoinList(value));
}
// With nothing stored, the empty string becomes an empty list in SplitList, not a list with one
// empty entry.
std::vector<std::string> GameState::GetAutoCombatSequenceEquippableItemSummary() {
    return SplitList(Store().GetString("auto_combat_sequence_equippable_item_summary"));
}

// The summary setters overwrite and do not add. To grow a total the caller reads it first: with
// 120 stored, a gain of 30 means setting 150.
void GameState::SetAutoCombatSequenceGoldSummary(int value) {
    Store().SetInt("auto_combat_sequence_gold_summary", value);
}
int GameState::GetAutoCombatSequenceGoldSummary() {
    return Store().GetInt("auto_combat_sequence_gold_summary", 0);
}

void GameState::SetAutoCombatSequenceGemsSummary(int value) {
    Store().SetInt("auto_combat_sequence_gems_summary", value);
}
int GameState::GetAutoCombatSequenceGemsSummary() {
    return Store().GetInt("auto_combat_sequence_gems_summary", 0);
}

void GameState::SetAutoCombatSequenceExperienceSummary(float value) {
    Store().SetFloat("auto_combat_sequence_experience_summary", value);
}
float GameState::GetAutoCombatSequenceExperienceSummary() {
    return Store().GetFloat("auto_combat_sequence_experience_summary", 0.0f);
}

void GameState::SetAutoCombatSequenceEnergyItem0Summary(int value) {
    Store().SetInt("auto_combat_sequence_energy_item_0_summary", value);
}
int GameState::GetAutoCombatSequenceEnergyItem0Summary() {
    return Store().GetInt("auto_combat_sequence_energy_item_0_summary", 0);
}

void GameState::SetAutoCombatSequenceEnergyItem1Summary(int value) {
    Store().SetInt("auto_combat_sequence_energy_item_1_summary", value);
}
int GameState::GetAutoCombatSequenceEnergyItem1Summary() {
    return Store().GetInt("auto_combat_sequence_energy_item_1_summary", 0);
}

void GameState::SetAutoCombatSequenceEnergyItem2Summary(int value) {
    Store().SetInt("auto_combat_sequence_energy_item_2_summary", value);
}
int GameState::GetAutoCombatSequenceEnergyItem2Summary() {
    return Store().GetInt("auto_combat_sequence_energy_item_2_summary", 0);
}

void GameState::SetAutoCombatSequenceRewardVideoIdSummary(const std::vector<std::string>& value) {
    Store().SetString("auto_combat_sequence_reward_video_id_summary", JoinList(value));
}
std::vector<std::string> GameState::GetAutoCombatSequenceRewardVideoIdSummary() {
    return SplitList(Store().GetString("auto_combat_sequence_reward_video_id_summary"));
}

// Writes zeros and empty lists over the nine summary keys, whose getters then return the same as
// for absent keys. The sequence flag, its count, the next-fight flag and the two options are left
// alone, and nothing is saved here. A new summary value needs its own line in this method, or it
// would carry over into the next chain.
void GameState::ClearAutoCombatSequenceSummary() {
    SetAutoCombatSequenceExperienceSummary(0.0f);
    SetAutoCombatSequenceGoldSummary(0);
    SetAutoCombatSequenceGemsSummary(0);
    SetAutoCombatSequenceEnergyItem0Summary(0);
    SetAutoCombatSequenceEnergyItem1Summary(0);
    SetAutoCombatSequenceEnergyItem2Summary(0);
    SetAutoCombatSequenceRewardVideoQuantitySummary(0);
    SetAutoCombatSequenceEquippableItemSummary({});
    SetAutoCombatSequenceRewardVideoIdSummary({});
}

void GameState::SetAutoCombatSequenceRewardVideoQuantitySummary(int value) {
    Store().SetInt("auto_combat_sequence_reward_video_quantity_summary", value);
}
int GameState::GetAutoCombatSequenceRewardVideoQuantitySummary() {
    return Store().GetInt("auto_combat_sequence_reward_video_quantity_summary", 0);
}

void GameState::SetCanDoAutoCombatSequenceNextFight(bool value) {
    SetBool("can_do_auto_combat_sequence_next_fight", value);
}
bool GameState::GetCanDoAutoCombatSequenceNextFight() {
    return GetBool("can_do_auto_combat_sequence_next_fight", false);
}

void GameState::SetIsCombatControlModeAuto(bool value) {
    SetBool("is_combat_control_mode_auto", value);
}
bool GameState::GetIsCombatControlModeAuto() {
    return GetBool("is_combat_control_mode_auto", false);
}

void GameState::SetCombatSpeed(float value) {
    Store().SetFloat("combat_speed", value);
}
// Absent reads as 1.0, and the reset writes that back, so after it the key exists even if the
// player never chose a speed.
float GameState::GetCombatSpeed() {
    return Store().GetFloat("combat_speed", 1.0f);
}

void GameState::SetShowArenaUnlocked(bool value) {
    SetBool("show_arena_unlocked", value);
}
bool GameState::GetShowArenaUnlocked() {
    return GetBool("show_arena_unlocked", false);
}

void GameState::SetHasLeveledUp(bool value) {
    SetBool("has_leveled_up", value);
}
bool GameState::GetHasLeveledUp() {
    return GetBool("has_leveled_up", false);
}

void GameState::SetLastNodePlayed(int value) {
    Store().SetInt("last_node_played", value);
}
// The node, map, map order and chapter getters share the default -1, so a stored 0 remains a real
// position. None of the four is kept by the reset.
int GameState::GetLastNodePlayed() {
    return Store().GetInt("last_node_played", -1);
}

void GameState::SetLastMapPlayed(int value) {
    Store().SetInt("last_map_played", value);
}
int GameState::GetLastMapPlayed() {
    return Store().GetInt("last_map_played", -1);
}

void GameState::SetLastOrderMapPlayed(int value) {
    Store().SetInt("last_order_map_played", value);
}
int GameState::GetLastOrderMapPlayed() {
    return Store().GetInt("last_order_map_played", -1);
}

void GameState::SetLastChapterPlayed(int value) {
    Store().SetInt("last_chapter_played", value);
}
int GameState::GetLastChapterPlayed() {
    return Store().GetInt("last_chapter_played", -1);
}

// The enumerator's number is what ends up on disk, so existing ECombatMode values must keep their
// numbers; renumbering would change the meaning of modes already stored.
void GameState::SetLastCombatMode(ECombatMode value) {
    Store().SetInt("last_combat_mode", static_cast<int>(value));
}
// The default 0 is ECombatMode::NONE, so an absent key reads as no last fight.
ECombatMode GameState::GetLastCombatMode() {
    return static_cast<ECombatMode>(Store().GetInt("last_combat_mode", 0));
}

void GameState::SetMustBypassToChapterSelection(bool value) {
    SetBool("must_bypass_to_chapter_selection", value);
}
bool GameState::GetMustBypassToChapterSelection() {
    return GetBool("must_bypass_to_chapter_selection", false);
}

void GameState::SetChapterWasCompletedLastFight(bool value) {
    SetBool("chapter_was_completed_last_fight", value);
}
bool GameState::GetChapterWasCompletedLastFight() {
    return GetBool("chapter_was_completed_last_fight", false);
}

void GameState::SetLastVersionReviewed(int value) {
    Store().SetInt("last_version_reviewed", value);
}
int GameState::GetLastVersionReviewed() {
    return Store().GetInt("last_version_reviewed", 0);
}

void GameState::SetGUIVolume(float value) {
    Store().SetFloat("gui_volume", value);
}
// The value is returned as stored, without clamping; keeping it between 0 and 1 is up to whoever
// calls the setter. The default is half volume here and for the combat effects, but a quarter for
// music.
float GameState::GetGUIVolume() {
    return Store().GetFloat("gui_volume", 0.5f);
}

void GameState::SetMusicVolume(float value) {
    Store().SetFloat("music_volume", value);
}
float GameState::GetMusicVolume() {
    return Store().GetFloat("music_volume", 0.25f);
}

void GameState::SetShowChat(bool value) {
    SetBool("show_chat", value);
}
// Chat and both notification switches default to true and are not kept by the reset, so after it
// they read as on until they are set again.
bool GameState::GetShowChat() {
    return GetBool("show_chat", true);
}

void GameState::SetChatNotifications(bool value) {
    SetBool("chat_notifications", value);
}
bool GameState::GetChatNotifications() {
    return GetBool("chat_notifications", true);
}

void GameState::SetArenaNotifications(bool value) {
    SetBool("arena_notifications", value);
}
bool GameState::GetArenaNotifications() {
    return GetBool("arena_notifications", true);
}

void GameState::SetCombatFXVolume(float value) {
    Store().SetFloat("combat_fx_volume", value);
}
float GameState::GetCombatFXVolume() {
    return Store().GetFloat("combat_fx_volume", 0.5f);
}

void GameState::SetHasUserRatedApp(bool value) {
    SetBool("has_user_rated_app", value);
}
bool GameState::GetHasUserRatedApp() {
    return GetBool("has_user_rated_app", false);
}

void GameState::SetFightsPlayedForRating(int value) {
    Store().SetInt("fights_played_for_rating", value);
}
int GameState::GetFightsPlayedForRating() {
    return Store().GetInt("fights_played_for_rating", 0);
}

// The key strings do not all follow the method names or the lower-case style, as here. They must
// stay as spelled: under a new key, an acceptance already stored would read as false.
void GameState::SetTOSAndPrivacyPolicyAccepted(bool value) {
    SetBool("TOSAndPrivacyPolicy", value);
}
bool GameState::GetTOSAndPrivacyPolicyAccepted() {
    return GetBool("TOSAndPrivacyPolicy", false);
}

void GameState::SetCOPPAAccepted(bool value) {
    SetBool("COPPA", value);
}
bool GameState::GetCOPPAAccepted() {
    return GetBool("COPPA", false);
}

void GameState::SetIsAdult(bool value) {
    SetBool("is_adult", value);
}
// Defaults to true, while the consent getters above default to false: an absent answer counts as
// adult but not as accepted.
bool GameState::GetIsAdult() {
    return GetBool("is_adult", true);
}

void GameState::SetBetaScreenAccepted(bool value) {
    SetBool("BetaScreen", value);
}
bool GameState::GetBetaScreenAccepted() {
    return GetBool("BetaScreen", false);
}

void GameState::SetUserEnterAppFirstTime(bool value) {
    SetBool("user_enter_app_first_time", value);
}
bool GameState::GetUserEnterAppFirstTime() {
    return GetBool("user_enter_app_first_time", false);
}

void GameState::SetUserOstrelWebRequestFirstTime(bool value) {
    SetBool("user_ostrel_web_request_first_time", value);
}
bool GameState::GetUserOstrelWebRequestFirstTime() {
    return GetBool("user_ostrel_web_request_first_time", false);
}

void GameState::SetClickConnectionFirstTime(bool value) {
    SetBool("click_connection_first_time", value);
}
bool GameState::GetClickConnectionFirstTime() {
    return GetBool("click_connection_first_time", false);
}

void GameState::SetClickRecoveryCodeFirstTime(bool value) {
    SetBool("click_recovery_code_first_time", value);
}
bool GameState::GetClickRecoveryCodeFirstTime() {
    return GetBool("click_recovery_code_first_time", false);
}

void GameState::SetTempUserId(std::string_view value) {
    Store().SetString("temp_user_id", value);
}
std::string GameState::GetTempUserId() {
    return Store().GetString("temp_user_id", "");
}

// The save also covers tower-event values set just before this call. Those set after it wait for
// the next save.
void GameState::SetLastCombatEventExcelId(int value) {
    Store().SetInt("last_combat_event_excel_id", value);
    Save();
}
int GameState::GetLastCombatEventExcelId() {
    return Store().GetInt("last_combat_event_excel_id", -1);
}

void GameState::SetLastTowerEventRoomOwner(std::string_view value) {
    Store().SetString("last_tower_event_room_owner", value);
}
std::string GameState::GetLastTowerEventRoomOwner() {
    return Store().GetString("last_tower_event_room_owner", "");
}

void GameState::SetLastTowerEventPoints(int value) {
    Store().SetInt("last_tower_event_points", value);
}
// -1 separates no recorded result from a fight that ended with 0 points; the floor getter uses the
// same default.
int GameState::GetLastTowerEventPoints() {
    return Store().GetInt("last_tower_event_points", -1);
}

void GameState::SetLastTowerEventFloor(int value) {
    Store().SetInt("last_tower_event_floor", value);
}
int GameState::GetLastTowerEventFloor() {
    return Store().GetInt("last_tower_event_floor", -1);
}

void GameState::SetLastTowerEventIsCryptKeeper(bool value) {
    SetBool("last_tower_event_is_crypt_keeper", value);
}
bool GameState::GetLastTowerEventIsCryptKeeper() {
    return GetBool("last_tower_event_is_crypt_keeper", false);
}

void GameState::SetLastCombatTowerEventType(ETowerEventFightType value) {
    Store().SetInt("last_combat_tower_event_type", static_cast<int>(value));
}
// The default 0 is ETowerEventFightType::NO_ROOM. As with the combat mode, the enumerators'
// numbers are the stored form and must not be changed.
ETowerEventFightType GameState::GetLastCombatTowerEventType() {
    return static_cast<ETowerEventFightType>(Store().GetInt("last_combat_tower_event_type", 0));
}

void GameState::SetTipId(int value) {
    Store().SetInt("tip_id_number", value);
}
int GameState::GetTipId() {
    return Store().GetInt("tip_id_number", 0);
}

void GameState::SetNonAutoCombatsLostInARow(int value) {
    Store().SetInt("non_auto_combats_lost_in_a_row", value);
}
int GameState::GetNonAutoCombatsLostInARow() {
    return Store().GetInt("non_auto_combats_lost_in_a_row", 0);
}

void GameState::SetIsCharacterCustomized(bool value) {
    SetBool("character_customized", value);
}
bool GameState::GetIsCharacterCustomized() {
    return GetBool("character_customized", false);
}

// The number is a snapshot. It does not count down in the store and no time is kept beside it, so
// a reader cannot tell from this key how old it is.
void GameState::SetSecondsUntilForgeAvailable(int value) {
    Store().SetInt("seconds_until_forge_available", value);
}
int GameState::GetSecondsUntilForgeAvailable() {
    return Store().GetInt("seconds_until_forge_available", -1);
}

// With K_REVIEWED_VERSION at 30, a stored 30 or 31 counts as reviewed and 29 does not. An absent
// key reads 0, so a player who never reviewed gets false.
bool GameState::IsVersionReviewed() {
    return GetLastVersionReviewed() >= K_REVIEWED_VERSION;
}

// An absent count reads 0, so the first call stores 1. The count is kept by the reset but not
// saved here.
void GameState::IncrementFightsPlayedForRating() {
    SetFightsPlayedForRating(GetFightsPlayedForRating() + 1);
}

// Only ever raises the streak. Ending it takes a call to SetNonAutoCombatsLostInARow with 0, since
// the reset at start carries the count over.
void GameState::AddNonAutoCombatLostInARow() {
    SetNonAutoCombatsLostInARow(GetNonAutoCombatsLostInARow() + 1);
}

void GameState::SetLanguage(Language value) {
    Store().SetInt(kLanguageKey, static_cast<int>(value));
    Save();
}

// An unknown stored number is left as it is by this read. ResetDataForGameReset stores the result
// of this getter, which replaces such a number with English.
GameState::Language GameState::GetLanguage() {
    const int stored = Store().GetInt(kLanguageKey, -1);
    // -1 is the store's "not chosen"; any other unknown number (a newer
    // client's language) also reads as English rather than as no language.
    return Localization::IsDefinedLanguage(stored) ? static_cast<Language>(stored)
                                                   : Language::English;
}

// Tests the key and not the value, so it can be true while GetLanguage falls back to English. It
// is also true after ResetDataForGameReset, which writes the key whether or not it existed before.
bool GameState::IsLanguageSet() {
    return Store().HasKey(kLanguageKey);
}

void GameState::SetLanguageChatChannelId(std::string_view value) {
    Store().SetString(kChatChannelKey, value);
}

// Without a stored channel the result follows the current language and changes with it. Once a
// channel is stored it wins over the language, and the reset stores whatever this returns.
std::string GameState::GetLanguageChatChannelId() {
    if (!Store().HasKey(kChatChannelKey))
        return Localization::ToLowerName(GetLanguage());
    // Lower case is applied on reading, since the setter stores the text as given.
    return TextCase::ToLowerInvariant(Store().GetString(kChatChannelKey));
}

void GameState::Debug_SetEnableEquipAllItems(bool value) {
    SetBool(kDebugEquipAllKey, value);
}
bool GameState::Debug_GetEnableEquipAllItems() {
    return GetBool(kDebugEquipAllKey, false);
}

// Unlike a plain getter this writes: each call stores the successor of the tip it returns. With 31
// tips, a stored 30 returns "#tip_30" and stores 0; a stored 40 is out of range, so it returns
// "#tip_0" and stores 1. The step is not saved to disk here.
std::string GameState::GetNextTipId() {
    const int tip = GetTipId();
    // A stored number outside the rotation (an older client's) restarts it.
    const int current = tip >= 0 && tip < K_TIP_COUNT ? tip : 0;
    SetTipId((current + 1) % K_TIP_COUNT);
    return "#tip_" + std::to_string(current);
}

// The event name itself is the store key, with no prefix. It must differ from every settings key,
// or marking the event would overwrite that setting.
void GameState::SetDesignEventDone(std::string_view eventName, bool value) {
    SetBool(eventName, value);
}

bool GameState::GetDesignEventDone(std::string_view eventName) {
    return GetBool(eventName, false);
}

// The same save as the file-local Save, but the result goes back to the caller. After a failure
// the values are still in memory, so a later call can try again.
bool GameState::SaveState() {
    const bool saved = Store().Save();
    if (!saved)
        Platform::Log::Error(kTag, "settings could not be saved; kept in memory");
    return saved;
}

// Clears the store in memory without saving, so the disk follows with the next save. The pending
// receipts are untouched, as they are in a separate file.
void GameState::DeleteAll() {
    Store().DeleteAll();
}

// Keeping another setting takes two lines: a read before DeleteAll and a write after it. A setting
// missing from both lists falls back to its getter's default, as the last map played does with -1.
// Receipts are not affected, since they are outside the store.
void GameState::ResetDataForGameReset() {
    // Read through the getters, so an absent key is written back as its default.
    const std::string userId = GetUserId();
    const std::string password = GetUserPassword();
    const Language language = GetLanguage();
    const bool showArenaUnlocked = GetShowArenaUnlocked();
    const float musicVolume = GetMusicVolume();
    const float guiVolume = GetGUIVolume();
    const float combatFXVolume = GetCombatFXVolume();
    const bool controlModeAuto = GetIsCombatControlModeAuto();
    const float combatSpeed = GetCombatSpeed();
    const bool inventorySpaceOption = GetAutoCombatInventorySpaceOption();
    const bool battleLostOption = GetAutoCombatBattleLostOption();
    const int fightsPlayedForRating = GetFightsPlayedForRating();
    const bool showLinkEmail = GetShowLinkEmail();
    const bool tosAccepted = GetTOSAndPrivacyPolicyAccepted();
    const bool coppaAccepted = GetCOPPAAccepted();
    const bool betaAccepted = GetBetaScreenAccepted();
    const bool enterAppFirstTime = GetUserEnterAppFirstTime();
    const bool webRequestFirstTime = GetUserOstrelWebRequestFirstTime();
    const bool clickConnectionFirstTime = GetClickConnectionFirstTime();
    const bool clickRecoveryCodeFirstTime = GetClickRecoveryCodeFirstTime();
    // Only this one analytics event is kept. Other event keys are deleted with the rest and read
    // as not done afterwards.
    const bool classPickEventDone = GetDesignEventDone(K_CLASS_PICK_EVENT);
    const std::string chatChannel = GetLanguageChatChannelId();
    const int tipId = GetTipId();
    const int lostInARow = GetNonAutoCombatsLostInARow();
    const bool isAdult = GetIsAdult();

    // All reads must be finished by this point; a getter called later would return its default and
    // that default would be written back as the kept value.
    Store().DeleteAll();

    // The credentials were opened by the getters above, so they are sealed afresh here. If sealing
    // fails the key stays absent, and the next read is empty.
    SetUserId(userId);
    SetUserPassword(password);
    // Not through SetLanguage: its save would put a store holding little more
    // than the account on disk, and a kill before the save below would lose
    // the consent answers and every other kept setting.
    Store().SetInt(kLanguageKey, static_cast<int>(language));
    SetShowArenaUnlocked(showArenaUnlocked);
    SetMusicVolume(musicVolume);
    SetGUIVolume(guiVolume);
    SetCombatFXVolume(combatFXVolume);
    SetIsCombatControlModeAuto(controlModeAuto);
    SetCombatSpeed(combatSpeed);
    SetAutoCombatInventorySpaceOption(inventorySpaceOption);
    SetAutoCombatBattleLostOption(battleLostOption);
    SetFightsPlayedForRating(fightsPlayedForRating);
    SetShowLinkEmail(showLinkEmail);
    SetTOSAndPrivacyPolicyAccepted(tosAccepted);
    SetCOPPAAccepted(coppaAccepted);
    SetBetaScreenAccepted(betaAccepted);
    SetUserEnterAppFirstTime(enterAppFirstTime);
    SetUserOstrelWebRequestFirstTime(webRequestFirstTime);
    SetClickConnectionFirstTime(clickConnectionFirstTime);
    SetClickRecoveryCodeFirstTime(clickRecoveryCodeFirstTime);
    // Must use the same constant as the read above, since the name is the key.
    SetDesignEventDone(K_CLASS_PICK_EVENT, classPickEventDone);
    SetLanguageChatChannelId(chatChannel);
    SetTipId(tipId);
    SetNonAutoCombatsLostInARow(lostInARow);
    SetIsAdult(isAdult);
    // One save of the whole kept set: the file holds the old settings or the
    // kept ones, never a part of them.
    Save();
}

// All three receipt calls build their path here, so they work on the same file. A change of folder
// or name would leave receipts already written behind in the old place.
std::string GameState::ReceiptsPath() {
    return (Platform::DataFolder::Get() / PendingReceiptsFile::kFileName).string();
}

// Goes straight to the receipts file, so no SaveState is needed afterwards. The result has to be
// checked: on false the receipt has not been recorded.
bool GameState::AddPurchaseReceiptNotValidatedByServerYet(std::string_view receipt) {
    return PendingReceiptsFile::Add(ReceiptsPath(), receipt);
}

// On false the file still holds the receipt, so it will show up again in the next read of the
// pending set.
bool GameState::RemovePurchaseReceiptNotValidatedByServerYet(std::string_view receipt) {
    return PendingReceiptsFile::Remove(ReceiptsPath(), receipt);
}

// An empty optional is not proof that nothing is pending, because a damaged or unreadable file
// gives the same answer as a missing one.
std::optional<std::set<std::string>> GameState::GetAllPurchaseReceiptsNotValidatedByServerYet() {
    return PendingReceiptsFile::ReadAll(ReceiptsPath());
}

// Puts a comma between entries only, so {"a", "b"} becomes "a,b". A list holding a single empty
// string gives the same empty text as an empty list, and SplitList reads both back as empty.
std::string GameState::JoinList(const std::vector<std::string>& list) {
    std::string out;
    for (size_t i = 0; i < list.size(); ++i) {
        if (i > 0)
            out += ',';
        out += list[i];
    }
    return out;
}

std::vector<std::string> GameState::SplitList(std::string_view stored) {
    std::vector<std::string> out;
    // Without this check the loop below would turn empty text into a list with one empty entry.
    if (stored.empty())
        return out;
    size_t start = 0;
    while (true) {
        const size_t comma = stored.find(',', start);
        // Empty pieces are kept, so positions survive. For "a,,b" the first comma is at 1 and
        // gives "a", the next at 2 gives an empty entry, and the search from 3 finds none, so the
        // rest, "b", is added and the loop ends.
        out.emplace_back(stored.substr(
            start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
        if (comma == std::string_view::npos)
            break;
        // May equal the length of the text after a trailing comma. substr accepts that position
        // and yields an empty piece, so "a," reads as "a" and an empty entry.
        start = comma + 1;
    }
    return out;
}

}  // namespace Korvane
