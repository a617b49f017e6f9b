/*
 * Builds a map from a fixture row's key to a callable that sends one command through a CoreManager
 * with fixed arguments. A test turns a row into its key, looks the callable up and runs it on its
 * own session, so nothing is sent while the map is built. Entries that depend on global state
 * write it just before the call, so values left there by an earlier entry do not reach the packet.
 * The literals are one half of a pair: the fixture holds the data each call must produce, and
 * changing either side alone breaks the packet comparison.
 */
#include "tests/senders/SenderTable.h"

#include <nlohmann/json.hpp>

#include "combat/data/CombatDataManager.h"
#include "foundation/data/CharacterManager.h"
#include "foundation/data/Currency.h"
#include "foundation/data/ItemDef.h"
#include "foundation/data/ItemEnums.h"
#include "foundation/settings/GameState.h"
#include "platform/core/Application.h"

namespace SendersTest {
namespace {

using Korvane::CoreManager;
using Json = nlohmann::ordered_json;

// S_SendCombatReport is handed only the log; which fight it was, who won and the enemy's remaining
// HP come from this singleton. Call this first, with all three values, or the report describes the
// fight of an earlier entry when the whole catalogue runs in one session.
void SetLastFight(std::string id, Korvane::ECharacterType winner, int enemyHp) {
    auto* fight = Korvane::CombatDataManager::GetInstance();
    fight->LastFightId = std::move(id);
    fight->LastFightWinner = winner;
    fight->EndCombatEnemyHP = enemyHp;
}

// Pins the device id and model to constants, because the real ones differ between machines and the
// packet is compared with the fixture as exact text.
void SetDevice() {
    Platform::Application::SetDeviceUniqueIdentifier("device-1");
    Platform::Application::SetDeviceModel("Pixel 7");
}

// Keys are filled by assignment, so writing one twice silently keeps the later callable; the
// coverage test compares key sets and cannot see it. A new sender needs an entry here and a
// fixture row with the same key, since that test wants the two sets equal in both directions.
std::map<std::string, SendCall> MakeTable() {
    using Korvane::GameState;
    // The lambdas below capture this reference by reference, which binds them to the Player object
    // itself and not to the local name, so they still reach it after this function has returned. A
    // true local captured that way would dangle.
    auto& player = Korvane::CharacterManager::Player;
    std::map<std::string, SendCall> t;

    // Sign-in and session.
    t["C_Login"] = [](CoreManager& c) {
        // The login call passes just the user id and password; the linked accounts and the
        // language are read from the settings, so they are written here first.
        GameState::SetUserEmail("ann@example.com");
        GameState::SetFacebookId("fb-1");
        // Written as empty and not just left out, so an id stored earlier cannot slip in. The row
        // thereby covers a mix of linked and unlinked accounts.
        GameState::SetGameCenterId("");
        GameState::SetGooglePlayId("gp-3");
        // A chosen language wins over the device's, so the packet does not vary with the machine
        // the test runs on.
        GameState::SetLanguage(Korvane::Localization::Language::French);
        c.C_Login("user-1", "s3cret-pass");
    };
    // The three ids differ so that two swapped arguments, which the compiler accepts because all
    // are strings, would change the packet.
    t["C_Register"] = [](CoreManager& c) { c.C_Register("fb-1", "gc-2", "gp-3"); };
    t["C_Recover"] = [](CoreManager& c) { c.C_Recover("fb-1", "gc-2", "gp-3"); };
    t["C_SendPasswordByEmail"] = [](CoreManager& c) { c.C_SendPasswordByEmail("ann@example.com"); };
    t["C_GetUser"] = [](CoreManager& c) { c.C_GetUser("ann@example.com", "X7K2Q"); };
    t["C_GetInitialData"] = [](CoreManager& c) { c.C_GetInitialData(); };
    t["C_GetMyCharacter"] = [](CoreManager& c) { c.C_GetMyCharacter(); };
    t["C_SendDeviceInfo"] = [](CoreManager& c) {
        SetDevice();
        c.C_SendDeviceInfo("push-abc");
    };
    t["C_DeleteDeviceInfo"] = [](CoreManager& c) {
        SetDevice();
        c.C_DeleteDeviceInfo();
    };
    t["C_UpdateUserFocusStatus"] = [](CoreManager& c) { c.C_UpdateUserFocusStatus(false); };

    // Account, character, tutorial and settings.
    t["C_CustomizeCharacter"] = [](CoreManager& c) {
        // Json is the ordered type, so the keys stay as race, skin_color, hair_style, name; the
        // default nlohmann type would sort them to hair_style, name, race, skin_color, which a
        // comparison of text tells apart. The fractions 0.5 and 0.25 are exact in binary, so no
        // rounding digits can appear in their text.
        c.C_CustomizeCharacter(Json{{"race", 1},
                                    {"skin_color", Json::array({0.5, 0.25})},
                                    {"hair_style", 3},
                                    {"name", "Aldric"}});
    };
    // A list where an object is expected. The catalogue test demands one command for each row, so
    // the sender may not drop the call; the fixture row fixes what data goes out instead.
    t["C_CustomizeCharacter/not a map"] = [](CoreManager& c) {
        c.C_CustomizeCharacter(Json::array({1, 2}));
    };
    t["C_CompleteTutorial"] = [](CoreManager& c) { c.C_CompleteTutorial(); };
    t["C_SetLastCompletedTutorialBlock"] = [](CoreManager& c) {
        c.C_SetLastCompletedTutorialBlock(5);
    };
    // Neighbouring flags have opposite values, so exchanging two adjacent ones, or sending a
    // constant for all five, would show in the packet.
    t["C_SetAnnouncerDisplay"] = [&player](CoreManager& c) {
        player.ShowArenaAnnouncer = true;
        player.ShowVillageAnnouncer = false;
        player.ShowTalentsAnnouncer = true;
        player.ShowQuestsAnnouncer = false;
        player.ShowTowerEventAnnouncer = true;
        c.C_SetAnnouncerDisplay();
    };
    t["C_SetEmail"] = [](CoreManager& c) { c.C_SetEmail("ann@example.com"); };
    // An empty address must still produce one command; the sender is not allowed to swallow it.
    t["C_SetEmail/empty"] = [](CoreManager& c) { c.C_SetEmail(""); };
    t["C_SendVerificationEmail"] = [](CoreManager& c) {
        c.C_SendVerificationEmail("ann@example.com");
    };
    t["C_SendVerificationEmail/empty"] = [](CoreManager& c) { c.C_SendVerificationEmail(""); };
    t["C_SetClass"] = [](CoreManager& c) { c.C_SetClass(Korvane::EClass::WARRIOR); };
    t["C_SetClass/assassin"] = [](CoreManager& c) { c.C_SetClass(Korvane::EClass::ASSASSIN); };
    t["C_ClassResetPetition"] = [](CoreManager& c) { c.C_ClassResetPetition(); };
    t["C_SetLanguage"] = [](CoreManager& c) {
        // C_SetLanguage has no parameter and sends the stored setting. C_Login stores French, so
        // this entry writes its own value and gives the same packet whichever of the two ran
        // first.
        GameState::SetLanguage(Korvane::Localization::Language::German);
        c.C_SetLanguage();
    };
    t["C_ChangeNamePetition"] = [](CoreManager& c) { c.C_ChangeNamePetition("Brandt"); };
    t["C_UpdateUserOptions"] = [](CoreManager& c) { c.C_UpdateUserOptions(true, false, true); };
    t["C_UserRateApp"] = [](CoreManager& c) { c.C_UserRateApp(); };
    t["C_DeleteAccount"] = [](CoreManager& c) { c.C_DeleteAccount(); };
    t["C_GetSupportOptions"] = [](CoreManager& c) { c.C_GetSupportOptions(); };
    t["C_SendSupportFeedback"] = [](CoreManager& c) {
        c.C_SendSupportFeedback("free", "The shop does not open");
    };
    // With a fixed option the free text is empty, and the row checks the form in which that empty
    // text goes out.
    t["C_SendSupportFeedback/fixed option"] = [](CoreManager& c) {
        c.C_SendSupportFeedback("purchase_missing", "");
    };

    // Talents.
    t["S_TalentUpgradePetition"] = [](CoreManager& c) { c.S_TalentUpgradePetition("node-12"); };
    t["S_TalentsResetPetition"] = [](CoreManager& c) { c.S_TalentsResetPetition(); };

    // Fights.
    t["S_TryToFightCampaignNode"] = [](CoreManager& c) { c.S_TryToFightCampaignNode(104); };
    t["S_TryToFightArena"] = [](CoreManager& c) { c.S_TryToFightArena("char-9"); };
    // The two integers differ (7 and 1), because swapping them would compile without complaint and
    // only the packet could reveal it. The other entries with two integers follow the same rule,
    // such as 31 and 2 for starting a quest.
    t["S_TryToFightTowerEvent"] = [](CoreManager& c) { c.S_TryToFightTowerEvent(7, 1, "room-5"); };
    t["S_TryToCheckEnemyAvailable"] = [](CoreManager& c) {
        c.S_TryToCheckEnemyAvailable("char-9");
    };
    t["C_GetTutorialFightData"] = [](CoreManager& c) { c.C_GetTutorialFightData(); };
    t["S_SendCombatReport"] = [](CoreManager& c) {
        // A lost fight: the enemy wins with 17 HP left, so the remaining HP is not zero and a
        // sender that left it out would be noticed.
        SetLastFight("fight-42", Korvane::ECharacterType::ENEMY, 17);
        // The entries mix forms on purpose: damage and HP are numbers held as strings, the
        // booleans are strings spelled "True" and "false", while the time and log_id are real
        // numbers. The two entries also have different keys, so the sender cannot count on a field
        // being present in each.
        const Json log = Json::array({
            Json{{"type", "ATTACK"},
                 {"attacker", "player"},
                 {"attack_id", "4711.5"},
                 {"damage", "12.5"},
                 {"is_critical", "True"},
                 {"blocked", "false"},
                 {"player_hp", "100"},
                 {"enemy_hp", "87.5"},
                 {"time_since_combat_start", 3.25},
                 {"log_id", 0}},
            Json{{"type", "ROLL"},
                 {"consumed_by", "enemy"},
                 {"player_hp", "100"},
                 {"enemy_hp", "87.5"},
                 {"time_since_combat_start", 4.5},
                 {"log_id", 1}},
        });
        c.S_SendCombatReport(log);
    };
    t["S_SendCombatReport/won"] = [](CoreManager& c) {
        SetLastFight("fight-43", Korvane::ECharacterType::PLAYER, 0);
        // Json::array() is an empty list, whereas Json{} would be null and test another case.
        c.S_SendCombatReport(Json::array());
    };
    t["S_SendCombatReport/log not a list"] = [](CoreManager& c) {
        SetLastFight("fight-44", Korvane::ECharacterType::PLAYER, 0);
        // A braced list whose elements are all pairs starting with a string becomes an object in
        // nlohmann, so this is {"type":"ATTACK"} and not a list of one entry.
        c.S_SendCombatReport(Json{{"type", "ATTACK"}});
    };
    // The whole map is replaced, so a stat learned earlier cannot linger. The values are floats:
    // 0.3f widened to double is 0.30000001192092896, so the digits in the packet depend on how the
    // sender converts them, while 0.75 and 1.0 are exact.
    t["S_TryToUpdateAILearnerValues"] = [&player](CoreManager& c) {
        using Korvane::EAIStat;
        // INTELLIGENCE never learned: it goes out as 0.
        player.LearnedAI = {{EAIStat::AGGRESSIVITY, 0.3f},
                            {EAIStat::BRUTALITY, 1.0f},
                            {EAIStat::DEXTERITY, 0.75f},
                            {EAIStat::PARRY, 0.1f}};
        c.S_TryToUpdateAILearnerValues();
    };

    // Items.
    t["C_ChangeEquippedItems"] = [](CoreManager& c) {
        // Ids and slots pair up by index: "it-1" with 0, an empty id with 1, "it-3" with 6. Both
        // lists need the same length, or the sender refuses the call and sends nothing. The jump
        // from 1 to 6 would expose a sender that wrote the list position instead of the slot.
        c.C_ChangeEquippedItems({"it-1", "", "it-3"}, {0, 1, 6});
    };
    t["C_GetEnhanceInfo"] = [](CoreManager& c) { c.C_GetEnhanceInfo("it-1"); };
    t["C_ImproveItemToNextLevel"] = [](CoreManager& c) { c.C_ImproveItemToNextLevel("it-1"); };
    t["C_ImproveItemToMaxLevel"] = [](CoreManager& c) { c.C_ImproveItemToMaxLevel("it-1"); };
    t["C_GetMeltingInfo"] = [](CoreManager& c) { c.C_GetMeltingInfo("it-2"); };
    t["C_MeltItem"] = [](CoreManager& c) { c.C_MeltItem("it-2"); };
    t["C_GetMultiMeltingInfo"] = [](CoreManager& c) { c.C_GetMultiMeltingInfo({"it-1", "it-2"}); };
    t["C_MultiMeltItems"] = [](CoreManager& c) { c.C_MultiMeltItems({"it-1", "it-2"}); };
    t["C_GetFusionInfo"] = [](CoreManager& c) { c.C_GetFusionInfo("it-3"); };
    t["C_FuseItem"] = [](CoreManager& c) { c.C_FuseItem("it-3"); };
    t["C_CloneItem"] = [](CoreManager& c) { c.C_CloneItem("it-4"); };
    t["C_UnpackCurrencyPack"] = [](CoreManager& c) {
        // The sender takes a plain int, so the cast ties the number to the enum; renumbering the
        // enum then fails against the fixture.
        c.C_UnpackCurrencyPack(static_cast<int>(Korvane::Currency::EnergyPack2));
    };

    // Shop, purchases, membership and rewards.
    t["C_GetShopChestsInfo"] = [](CoreManager& c) { c.C_GetShopChestsInfo(); };
    t["C_GetShopConsumablesInfo"] = [](CoreManager& c) { c.C_GetShopConsumablesInfo("energy"); };
    t["C_BuyChest"] = [](CoreManager& c) { c.C_BuyChest("chest-inst-4"); };
    t["C_BuyConsumableItem"] = [](CoreManager& c) { c.C_BuyConsumableItem(12); };
    t["C_BuyInAppPurchase"] = [](CoreManager& c) {
        // The receipt is JSON text held in a string, so it covers quotes and braces inside an
        // argument; the web payment variant passes bare digits that are still a string.
        c.C_BuyInAppPurchase(R"({"orderId":"GPA.1234","purchaseToken":"abc"})", "google_play");
    };
    t["C_BuyInAppPurchase/web payment"] = [](CoreManager& c) {
        c.C_BuyInAppPurchase("88123", "xsolla");
    };
    t["C_GetXsollaInfo"] = [](CoreManager& c) { c.C_GetXsollaInfo(); };
    t["C_CancelXsollaSubscription"] = [](CoreManager& c) { c.C_CancelXsollaSubscription(); };
    t["C_GetMemberChestInfo"] = [](CoreManager& c) { c.C_GetMemberChestInfo(); };
    t["C_ClaimMemberChest"] = [](CoreManager& c) { c.C_ClaimMemberChest(2); };
    t["C_CampaignRewardVideoSuccess"] = [](CoreManager& c) {
        c.C_CampaignRewardVideoSuccess({"rw-1", "rw-2"});
    };
    t["C_CollectCampaignNodeGiftItem"] = [](CoreManager& c) {
        c.C_CollectCampaignNodeGiftItem(104);
    };

    // Village.
    t["C_ImproveBuildingToNextLevel"] = [](CoreManager& c) {
        c.C_ImproveBuildingToNextLevel(2, 4);
    };
    t["C_CollectVillageTharnite"] = [](CoreManager& c) { c.C_CollectVillageTharnite(); };

    // Arena.
    t["C_GetArenaLogList"] = [](CoreManager& c) { c.C_GetArenaLogList(); };
    t["C_GetArenaAttackList"] = [](CoreManager& c) { c.C_GetArenaAttackList(); };
    t["S_RefreshArenaAttackList"] = [](CoreManager& c) { c.S_RefreshArenaAttackList(); };
    t["S_GetEnemyPublicData"] = [](CoreManager& c) { c.S_GetEnemyPublicData("char-9"); };
    t["C_GetCurrentTournamentData"] = [](CoreManager& c) { c.C_GetCurrentTournamentData(); };
    t["C_GetCurrentTournamentRanking"] = [](CoreManager& c) { c.C_GetCurrentTournamentRanking(); };
    t["C_GetPreviousTournamentRanking"] = [](CoreManager& c) {
        c.C_GetPreviousTournamentRanking();
    };
    t["C_GetGlobalRanking"] = [](CoreManager& c) { c.C_GetGlobalRanking(); };

    // Quests.
    t["C_StartNewQuestOnCharacter"] = [](CoreManager& c) { c.C_StartNewQuestOnCharacter(31, 2); };
    t["C_EndQuestOnCharacter"] = [](CoreManager& c) { c.C_EndQuestOnCharacter(true); };
    t["C_EndQuestOnCharacter/cancelled"] = [](CoreManager& c) { c.C_EndQuestOnCharacter(false); };
    t["C_AddAdViewedOnQuestCharacter"] = [](CoreManager& c) { c.C_AddAdViewedOnQuestCharacter(); };
    t["C_GetCurrentServerQuestSlots"] = [](CoreManager& c) { c.C_GetCurrentServerQuestSlots(); };
    t["C_GetCurrentServerQuestSlotByIndex"] = [](CoreManager& c) {
        c.C_GetCurrentServerQuestSlotByIndex(1);
    };
    t["C_GetActiveCharacterQuest"] = [](CoreManager& c) { c.C_GetActiveCharacterQuest(); };

    // Tower event and server events.
    t["C_GetTowerEventCommonInfo"] = [](CoreManager& c) { c.C_GetTowerEventCommonInfo(7); };
    t["C_GetTowerEventMyGameInfo"] = [](CoreManager& c) { c.C_GetTowerEventMyGameInfo(7); };
    t["C_GetTowerEventRooms"] = [](CoreManager& c) { c.C_GetTowerEventRooms(7); };
    t["C_GetTowerEventRanking"] = [](CoreManager& c) { c.C_GetTowerEventRanking(7); };
    t["C_GetTowerEventLog"] = [](CoreManager& c) { c.C_GetTowerEventLog(7); };
    t["C_GetTowerEventLogDay"] = [](CoreManager& c) { c.C_GetTowerEventLogDay(7, 2); };
    t["C_TowerEventPublishRoom"] = [](CoreManager& c) { c.C_TowerEventPublishRoom("room-5"); };
    // This sender stays silent while logged out, so its row has to be one that is sent after the
    // login, or no command would be found.
    t["C_TowerEventUnsubscribeRooms"] = [](CoreManager& c) { c.C_TowerEventUnsubscribeRooms(); };
    t["C_TowerEventCryptKeeperPopUpShown"] = [](CoreManager& c) {
        c.C_TowerEventCryptKeeperPopUpShown("room-5");
    };
    t["C_GetServerEvents"] = [](CoreManager& c) { c.C_GetServerEvents(); };
    t["C_GetEventShortcutData"] = [](CoreManager& c) { c.C_GetEventShortcutData(7); };

    // Forge and treasure crypt.
    t["C_GetForgeData"] = [](CoreManager& c) { c.C_GetForgeData(); };
    t["C_GetForgeItemStats"] = [](CoreManager& c) {
        c.C_GetForgeItemStats(static_cast<int>(Korvane::ERawItemType::HEAVY_SWORD));
    };
    t["C_ForgeItem"] = [](CoreManager& c) {
        Korvane::ItemDef def;
        // Only excelId is filled in; the other fields keep their defaults. If the sender starts to
        // read another field of the definition, give it a value here and in the fixture.
        def.excelId = 210;
        c.C_ForgeItem(55, def, static_cast<int>(Korvane::EItemRarityType::EPIC), "Dawnbreaker", 3,
                      15);
    };
    t["C_BuySingleTreasureCryptCard"] = [](CoreManager& c) { c.C_BuySingleTreasureCryptCard(); };
    t["C_BuyAllTreasureCryptCards"] = [](CoreManager& c) { c.C_BuyAllTreasureCryptCards(); };
    t["C_CloseTreasureCryptScreen"] = [](CoreManager& c) { c.C_CloseTreasureCryptScreen(); };

    // Chat.
    t["C_ChatGetChannels"] = [](CoreManager& c) { c.C_ChatGetChannels(); };
    t["C_ChatGetConversations"] = [](CoreManager& c) { c.C_ChatGetConversations(); };
    t["C_ChatJoinChannel"] = [](CoreManager& c) { c.C_ChatJoinChannel("english"); };
    t["C_ChatSendChannelMessage"] = [](CoreManager& c) {
        // Covers quotes, which JSON escapes, and a two-byte UTF-8 letter, which nlohmann writes
        // unchanged by default. A hex escape takes in all hex digits after it, so a letter from a
        // to f typed directly after \xA9 would become part of the escape.
        c.C_ChatSendChannelMessage("english", "gg \"all\" \xC3\xA9");
    };
    t["C_ChatGetIndividualConversation"] = [](CoreManager& c) {
        c.C_ChatGetIndividualConversation("conv-8");
    };
    t["C_ChatGetIndividualConversationByCharacterId"] = [](CoreManager& c) {
        c.C_ChatGetIndividualConversationByCharacterId("char-9");
    };
    t["C_ChatSendPrivateMessage"] = [](CoreManager& c) {
        c.C_ChatSendPrivateMessage("char-9", "rematch?");
    };
    t["C_ChatSetPrivateMessageRead"] = [](CoreManager& c) {
        c.C_ChatSetPrivateMessageRead("msg-77");
    };
    t["C_ClosePrivateConversation"] = [](CoreManager& c) {
        c.C_ClosePrivateConversation("conv-8");
    };
    t["C_BlockCharacter"] = [](CoreManager& c) { c.C_BlockCharacter("char-9"); };
    t["C_UnblockAllBlockedCharacters"] = [](CoreManager& c) { c.C_UnblockAllBlockedCharacters(); };

#ifdef KORVANE_DEBUG
    // The fixture rows marked debug are skipped when this same macro is off, so rows and entries
    // shrink together. An entry moved out of the guard would have no row in a release build.
    t["c_test_treasure"] = [](CoreManager& c) { c.c_test_treasure(); };
    t["TESTPrivateMessage"] = [](CoreManager& c) { c.TESTPrivateMessage("char-9", "test"); };
    t["C_AddGems"] = [](CoreManager& c) { c.C_AddGems(); };
    t["C_AddAllItemsToInventory"] = [](CoreManager& c) { c.C_AddAllItemsToInventory(); };
    t["C_LearnAllTalents"] = [](CoreManager& c) { c.C_LearnAllTalents(); };
    t["C_CompleteCampaignProgression"] = [](CoreManager& c) { c.C_CompleteCampaignProgression(); };
#endif
    return t;
}

}  // namespace

const std::map<std::string, SendCall>& SenderTable() {
    // Built on the first call and then kept until the program ends. Callers rely on getting the
    // same object each time: the catalogue test compares an iterator from one call with end() from
    // another, which is only valid within one map.
    static const std::map<std::string, SendCall> table = MakeTable();
    return table;
}

// A row with sender "C_SetEmail" and variant "empty" gives "C_SetEmail/empty"; without a variant
// the key is the bare sender name. The default covers a missing key only: a sender or variant that
// is present but not a string makes value() throw. A row with no sender gives an empty key, which
// matches no entry.
std::string RowKey(const Json& row) {
    std::string key = row.value("sender", "");
    if (row.contains("variant"))
        key += "/" + row.value("variant", "");
    return key;
}

}  // namespace SendersTest
