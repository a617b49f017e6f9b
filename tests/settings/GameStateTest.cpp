/*
 * Checks the settings accessors against the literal keys and typed values in the key-value store,
 * largely from tables. Getter results are turned into text, so booleans, numbers, enums and lists
 * fit one table and compare as strings, while Raw looks past the getters at the stored type. One
 * table of settings drives the tests of the stored form, the restart and the game reset, so a new
 * setting needs one row there and one among the defaults. Rows of a test share one store, so a
 * test that counts keys or expects an absent one clears or reopens it first.
 */
#include <climits>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/settings/GameState.h"
#include "platform/core/Loose.h"
#include "tests/settings/SettingsTest.h"

namespace Korvane {
namespace {

using Localization::Language;
using Testing::SettingsTest;

// The getter's return type picks the overload. Without this one a bool would promote to int and
// read as "1". Pass text as std::string: a bare literal would convert to bool before it converts
// to a string.
std::string Text(bool value) {
    return value ? "true" : "false";
}
std::string Text(int value) {
    return std::to_string(value);
}
// FormatFloat drops trailing zeros, so 2.0f reads "2" as the tables expect, where std::to_string
// would give "2.000000".
std::string Text(float value) {
    return Platform::Loose::FormatFloat(value);
}
// The quotes make an empty string visible in a failure message and keep the text "1" apart from
// the number 1.
std::string Text(const std::string& value) {
    return "\"" + value + "\"";
}
// Every entry ends in a semicolon, so an empty list reads [] while a list holding one empty entry
// reads ["";].
std::string Text(const std::vector<std::string>& list) {
    std::string out = "[";
    for (const auto& entry : list) out += Text(entry) + ";";
    return out + "]";
}
// The word in front keeps an enum from passing for a plain number or for another enum: TOWER_EVENT
// reads "mode 3".
std::string Text(ECombatMode value) {
    return "mode " + std::to_string(static_cast<int>(value));
}
// ROOM reads "tower 1", which differs from a combat mode with the same number.
std::string Text(ETowerEventFightType value) {
    return "tower " + std::to_string(static_cast<int>(value));
}
// Languages compare by name, so a row checks the number-to-language mapping: a stored 3 must come
// back as "German".
std::string Text(Language value) {
    return std::string(Localization::ToName(value));
}

// The stored form of a key: "int:1", "float:0.75", "string:abc" or "absent".
std::string Raw(std::string_view key) {
    auto& store = Platform::KeyValueStore::Instance();
    // Presence is asked first, because a typed read of a missing key returns the fallback and
    // could not be told from a stored value of another type.
    if (!store.HasKey(key))
        return "absent";
    // A typed read returns its fallback when the entry has another type, so a fallback that no
    // test stores reveals the type. With 0.75 stored, the string read gives the marker, the int
    // read gives INT_MIN, and the result is "float:0.75".
    const std::string marker = "\x01";
    if (auto s = store.GetString(key, marker); s != marker)
        return "string:" + s;
    // INT_MIN is the fallback here, so a test must not store that number: it would be reported as
    // a float.
    if (int i = store.GetInt(key, INT_MIN); i != INT_MIN)
        return "int:" + std::to_string(i);
    // What is neither text nor an integer is taken as a float, so this read has to come last.
    return "float:" + Platform::Loose::FormatFloat(store.GetFloat(key));
}

// The lambda puts the read off until the row is checked, so a table can be built before the value
// is set. It also gives getters of different return types one common signature.
#define READ(getter) [] { return Text(GameState::getter()); }

// The label is used in failure messages only; the expected text must be in the form Text produces,
// quotes included.
struct DefaultCase {
    const char* what;
    std::function<std::string()> read;
    std::string expected;
};

using GameStateDefaults = SettingsTest;

TEST_F(GameStateDefaults, FreshInstallReadsTheTableDefaultsAndWritesNothing) {
    // Several defaults are not the zero of their type, such as true for the tutorial, -1 for the
    // last node and 0.25 for music, so a getter that falls back to plain zero fails its row. The
    // chat channel reads "english" because, with no channel stored, it follows the language, which
    // is English here.
    const std::vector<DefaultCase> cases = {
        {"user id", READ(GetUserId), "\"\""},
        {"password", READ(GetUserPassword), "\"\""},
        {"tutorial done", READ(GetIsTutorialDone), "true"},
        {"last tutorial block", READ(GetLastCompletedTutorialBlock), "-1"},
        {"push key", READ(GetPushKey), "\"\""},
        {"facebook id", READ(GetFacebookId), "\"\""},
        {"google play id", READ(GetGooglePlayId), "\"\""},
        {"game center id", READ(GetGameCenterId), "\"\""},
        {"e-mail", READ(GetUserEmail), "\"\""},
        {"show link e-mail", READ(GetShowLinkEmail), "true"},
        {"auto chain", READ(GetIsAutoCombatSequence), "false"},
        {"auto chain count", READ(GetAutoCombatSequenceCount), "0"},
        {"inventory space option", READ(GetAutoCombatInventorySpaceOption), "false"},
        {"battle lost option", READ(GetAutoCombatBattleLostOption), "false"},
        {"item summary", READ(GetAutoCombatSequenceEquippableItemSummary), "[]"},
        {"gold summary", READ(GetAutoCombatSequenceGoldSummary), "0"},
        {"gems summary", READ(GetAutoCombatSequenceGemsSummary), "0"},
        {"experience summary", READ(GetAutoCombatSequenceExperienceSummary), "0"},
        {"energy item 0", READ(GetAutoCombatSequenceEnergyItem0Summary), "0"},
        {"energy item 1", READ(GetAutoCombatSequenceEnergyItem1Summary), "0"},
        {"energy item 2", READ(GetAutoCombatSequenceEnergyItem2Summary), "0"},
        {"reward video ids", READ(GetAutoCombatSequenceRewardVideoIdSummary), "[]"},
        {"reward video quantity", READ(GetAutoCombatSequenceRewardVideoQuantitySummary), "0"},
        {"next fight allowed", READ(GetCanDoAutoCombatSequenceNextFight), "false"},
        {"auto control", READ(GetIsCombatControlModeAuto), "false"},
        {"fight speed", READ(GetCombatSpeed), "1"},
        {"arena unlocked", READ(GetShowArenaUnlocked), "false"},
        {"levelled up", READ(GetHasLeveledUp), "false"},
        {"last node", READ(GetLastNodePlayed), "-1"},
        {"last map", READ(GetLastMapPlayed), "-1"},
        {"last order map", READ(GetLastOrderMapPlayed), "-1"},
        {"last chapter", READ(GetLastChapterPlayed), "-1"},
        {"last mode", READ(GetLastCombatMode), "mode 0"},
        {"bypass to chapters", READ(GetMustBypassToChapterSelection), "false"},
        {"chapter completed", READ(GetChapterWasCompletedLastFight), "false"},
        {"version reviewed", READ(GetLastVersionReviewed), "0"},
        {"is version reviewed", READ(IsVersionReviewed), "false"},
        {"language", READ(GetLanguage), "English"},
        {"language set", READ(IsLanguageSet), "false"},
        {"interface volume", READ(GetGUIVolume), "0.5"},
        {"music volume", READ(GetMusicVolume), "0.25"},
        {"show chat", READ(GetShowChat), "true"},
        {"chat notifications", READ(GetChatNotifications), "true"},
        {"arena notifications", READ(GetArenaNotifications), "true"},
        {"effects volume", READ(GetCombatFXVolume), "0.5"},
        {"rated", READ(GetHasUserRatedApp), "false"},
        {"fights for rating", READ(GetFightsPlayedForRating), "0"},
        {"terms", READ(GetTOSAndPrivacyPolicyAccepted), "false"},
        {"age question", READ(GetCOPPAAccepted), "false"},
        {"adult", READ(GetIsAdult), "true"},
        {"beta notice", READ(GetBetaScreenAccepted), "false"},
        {"first start", READ(GetUserEnterAppFirstTime), "false"},
        {"first version query", READ(GetUserOstrelWebRequestFirstTime), "false"},
        {"first continue", READ(GetClickConnectionFirstTime), "false"},
        {"first recovery code", READ(GetClickRecoveryCodeFirstTime), "false"},
        {"chat channel", READ(GetLanguageChatChannelId), "\"english\""},
        {"temp user id", READ(GetTempUserId), "\"\""},
        {"last event id", READ(GetLastCombatEventExcelId), "-1"},
        {"room owner", READ(GetLastTowerEventRoomOwner), "\"\""},
        {"tower points", READ(GetLastTowerEventPoints), "-1"},
        {"tower floor", READ(GetLastTowerEventFloor), "-1"},
        {"crypt keeper", READ(GetLastTowerEventIsCryptKeeper), "false"},
        {"tower fight type", READ(GetLastCombatTowerEventType), "tower 0"},
        {"equip all", READ(Debug_GetEnableEquipAllItems), "false"},
        {"tip", READ(GetTipId), "0"},
        {"lost in a row", READ(GetNonAutoCombatsLostInARow), "0"},
        {"customized", READ(GetIsCharacterCustomized), "false"},
        {"forge countdown", READ(GetSecondsUntilForgeAvailable), "-1"},
        {"class-pick event",
         [] { return Text(GameState::GetDesignEventDone("FTUE_Seleccionar_una_clase")); }, "false"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.read(), c.expected) << c.what;
    // A getter that stored its default would change later answers: writing game_language, for
    // example, would turn IsLanguageSet true although nobody chose a language.
    EXPECT_EQ(Store().Size(), 0u) << "a getter wrote to the store";
    // The store being empty does not rule out that a getter saved it, so the file is checked as
    // well.
    EXPECT_FALSE(std::filesystem::exists(PrefsPath()));
}

// One row per stored setting: a value other than the default, the stored form
// under the literal key, and whether the game reset keeps it.
struct SettingCase {
    // The key is spelled out rather than taken from the settings code, so renaming a key there
    // fails its row instead of silently losing the values players already have.
    const char* key;
    std::function<void()> set;
    // Runs after set, possibly in another copy of the table, so it must not depend on anything the
    // setter captured.
    std::function<std::string()> read;
    std::string expected;
    std::string raw;  // "" for the sealed credentials
    // When true, the value must still read back after the reset; when false, the key itself must
    // be gone.
    bool kept;
};

// The table is built anew at each call. Its rows hold no state, so the setters of one copy and the
// readers of the next work on the same store.
std::vector<SettingCase> SettingCases() {
    using G = GameState;
    // A row set to its default would pass even if the setter stored nothing, hence music at 0 and
    // is_adult at false. The floats, such as 12.5 and 0.75, are exact in binary, so they can be
    // compared as text. Booleans are stored as the integers 0 and 1. The two design events at the
    // end use the same setter, with the event name as the key, yet the reset keeps only the first.
    return {
        {"user_id", [] { G::SetUserId("u-1"); }, READ(GetUserId), "\"u-1\"", "", true},
        {"password", [] { G::SetUserPassword("pw"); }, READ(GetUserPassword), "\"pw\"", "", true},
        {"is_tutorial_done", [] { G::SetIsTutorialDone(false); }, READ(GetIsTutorialDone), "false",
         "int:0", false},
        {"last_completed_tutorial_block", [] { G::SetLastCompletedTutorialBlock(4); },
         READ(GetLastCompletedTutorialBlock), "4", "int:4", false},
        {"push_key", [] { G::SetPushKey("tok"); }, READ(GetPushKey), "\"tok\"", "string:tok",
         false},
        {"facebook_id", [] { G::SetFacebookId("fb"); }, READ(GetFacebookId), "\"fb\"", "string:fb",
         false},
        {"google_play_id", [] { G::SetGooglePlayId("gp"); }, READ(GetGooglePlayId), "\"gp\"",
         "string:gp", false},
        {"game_center_id", [] { G::SetGameCenterId("gc"); }, READ(GetGameCenterId), "\"gc\"",
         "string:gc", false},
        {"user_email", [] { G::SetUserEmail("a@b.c"); }, READ(GetUserEmail), "\"a@b.c\"",
         "string:a@b.c", false},
        {"show_link_email", [] { G::SetShowLinkEmail(false); }, READ(GetShowLinkEmail), "false",
         "int:0", true},
        {"is_auto_combat_sequence", [] { G::SetIsAutoCombatSequence(true); },
         READ(GetIsAutoCombatSequence), "true", "int:1", false},
        {"auto_combat_sequence_count", [] { G::SetAutoCombatSequenceCount(3); },
         READ(GetAutoCombatSequenceCount), "3", "int:3", false},
        {"auto_combat_inventory_space_option", [] { G::SetAutoCombatInventorySpaceOption(true); },
         READ(GetAutoCombatInventorySpaceOption), "true", "int:1", true},
        {"auto_combat_battle_lost_option", [] { G::SetAutoCombatBattleLostOption(true); },
         READ(GetAutoCombatBattleLostOption), "true", "int:1", true},
        {"auto_combat_sequence_equippable_item_summary",
         [] {
             // Two entries bring the separator into play: the list is stored as the single string
             // 7,9 and reads back as two entries.
             G::SetAutoCombatSequenceEquippableItemSummary({"7", "9"});
         },
         READ(GetAutoCombatSequenceEquippableItemSummary), "[\"7\";\"9\";]", "string:7,9", false},
        {"auto_combat_sequence_gold_summary", [] { G::SetAutoCombatSequenceGoldSummary(500); },
         READ(GetAutoCombatSequenceGoldSummary), "500", "int:500", false},
        {"auto_combat_sequence_gems_summary", [] { G::SetAutoCombatSequenceGemsSummary(5); },
         READ(GetAutoCombatSequenceGemsSummary), "5", "int:5", false},
        {"auto_combat_sequence_experience_summary",
         [] { G::SetAutoCombatSequenceExperienceSummary(12.5f); },
         READ(GetAutoCombatSequenceExperienceSummary), "12.5", "float:12.5", false},
        {"auto_combat_sequence_energy_item_0_summary",
         [] { G::SetAutoCombatSequenceEnergyItem0Summary(1); },
         READ(GetAutoCombatSequenceEnergyItem0Summary), "1", "int:1", false},
        {"auto_combat_sequence_energy_item_1_summary",
         [] { G::SetAutoCombatSequenceEnergyItem1Summary(2); },
         READ(GetAutoCombatSequenceEnergyItem1Summary), "2", "int:2", false},
        {"auto_combat_sequence_energy_item_2_summary",
         [] { G::SetAutoCombatSequenceEnergyItem2Summary(3); },
         READ(GetAutoCombatSequenceEnergyItem2Summary), "3", "int:3", false},
        {"auto_combat_sequence_reward_video_id_summary",
         [] { G::SetAutoCombatSequenceRewardVideoIdSummary({"v"}); },
         READ(GetAutoCombatSequenceRewardVideoIdSummary), "[\"v\";]", "string:v", false},
        {"auto_combat_sequence_reward_video_quantity_summary",
         [] { G::SetAutoCombatSequenceRewardVideoQuantitySummary(2); },
         READ(GetAutoCombatSequenceRewardVideoQuantitySummary), "2", "int:2", false},
        {"can_do_auto_combat_sequence_next_fight",
         [] { G::SetCanDoAutoCombatSequenceNextFight(true); },
         READ(GetCanDoAutoCombatSequenceNextFight), "true", "int:1", false},
        {"is_combat_control_mode_auto", [] { G::SetIsCombatControlModeAuto(true); },
         READ(GetIsCombatControlModeAuto), "true", "int:1", true},
        {"combat_speed", [] { G::SetCombatSpeed(2.0f); }, READ(GetCombatSpeed), "2", "float:2",
         true},
        {"show_arena_unlocked", [] { G::SetShowArenaUnlocked(true); }, READ(GetShowArenaUnlocked),
         "true", "int:1", true},
        {"has_leveled_up", [] { G::SetHasLeveledUp(true); }, READ(GetHasLeveledUp), "true", "int:1",
         false},
        {"last_node_played", [] { G::SetLastNodePlayed(12); }, READ(GetLastNodePlayed), "12",
         "int:12", false},
        {"last_map_played", [] { G::SetLastMapPlayed(2); }, READ(GetLastMapPlayed), "2", "int:2",
         false},
        {"last_order_map_played", [] { G::SetLastOrderMapPlayed(1); }, READ(GetLastOrderMapPlayed),
         "1", "int:1", false},
        {"last_chapter_played", [] { G::SetLastChapterPlayed(3); }, READ(GetLastChapterPlayed), "3",
         "int:3", false},
        {"last_combat_mode", [] { G::SetLastCombatMode(ECombatMode::TOWER_EVENT); },
         READ(GetLastCombatMode), "mode 3", "int:3", false},
        {"must_bypass_to_chapter_selection", [] { G::SetMustBypassToChapterSelection(true); },
         READ(GetMustBypassToChapterSelection), "true", "int:1", false},
        {"chapter_was_completed_last_fight", [] { G::SetChapterWasCompletedLastFight(true); },
         READ(GetChapterWasCompletedLastFight), "true", "int:1", false},
        {"last_version_reviewed", [] { G::SetLastVersionReviewed(30); },
         READ(GetLastVersionReviewed), "30", "int:30", false},
        {"game_language", [] { G::SetLanguage(Language::German); }, READ(GetLanguage), "German",
         "int:3", true},
        {"gui_volume", [] { G::SetGUIVolume(0.75f); }, READ(GetGUIVolume), "0.75", "float:0.75",
         true},
        {"music_volume", [] { G::SetMusicVolume(0.0f); }, READ(GetMusicVolume), "0", "float:0",
         true},
        {"show_chat", [] { G::SetShowChat(false); }, READ(GetShowChat), "false", "int:0", false},
        {"chat_notifications", [] { G::SetChatNotifications(false); }, READ(GetChatNotifications),
         "false", "int:0", false},
        {"arena_notifications", [] { G::SetArenaNotifications(false); },
         READ(GetArenaNotifications), "false", "int:0", false},
        {"combat_fx_volume", [] { G::SetCombatFXVolume(1.0f); }, READ(GetCombatFXVolume), "1",
         "float:1", true},
        {"has_user_rated_app", [] { G::SetHasUserRatedApp(true); }, READ(GetHasUserRatedApp),
         "true", "int:1", false},
        {"fights_played_for_rating", [] { G::SetFightsPlayedForRating(6); },
         READ(GetFightsPlayedForRating), "6", "int:6", true},
        {"TOSAndPrivacyPolicy", [] { G::SetTOSAndPrivacyPolicyAccepted(true); },
         READ(GetTOSAndPrivacyPolicyAccepted), "true", "int:1", true},
        {"COPPA", [] { G::SetCOPPAAccepted(true); }, READ(GetCOPPAAccepted), "true", "int:1", true},
        {"is_adult", [] { G::SetIsAdult(false); }, READ(GetIsAdult), "false", "int:0", true},
        {"BetaScreen", [] { G::SetBetaScreenAccepted(true); }, READ(GetBetaScreenAccepted), "true",
         "int:1", true},
        {"user_enter_app_first_time", [] { G::SetUserEnterAppFirstTime(true); },
         READ(GetUserEnterAppFirstTime), "true", "int:1", true},
        {"user_ostrel_web_request_first_time", [] { G::SetUserOstrelWebRequestFirstTime(true); },
         READ(GetUserOstrelWebRequestFirstTime), "true", "int:1", true},
        {"click_connection_first_time", [] { G::SetClickConnectionFirstTime(true); },
         READ(GetClickConnectionFirstTime), "true", "int:1", true},
        {"click_recovery_code_first_time", [] { G::SetClickRecoveryCodeFirstTime(true); },
         READ(GetClickRecoveryCodeFirstTime), "true", "int:1", true},
        {"language_chat_channel_id", [] { G::SetLanguageChatChannelId("italian"); },
         READ(GetLanguageChatChannelId), "\"italian\"", "string:italian", true},
        {"temp_user_id", [] { G::SetTempUserId("t"); }, READ(GetTempUserId), "\"t\"", "string:t",
         false},
        {"last_combat_event_excel_id", [] { G::SetLastCombatEventExcelId(77); },
         READ(GetLastCombatEventExcelId), "77", "int:77", false},
        {"last_tower_event_room_owner", [] { G::SetLastTowerEventRoomOwner("Ana"); },
         READ(GetLastTowerEventRoomOwner), "\"Ana\"", "string:Ana", false},
        {"last_tower_event_points", [] { G::SetLastTowerEventPoints(40); },
         READ(GetLastTowerEventPoints), "40", "int:40", false},
        {"last_tower_event_floor", [] { G::SetLastTowerEventFloor(8); },
         READ(GetLastTowerEventFloor), "8", "int:8", false},
        {"last_tower_event_is_crypt_keeper", [] { G::SetLastTowerEventIsCryptKeeper(true); },
         READ(GetLastTowerEventIsCryptKeeper), "true", "int:1", false},
        {"last_combat_tower_event_type",
         [] { G::SetLastCombatTowerEventType(ETowerEventFightType::ROOM); },
         READ(GetLastCombatTowerEventType), "tower 1", "int:1", false},
        {"debug_enable_equip_all_items", [] { G::Debug_SetEnableEquipAllItems(true); },
         READ(Debug_GetEnableEquipAllItems), "true", "int:1", false},
        {"tip_id_number", [] { G::SetTipId(9); }, READ(GetTipId), "9", "int:9", true},
        {"non_auto_combats_lost_in_a_row", [] { G::SetNonAutoCombatsLostInARow(2); },
         READ(GetNonAutoCombatsLostInARow), "2", "int:2", true},
        {"character_customized", [] { G::SetIsCharacterCustomized(true); },
         READ(GetIsCharacterCustomized), "true", "int:1", false},
        {"seconds_until_forge_available", [] { G::SetSecondsUntilForgeAvailable(90); },
         READ(GetSecondsUntilForgeAvailable), "90", "int:90", false},
        {"FTUE_Seleccionar_una_clase",
         [] { G::SetDesignEventDone("FTUE_Seleccionar_una_clase", true); },
         [] { return Text(G::GetDesignEventDone("FTUE_Seleccionar_una_clase")); }, "true", "int:1",
         true},
        {"FTUE_Otro_evento", [] { G::SetDesignEventDone("FTUE_Otro_evento", true); },
         [] { return Text(G::GetDesignEventDone("FTUE_Otro_evento")); }, "true", "int:1", false},
    };
}

using GameStateSettings = SettingsTest;

TEST_F(GameStateSettings, EachSetterWritesItsLiteralKeyInItsStoredForm) {
    for (const auto& c : SettingCases()) {
        // Clearing before each row makes the key count below belong to this setter alone.
        Store().DeleteAll();
        c.set();
        EXPECT_EQ(c.read(), c.expected) << c.key;
        EXPECT_TRUE(Store().HasKey(c.key)) << c.key;
        // Sealed text differs at each write, so the credentials have no fixed form to compare and
        // leave raw empty.
        if (!c.raw.empty()) {
            EXPECT_EQ(Raw(c.key), c.raw) << c.key;
        }
        // A setter must not touch a second key. Setting the language, for instance, must leave the
        // chat channel unstored, or the channel would stop following later language changes.
        EXPECT_EQ(Store().Size(), 1u) << c.key << " wrote other keys";
    }
}

TEST_F(GameStateSettings, ValuesSurviveARestart) {
    // All the settings are in the store together here, so two that shared a key, or a setter that
    // overwrote another's value, would show up in the reads below.
    for (const auto& c : SettingCases()) c.set();
    Restart();
    for (const auto& c : SettingCases()) EXPECT_EQ(c.read(), c.expected) << c.key;
}

TEST_F(GameStateSettings, GameResetKeepsOnlyTheKeptKeysAndSavesThem) {
    for (const auto& c : SettingCases()) c.set();
    // The reset sees a store in which every setting is away from its default, so a kept key that
    // was merely rewritten with its default would be noticed.
    GameState::ResetDataForGameReset();
    for (const auto& c : SettingCases()) {
        if (c.kept) {
            EXPECT_EQ(c.read(), c.expected) << c.key << " should be kept";
        } else {
            // The key is checked rather than the getter, because a default left behind in the
            // store would read the same as no entry.
            EXPECT_FALSE(Store().HasKey(c.key)) << c.key << " should be gone";
        }
    }
    // Kept values are on disk at once, not only at the next save.
    Restart(false);
    for (const auto& c : SettingCases()) {
        if (c.kept) {
            // The restart did not save first, so a kept value can read back here only if the reset
            // wrote the file itself.
            EXPECT_EQ(c.read(), c.expected) << c.key << " after restart";
        }
    }
}

// The reset runs at every start, just as the consent answers were given: a
// kill during it must find the old settings or the kept ones on disk, never a
// store holding only the account.
TEST_F(GameStateSettings, GameResetWritesTheFileOnceWithEveryKeptSetting) {
    GameState::SetTOSAndPrivacyPolicyAccepted(true);
    GameState::SetCOPPAAccepted(true);
    GameState::SetIsAdult(false);
    // Saving first puts the old settings on disk and settles the write count, so the one further
    // write belongs to the reset.
    ASSERT_TRUE(Store().Save());
    const int before = Store().Writes();
    GameState::ResetDataForGameReset();
    // Exactly one write means the kept set is complete in memory before it is saved. A setter that
    // saves by itself, as SetLanguage does, would add a write and put a partial set on disk for a
    // moment.
    EXPECT_EQ(Store().Writes(), before + 1);
    const auto disk = OnDisk();
    // Each fallback is the opposite of the expected value, 0 where 1 is expected and 1 where 0 is,
    // so a missing key fails too.
    EXPECT_EQ(disk.GetInt("TOSAndPrivacyPolicy", 0), 1);
    EXPECT_EQ(disk.GetInt("COPPA", 0), 1);
    EXPECT_EQ(disk.GetInt("is_adult", 1), 0);
    // The language was not set in this test, so finding its key shows that the reset also writes
    // kept settings that were still at their defaults.
    EXPECT_TRUE(disk.HasKey("game_language"));
}

TEST_F(GameStateSettings, GameResetOnAFreshStoreWritesTheKeptDefaultsExplicitly) {
    GameState::ResetDataForGameReset();
    // The store starts empty, so each value here comes from a getter's default that the reset
    // wrote out: music reads 0.25 and becomes "float:0.25". The absent rows show that settings
    // which are not kept get no such entry.
    const std::vector<std::pair<const char*, std::string>> expected = {
        {"game_language", "int:0"},
        {"is_adult", "int:1"},
        {"language_chat_channel_id", "string:english"},
        {"gui_volume", "float:0.5"},
        {"music_volume", "float:0.25"},
        {"combat_fx_volume", "float:0.5"},
        {"combat_speed", "float:1"},
        {"show_link_email", "int:1"},
        {"tip_id_number", "int:0"},
        {"FTUE_Seleccionar_una_clase", "int:0"},
        {"is_tutorial_done", "absent"},
        {"last_node_played", "absent"},
        {"last_map_played", "absent"},
        {"last_chapter_played", "absent"},
    };
    for (const auto& [key, raw] : expected) EXPECT_EQ(Raw(key), raw) << key;
    // This follows from writing game_language: the answer is false on a fresh install and true
    // after the first reset, even if no language was chosen.
    EXPECT_TRUE(GameState::IsLanguageSet());
    EXPECT_EQ(GameState::GetUserId(), "");
}

TEST_F(GameStateSettings, OnlyTheFourFlushSettersSaveAtOnce) {
    struct Case {
        const char* key;
        std::function<void()> set;
        bool flushes;
    };
    // The setters marked false change memory only, so their value is lost if the process ends
    // before something saves. That includes the user id.
    const std::vector<Case> cases = {
        {"is_tutorial_done", [] { GameState::SetIsTutorialDone(false); }, true},
        {"push_key", [] { GameState::SetPushKey("tok"); }, true},
        {"game_language", [] { GameState::SetLanguage(Language::Korean); }, true},
        {"last_combat_event_excel_id", [] { GameState::SetLastCombatEventExcelId(5); }, true},
        {"music_volume", [] { GameState::SetMusicVolume(0.1f); }, false},
        {"user_email", [] { GameState::SetUserEmail("x@y.z"); }, false},
        {"user_id", [] { GameState::SetUserId("u"); }, false},
        {"tip_id_number", [] { GameState::SetTipId(3); }, false},
    };
    for (const auto& c : cases) {
        // The file goes first and the store is reopened on the missing path, so neither disk nor
        // memory carries a key over from the row before. Reopening first would load the old file
        // again.
        std::filesystem::remove(PrefsPath());
        Store().Open(PrefsPath());
        c.set();
        // Comparing presence with the flag checks both directions: a setter that should save must,
        // and one that should not must leave the file without its key.
        EXPECT_EQ(OnDisk().HasKey(c.key), c.flushes) << c.key;
    }
    // SaveState writes what the others left in memory.
    GameState::SetMusicVolume(0.1f);
    EXPECT_TRUE(GameState::SaveState());
    // 0.1 has no exact binary form, so the comparison allows for rounding on the way to disk and
    // back.
    EXPECT_FLOAT_EQ(OnDisk().GetFloat("music_volume"), 0.1f);
}

TEST_F(GameStateSettings, StoredFormsReadLeniently) {
    struct Case {
        const char* what;
        // Writes straight to the store, which allows values and types that the setters would not
        // produce.
        std::function<void()> store;
        std::function<std::string()> read;
        std::string expected;
    };
    // Any integer other than 0 reads as true, while an entry of the wrong type gives the default:
    // the text "0" under is_adult reads true, not false. A language number outside the known ones,
    // here -1 and 42, falls back to English. The version rows sit on both sides of the limit, so
    // 29 is not reviewed while 30 and 31 are. The Cyrillic channel shows that lower-casing is not
    // limited to ASCII.
    const std::vector<Case> cases = {
        {"bool 7 reads true", [] { Store().SetInt("show_chat", 7); }, READ(GetShowChat), "true"},
        {"bool -1 reads true", [] { Store().SetInt("is_adult", -1); }, READ(GetIsAdult), "true"},
        {"bool 0 reads false", [] { Store().SetInt("is_adult", 0); }, READ(GetIsAdult), "false"},
        {"bool stored as text reads default", [] { Store().SetString("is_adult", "0"); },
         READ(GetIsAdult), "true"},
        {"language -1 is English but set", [] { Store().SetInt("game_language", -1); },
         READ(GetLanguage), "English"},
        {"language 3 is German", [] { Store().SetInt("game_language", 3); }, READ(GetLanguage),
         "German"},
        {"language 42 is English", [] { Store().SetInt("game_language", 42); }, READ(GetLanguage),
         "English"},
        {"channel follows language", [] { Store().SetInt("game_language", 1); },
         READ(GetLanguageChatChannelId), "\"spanish\""},
        {"channel read in lower case",
         [] { Store().SetString("language_chat_channel_id", "РУССКИЙ Channel"); },
         READ(GetLanguageChatChannelId), "\"русский channel\""},
        {"version 29 not reviewed", [] { Store().SetInt("last_version_reviewed", 29); },
         READ(IsVersionReviewed), "false"},
        {"version 30 reviewed", [] { Store().SetInt("last_version_reviewed", 30); },
         READ(IsVersionReviewed), "true"},
        {"version 31 reviewed", [] { Store().SetInt("last_version_reviewed", 31); },
         READ(IsVersionReviewed), "true"},
    };
    for (const auto& c : cases) {
        Store().DeleteAll();
        c.store();
        EXPECT_EQ(c.read(), c.expected) << c.what;
    }
    Store().DeleteAll();
    Store().SetInt("game_language", -1);
    // Being set depends on the key being there and not on its value, so -1 counts as set although
    // it reads as English.
    EXPECT_TRUE(GameState::IsLanguageSet());
}

TEST_F(GameStateSettings, ListsJoinWithCommasAndSplitKeepingEmptyEntries) {
    struct Case {
        std::vector<std::string> written;
        std::string stored;
        std::vector<std::string> readBack;
    };
    // Entries are joined without escaping, so a comma inside one splits it on reading: {"a,b"}
    // comes back as two entries, and a caller must keep commas out. Empty entries survive at the
    // start, middle and end, as in ",x" and "x,". The exception is a list of one empty entry: it
    // is stored as "", the same as an empty list, and reads back with no entries.
    const std::vector<Case> cases = {
        {{"a", "b"}, "a,b", {"a", "b"}},
        {{}, "", {}},
        {{"a,b"}, "a,b", {"a", "b"}},
        {{"a", "", "b"}, "a,,b", {"a", "", "b"}},
        {{"", "x"}, ",x", {"", "x"}},
        {{"x", ""}, "x,", {"x", ""}},
        {{""}, "", {}},
    };
    for (const auto& c : cases) {
        // Each write replaces the whole list under the key, so the rows need no clearing in
        // between.
        GameState::SetAutoCombatSequenceRewardVideoIdSummary(c.written);
        EXPECT_EQ(Store().GetString("auto_combat_sequence_reward_video_id_summary"), c.stored);
        EXPECT_EQ(GameState::GetAutoCombatSequenceRewardVideoIdSummary(), c.readBack) << c.stored;
    }
}

TEST_F(GameStateSettings, TipsRotateThroughThirtyOneKeys) {
    // The second round shows the wrap: the call after #tip_30 must give #tip_0. Both ends of the
    // inner loop count, which makes 31 keys.
    for (int round = 0; round < 2; ++round) {
        for (int n = 0; n <= 30; ++n)
            EXPECT_EQ(GameState::GetNextTipId(), "#tip_" + std::to_string(n));
    }
    EXPECT_EQ(GameState::GetNextTipId(), "#tip_0");
    // The stored number is the tip to show next, not the one just shown: after 62 calls the 63rd
    // returns tip 0 and leaves 1.
    EXPECT_EQ(GameState::GetTipId(), 1);
    // A number outside the rotation starts it again.
    for (int stored : {31, 500, -3}) {
        // 31 is the first number past the end, and -3 covers the negative side. Both must be
        // replaced in the store as well as skipped, which is why 1 is expected afterwards.
        GameState::SetTipId(stored);
        EXPECT_EQ(GameState::GetNextTipId(), "#tip_0") << stored;
        EXPECT_EQ(GameState::GetTipId(), 1) << stored;
    }
}

TEST_F(GameStateSettings, CountersAddOne) {
    // The two counters are raised a different number of times, 2 and 1, so one key shared between
    // them could not pass.
    GameState::IncrementFightsPlayedForRating();
    GameState::IncrementFightsPlayedForRating();
    GameState::AddNonAutoCombatLostInARow();
    EXPECT_EQ(GameState::GetFightsPlayedForRating(), 2);
    EXPECT_EQ(GameState::GetNonAutoCombatsLostInARow(), 1);
}

TEST_F(GameStateSettings, DeleteAllAndDeleteCredentialsRemoveKeys) {
    GameState::SetUserId("u");
    GameState::SetUserPassword("p");
    GameState::SetMusicVolume(0.9f);
    // The credentials are deleted one at a time to show that removing the id leaves the password,
    // which needs its own call.
    GameState::DeleteUserId();
    EXPECT_FALSE(Store().HasKey("user_id"));
    EXPECT_TRUE(Store().HasKey("password"));
    GameState::DeleteUserPassword();
    EXPECT_FALSE(Store().HasKey("password"));
    // The music volume is still stored at this point, so there is something left to remove and the
    // count of 0 is not reached by the two deletions above.
    GameState::DeleteAll();
    EXPECT_EQ(Store().Size(), 0u);
}

}  // namespace
}  // namespace Korvane
