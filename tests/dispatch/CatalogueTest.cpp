// Every one of the 156 subcommand names, fed through the real dispatcher in a
// pack of its own: it reaches its handler (the events of its row are raised,
// with their arguments, and nothing else; or the record its row writes is
// written) and is never reported as a wrong command.

#include <functional>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "combat/data/CombatDataManager.h"
#include "connection/handlers/IObtainedPopUps.h"
#include "connection/handlers/ITreasureCrypt.h"
#include "foundation/data/CharacterManager.h"
#include "foundation/data/CurrenciesDatabase.h"
#include "foundation/data/CustomizationDatabase.h"
#include "foundation/data/GlobalInfo.h"
#include "foundation/data/ItemDefinitionsDatabase.h"
#include "foundation/data/ItemEvolutionsDatabase.h"
#include "foundation/data/ItemTypesDatabase.h"
#include "foundation/localization/LocalizationManager.h"
#include "foundation/settings/GameState.h"
#include "foundation/ui/SceneReferences.h"
#include "foundation/ui/WaitingUI.h"
#include "menu/shop/IAPManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/KeyValueStore.h"
#include "platform/core/Time.h"
#include "progression/data/CampaignDatabase.h"
#include "progression/data/TalentDatabase.h"
#include "progression/data/VillageBuildingsDatabase.h"
#include "tests/dispatch/DispatchFixture.h"
#include "tests/dispatch/EventRecorder.h"

namespace DispatchTest {
namespace {

using namespace Korvane;
using Check = std::function<void(CoreManager&)>;
using Prepare = std::function<void(CoreManager&)>;

// Drives the dispatcher from one table: each row holds a subcommand name, a payload and the
// effects expected of it. AllRows() builds the table once, and the parameterised tests pick rows
// by index. One test delivers the payload as written and compares events, logs and state; another
// delivers the same keys filled with junk; a last one compares the row names with the dispatcher's
// bindings. Much of the state that rows prepare and check is global, such as Player, GlobalInfo
// and the databases, so a row's `prepare` has to run before its delivery and its `check` after it.
struct Row {
    // Also used as the suffix of the generated test name, so it must be unique in the table and
    // made only of letters, digits and underscores, as GoogleTest requires.
    const char* name;
    Json payload;
    // The events in the order they are raised, each written as text with its arguments. The list
    // is compared whole, so an empty one demands that no event is raised. `@sub` is used where the
    // argument is the subcommand itself, which the test gives to the recorder as its subject.
    std::vector<std::string> events;
    // Runs after the delivery to look at the state the handler wrote. It may stay null when the
    // events or the log line are the evidence; a row with no events, check or log line still
    // proves that the name is accepted without errors or warnings.
    Check check = nullptr;
    // Runs before the recorder is created and before the log is cleared, so what it raises or logs
    // does not count against the row. It may use ASSERT macros: the test stops if one of them
    // fails. The junk test runs it too.
    Prepare prepare = nullptr;
    // A debug log line the handler writes, for the rows whose only effect is a log.
    const char* logged = nullptr;
};

// Returns a reference to the static player, not a copy, so a `prepare` can change it and a `check`
// sees what the handler wrote.
CharacterData& Player() {
    return CharacterManager::Player;
}

// Two item types with their numbers sent as texts. The row for s_update_items_types finds the
// second one by the number 6, so "6" has to be read as an integer key.
Json ItemTypes() {
    // Json::array is spelled out because nlohmann turns a braced list into an object when every
    // element is a pair that starts with a string. Naming the array keeps the shape independent of
    // what the elements look like.
    return Json::array({{{"excel_id", "0"},
                         {"pickable_object_type", "SHIELD"},
                         {"item_type", "WEARABLE"},
                         {"armor_slot_type", "HEAD"}},
                        {{"excel_id", "6"},
                         {"pickable_object_type", "LONG_WEAPON_1H_SWORD"},
                         {"item_type", "PICKABLE"},
                         {"armor_slot_type", "HEAD"}}});
}

// Two definitions, a helmet (101) and a light sword (203). Items in the inventory rows point at
// them through `item_definition_excel_id`, so a change to either number must be repeated in
// OwnedHelm(), in the it-sword payload and in the evolution row.
Json ItemDefinitions() {
    auto def = [](const char* id, const char* excel, const char* type) {
        return Json{{"_id", id},
                    {"excel_id", excel},
                    {"resource_name", "res"},
                    {"class", "KNIGHT"},
                    {"set_id", "0"},
                    {"rarity", "RARE"},
                    {"skinned", "False"},
                    {"remove_hair", "False"},
                    {"remove_beard", "False"},
                    {"material_type", "METAL"},
                    {"type", type}};
    };
    return Json::array({def("d101", "101", "HELMET"), def("d203", "203", "LIGHT_SWORD")});
}

// The item catalogue the inventory rows need.
void LoadItemCatalogue(CoreManager&) {
    // The core parameter is unnamed because nothing here needs it; it is there to match Prepare,
    // so that rows can name this function directly without a lambda.
    ItemTypesDatabase::AddTypes(ItemTypes());
    ItemDefinitionsDatabase::AddDefinitions(ItemDefinitions());
}

// An item as the server sends it. "it-helm" becomes its key in the inventory dictionary, and 101
// ties it to the helmet definition. The stats row later replaces defense 12.5 with 20 and enhance
// level 3 with 4, so the new values differ from these.
Json OwnedHelm() {
    return {{"_id", "it-helm"},
            {"excel_id", "1002"},
            {"item_definition_excel_id", "101"},
            {"c_base_attack_enhanced", "0"},
            {"c_base_defense_enhanced", "12.5"},
            {"c_base_critical_chance", "0.5"},
            {"enhance_level", "3"},
            {"max_enhance_level", "10"},
            {"fusion_level", "1"}};
}

// The catalogue and one owned helmet, whose melt value is known.
void OwnHelm(CoreManager& core) {
    // The catalogue goes in before the inventory because the item names its definition only by
    // number, 101.
    LoadItemCatalogue(core);
    CharacterManager::LoadCharacterInventoryData(Player(),
                                                 Json{{"inventory", Json::array({OwnedHelm()})}});
    // A failed ASSERT leaves only this function. The tests notice it through HasFatalFailure() and
    // stop, so Helm() is not called on a missing item.
    ASSERT_EQ(Player().InventoryDictionary().count("it-helm"), 1u);
    // A known starting value lets two rows show a change: the stats row must remove the melting
    // info, and the melting row must turn "40" into "75".
    Player().InventoryDictionary()["it-helm"]->MeltingInfo = MeltingInfo{"40"};
}

// Needs OwnHelm() to have run: at() throws std::out_of_range when the item is absent, where
// operator[] would add an empty entry and hide the mistake. It looks the item up on each call, so
// a check sees the dictionary as it is after the delivery.
InventoryItem& Helm() {
    return *Player().InventoryDictionary().at("it-helm");
}

// One chapter, one map, two nodes.
Json SmallCampaign() {
    // The id decides the place in the chain. Node 0 has next_node 1 and is not final; node 1 has
    // next_node -1 and closes both the map and the chapter.
    auto node = [](int id) {
        return Json{{"_id", "n" + std::to_string(id)},
                    {"excel_id", id},
                    {"order", id},
                    {"map_excel_id", 0},
                    {"chapter_excel_id", 0},
                    {"energy_cost", 6},
                    {"gui_position_x", 0.2},
                    {"gui_position_y", 0.5},
                    {"is_final_map", id == 1 ? 1 : 0},
                    {"is_final_chapter", id == 1 ? 1 : 0},
                    {"npc_level", 2},
                    {"npc_attack", 10},
                    {"npc_defense", 8},
                    {"npc_title", "HENCHMAN"},
                    {"npc_class", "KNIGHT"},
                    {"arena_id", 0},
                    {"next_node", id == 1 ? -1 : 1},
                    {"gift_item_id", -1},
                    {"character_name", "npc"}};
    };
    // The four chances add up to one: 0.6 + 0.25 + 0.1 + 0.05. Each node gets an entry with its
    // own number.
    auto odds = [](int id) {
        return Json{
            {"excel_id", id}, {"common", 0.6}, {"uncommon", 0.25}, {"rare", 0.1}, {"epic", 0.05}};
    };
    // The parts refer to each other by number and have to agree: both nodes sit in map 0 and
    // chapter 0, the single relation 0 to 1 repeats node 0's next_node, and the odds cover nodes 0
    // and 1. A third node would need an entry in the node and odds lists and a new relation.
    return {
        {"node_relation_data",
         Json::array(
             {{{"excel_id", 0}, {"previous_node_excel_id", 0}, {"next_node_excel_id", 1}}})},
        {"reward_icon_map_data", Json::array()},
        {"reward_icon_node_data", Json::array()},
        {"chapter_data",
         Json::array({{{"_id", "ch0"}, {"excel_id", 0}, {"background_image", "bg"}}})},
        {"map_data",
         Json::array({{{"_id", "m0"}, {"excel_id", 0}, {"order", 0}, {"chapter_excel_id", 0}}})},
        {"node_data", Json::array({node(0), node(1)})},
        {"node_rewards_probability_data", Json::array({odds(0), odds(1)})}};
}

// The reward pop-ups as the handlers see them: what they were given.
class RecordedCurrencies : public Platform::Component, public ICurrencyObtained {
public:
    // Stores a copy of each list instead of showing it, so a check can tell one call with two
    // entries from two calls with one entry each, and can read the list after the delivery is
    // over.
    void ShowListOneByOne(const Json& list) override { lists.push_back(list); }
    std::vector<Json> lists;
};
// A component as well as the pop-up interface: it has to be attached to a GameObject and also be
// reachable through IItemObtained::GetInstance(). The check casts that interface pointer back to
// this type to read `lists`.
class RecordedItems : public Platform::Component, public IItemObtained {
public:
    void ShowListOneByOne(const Json& list) override { lists.push_back(list); }
    std::vector<Json> lists;
};

// Stands in for the crypt screen and keeps each info map it is asked to show, so the row can check
// both the number of calls and the prices passed.
class RecordedCrypt : public Platform::Component, public ITreasureCrypt {
public:
    void Show(const Json& info) override { shown.push_back(info); }
    std::vector<Json> shown;
    // The recorder made by the latest SceneWithSharedScreens() call. It does not own the
    // component, so it may be used only while that scene's object is alive, and it is null until a
    // scene has been built.
    static inline RecordedCrypt* last = nullptr;
};

// A scene with the shared screens, the two reward pop-ups and the crypt.
void SceneWithSharedScreens(CoreManager&) {
    // Each screen gets a GameObject of its own. The recorders must be registered before the
    // delivery, because the handlers reach the pop-ups through the interfaces' current instances.
    auto object = Platform::GameObject::Create("SceneReferences");
    auto references = object->AddComponent<SceneReferences>();
    auto items = Platform::GameObject::Create("ItemObtained")->AddComponent<RecordedItems>();
    // The same object is passed twice, first as the component and then as the interface.
    // IItemObtained and Platform::Component are separate bases of the recorder, so neither
    // argument can simply stand for the other.
    IItemObtained::SetInstance(items.Get(), *items);
    auto currencies =
        Platform::GameObject::Create("CurrencyObtained")->AddComponent<RecordedCurrencies>();
    ICurrencyObtained::SetInstance(currencies.Get(), *currencies);
    auto crypt = Platform::GameObject::Create("TreasureCryptUI")->AddComponent<RecordedCrypt>();
    ITreasureCrypt::SetInstance(crypt.Get(), *crypt);
    // Kept as the concrete type, so the check can read `shown` without casting the interface back.
    RecordedCrypt::last = crypt.Get();
    // Makes sure that the object created here is the one Instance() returns, not one left from
    // elsewhere. Since this runs as a `prepare`, a failure ends the test before anything is
    // delivered.
    ASSERT_EQ(SceneReferences::Instance(), references.Get());
}

// Builds the whole table anew on each call; use AllRows() to read it. The number in each section
// heading is the count of its rows, and together they make 156, which the names test also checks.
// Payloads mix numbers, booleans and their text forms ("42", "True", "TRUE") on purpose, as
// handlers are expected to read both.
std::vector<Row> Rows() {
    // Filler for payloads whose content does not matter to the row. Where the event carries
    // `@sub`, the whole subcommand is passed on and the map inside it is not examined.
    const Json anyMap = {{"a", 1}, {"b", "two"}};
    return {
        // ---- Start-up, connection and notices (14) ----
        {"trigger_initial_data_sent", {}, {"OnGetInitialDataDoneEvent()"}},
        {"trigger_get_my_character_data_sent", {}, {"OnGetMyCharacterDataDoneEvent()"}},
        {"trigger_game_update_needed", {}, {"OnGameUpdateNeeded()"}},
        {"trigger_purchase_completed", {}, {"OnPurchaseCompleted()"}},
        {"s_ok", {}, {"OnOkReceived()"}},
        {"s_update_character_has_changed_equipment", {}, {}},
        {"s_show_waiting_ui",
         {{"flag", "True"}},
         {},
         [](CoreManager&) {
             // The flag arrives as the text "True" and must switch the screen on. The ASSERT comes
             // first because the next line dereferences the instance.
             ASSERT_NE(WaitingUI::GetInstance(), nullptr);
             EXPECT_TRUE(WaitingUI::GetInstance()->IsActive());
         }},
        {"s_save_game_state",
         {},
         {},
         [](CoreManager&) { EXPECT_FALSE(Platform::KeyValueStore::Instance().IsDirty()); },
         [](CoreManager&) { GameState::SetUserEmail("kept@example.test"); }},
        {"s_update_allowed_seconds_until_client_disconnection",
         {{"seconds", "42"}},
         {},
         [](CoreManager& core) { EXPECT_EQ(core.AllowedSecondsUntilClientDisconnection(), 42); }},
        {"s_send_internal_notification",
         {{"text", "Maintenance at noon"}},
         {"OnInternalNotificationReceived(\"Maintenance at noon\")"}},
        {"s_delete_device_info_done", {}, {"OnDeleteDeviceInfoDone()"}},
        {"s_delete_account",
         {},
         {},
         [](CoreManager&) {
             // The preparation stored an id and a password, so empty texts here show that the
             // handler cleared them, not that they were never set.
             EXPECT_EQ(GameState::GetUserId(), "");
             EXPECT_EQ(GameState::GetUserPassword(), "");
         },
         [](CoreManager&) {
             // Without these two values the check would pass even if the handler did nothing.
             GameState::SetUserId("U-1");
             GameState::SetUserPassword("secret-1");
         }},
        {"s_update_localization",
         {{"localization", Json::array({{{"key", "#srv_hello"}, {"text", "Hello there"}}})}},
         {},
         [](CoreManager&) {
             EXPECT_EQ(Localization::LocalizationManager::GetLocalizedValue("#srv_hello"),
                       "Hello there");
         }},
        {"s_send_password_by_email", {{"result", "sent"}}, {"SendPasswordByEmailDone(@sub)"}},

        // ---- Account, identity, tutorial and options (20) ----
        {"s_update_user_id",
         {{"user_id", "U-77"}},
         {"OnUserIdUpdatedEvent()"},
         [](CoreManager&) {
             // The id has to land in two places, the player in memory and the stored game state.
             // Checking only one would miss a handler that forgets the other.
             EXPECT_EQ(Player().UserId, "U-77");
             EXPECT_EQ(GameState::GetUserId(), "U-77");
         }},
        {"s_update_password",
         {{"password", "p4ss-w0rd"}},
         {"OnPasswordUpdatedEvent()"},
         [](CoreManager&) {
             EXPECT_EQ(Player().Password, "p4ss-w0rd");
             EXPECT_EQ(GameState::GetUserPassword(), "p4ss-w0rd");
         }},
        {"s_update_email",
         {{"email", "hero@example.test"}},
         {"SetEmailDone()"},
         [](CoreManager&) { EXPECT_EQ(GameState::GetUserEmail(), "hero@example.test"); }},
        {"s_update_verification_email",
         {{"response_type", "sent"}},
         {"SendVerificationEmailDone(\"sent\")"}},
        {"s_update_character_id",
         {{"character_id", "C-7"}},
         {"OnCharacterIdUpdatedEvent()"},
         [](CoreManager&) { EXPECT_EQ(Player().CharacterId, "C-7"); }},
        {"s_update_name_visible",
         {{"name_visible", "Sir Hero"}},
         {"OnNameVisibleUpdatedEvent()"},
         [](CoreManager&) { EXPECT_EQ(Player().NameVisible, "Sir Hero"); }},
        {"s_update_name_plain",
         {{"name_plain", "sirhero"}},
         {"OnNamePlainUpdatedEvent()"},
         [](CoreManager&) { EXPECT_EQ(Player().NamePlain, "sirhero"); }},
        {"s_update_character_name_constraints",
         {{"max_character_name_limit", "12"}, {"not_valid_name_characters", "#@"}},
         {},
         [](CoreManager&) {
             // The limit is sent as the text "12" and kept as an integer, while the forbidden
             // characters stay a text.
             EXPECT_EQ(GlobalInfo::GetInstance().MaxCharacterNameLimit, 12);
             EXPECT_EQ(GlobalInfo::GetInstance().NotValidNameCharacters, "#@");
         }},
        {"s_character_name_not_available", {}, {"OnCharacterNameNotAvailable()"}},
        {"s_update_change_name_petition",
         {{"success", "True"}},
         {"OnChangeNamePetitionUpdated(true)"}},
        {"s_update_is_user_member",
         {{"member_remaining_time", 3600.5}},
         {"OnUserSubscriptionUpdated()"},
         [](CoreManager&) {
             // The expected number is the 3600.5 that was sent, compared as a float, and a
             // positive remainder must also make IsUserMember() true.
             EXPECT_FLOAT_EQ(Player().SubscriptionExpirationTime, 3600.5f);
             EXPECT_TRUE(Player().IsUserMember());
         }},
        {"s_update_announcer_display",
         {{"show_arena_announcer", false},
          {"show_village_announcer", "True"},
          {"show_talents_announcer", "false"}},
         {},
         [](CoreManager&) {
             // The payload names three announcers and mixes a boolean with "True" and "false".
             // Quests and the tower event are not in it, and both must be true afterwards: a
             // missing key must not switch an announcer off.
             EXPECT_FALSE(Player().ShowArenaAnnouncer);
             EXPECT_TRUE(Player().ShowVillageAnnouncer);
             EXPECT_FALSE(Player().ShowTalentsAnnouncer);
             EXPECT_TRUE(Player().ShowQuestsAnnouncer);
             EXPECT_TRUE(Player().ShowTowerEventAnnouncer);
         }},
        {"s_update_tutorial_done",
         {{"tutorial_done", true}},
         {},
         [](CoreManager&) { EXPECT_TRUE(GameState::GetIsTutorialDone()); }},
        {"s_update_last_completed_tutorial_block",
         {{"last_completed_tutorial_block", 3}},
         {},
         [](CoreManager&) { EXPECT_EQ(GameState::GetLastCompletedTutorialBlock(), 3); }},
        {"s_update_is_character_customized",
         {{"is_customized", "TRUE"}},
         {"OnCharacterIsCustomizedEvent()"},
         [](CoreManager&) { EXPECT_TRUE(GameState::GetIsCharacterCustomized()); }},
        {"s_update_user_options",
         {{"user_options", {{"show_chat", false}}}},
         {},
         [](CoreManager&) {
             // Only show_chat is sent. The other two options were set to true beforehand and have
             // to stay true, so a partial map must not reset the options it leaves out.
             EXPECT_FALSE(GameState::GetShowChat());
             EXPECT_TRUE(GameState::GetChatNotifications());
             EXPECT_TRUE(GameState::GetArenaNotifications());
         },
         [](CoreManager&) {
             // All three start as true, so the false for show_chat is a visible change and the two
             // unsent options have a value to lose.
             GameState::SetShowChat(true);
             GameState::SetChatNotifications(true);
             GameState::SetArenaNotifications(true);
         }},
        {"s_update_has_user_rated_app",
         {{"has_user_rated_app", true}},
         {},
         [](CoreManager&) { EXPECT_TRUE(GameState::GetHasUserRatedApp()); }},
        {"s_update_last_version_reviewed",
         {{"seconds", 31}},
         {},
         [](CoreManager&) { EXPECT_EQ(GameState::GetLastVersionReviewed(), 31); }},
        {"s_update_coins_for_rating",
         {{"coins_for_rating", 25}},
         {},
         [](CoreManager&) { EXPECT_EQ(GlobalInfo::GetInstance().CoinsForRating, 25); }},
        {"s_update_discord_link",
         {{"discord_link", "https://community.example/x"}},
         {},
         [](CoreManager&) {
             EXPECT_EQ(GlobalInfo::GetInstance().DiscordLink, "https://community.example/x");
         }},

        // ---- Class, level, experience and talents (16) ----
        {"s_update_class",
         {{"class", "ASSASSIN"}},
         {"OnClassUpdatedEvent()"},
         [](CoreManager&) { EXPECT_EQ(Player().CharacterClass, EClass::ASSASSIN); }},
        {"s_set_class", {{"class", "WARRIOR"}}, {"SetClassDone(@sub)"}},
        {"s_update_reset_class_petition", {}, {"OnResetClassPetitionUpdated()"}},
        {"s_update_level",
         {{"level", "17"}},
         {"OnLevelUpdatedEvent()"},
         [](CoreManager&) { EXPECT_EQ(Player().Level, 17); }},
        {"s_update_experience",
         {{"experience", 1234}},
         {"OnExperienceUpdatedEvent()"},
         [](CoreManager&) { EXPECT_EQ(Player().CurrentExperience, 1234); }},
        {"s_update_experience_to_next_levels",
         {{"experience_to_first_next_level", 100}, {"experience_to_second_next_level", "250"}},
         {"OnExperienceToNextLevelsUpdatedEvent()"},
         [](CoreManager&) {
             // One value is a number and the other the text "250"; both must end up as integers in
             // their own field. The different amounts would reveal swapped fields.
             EXPECT_EQ(Player().ExperienceToFirstNextLevel, 100);
             EXPECT_EQ(Player().ExperienceToSecondNextLevel, 250);
         }},
        {"s_update_available_talent_points",
         {{"available_talent_points", 3}},
         {"OnAvailableTalentPointsUpdatedEvent()"},
         [](CoreManager&) { EXPECT_EQ(Player().AvailableTalentPoints, 3); }},
        {"s_update_spent_talent_points",
         {{"spent_talent_points", 4}},
         {"OnSpentTalentPointsUpdatedEvent()"},
         [](CoreManager&) { EXPECT_EQ(Player().TotalSpentTalentPoints, 4); }},
        {"s_update_total_talent_points",
         {{"total_talent_points", 7}},
         {"OnTotalTalentPointsUpdatedEvent()"},
         [](CoreManager&) { EXPECT_EQ(Player().TotalTalentPoints, 7); }},
        {"s_update_saved_character_talents",
         {{"saved_talents", Json::array({{{"talent_upgrade_id", "up_1_1"}}})}},
         {"OnUpdateSavedTalentsEvent()"},
         [](CoreManager&) {
             // The saved list holds only the upgrade id "up_1_1". The handler has to get from that
             // id to talent 1 and to its upgrade number 1, which is what CurrentUpgrade() then
             // reports.
             EXPECT_EQ(TalentDatabase::GetInstance().FindTalent(1)->CurrentUpgrade(), 1);
         },
         [](CoreManager&) {
             // Saved talents are only references, so the talent and its upgrade must be known
             // before the delivery. The definitions are parsed first because the upgrade points
             // back at talent 1 through `talent_definition_excel_id`.
             TalentDatabase& talents = TalentDatabase::GetInstance();
             ASSERT_TRUE(talents.ParseTalentDefinitions(
                 {{"talent_definitions", Json::array({{{"_id", "tal_1"},
                                                       {"excel_id", 1},
                                                       {"min_total_investment", 0},
                                                       {"talent_id_requirement", -1},
                                                       {"class", 0}}})}}));
             // A parse that returns false stops the preparation here and so the test, instead of
             // letting the check dereference a talent that has no upgrades.
             ASSERT_TRUE(talents.ParseTalentUpgradeDefinitions(
                 {{"talent_upgrade_definitions", Json::array({{{"_id", "up_1_1"},
                                                               {"excel_id", 10},
                                                               {"talent_definition_excel_id", 1},
                                                               {"upgrade", 1},
                                                               {"requirement", "none"},
                                                               {"effect", "tremor_damage"},
                                                               {"value_1", 10},
                                                               {"value_2", 0},
                                                               {"cooldown", 12},
                                                               {"duration", 2},
                                                               {"initial_charge", 0}}})}}));
         }},
        {"s_update_talents_db",
         {{"database", anyMap}},
         {},
         nullptr,
         nullptr,
         "s_update_talents_db"},
        {"s_update_talent_definitions",
         {{"talent_definitions", Json::array({{{"_id", "tal_9"},
                                               {"excel_id", 9},
                                               {"min_total_investment", "2"},
                                               {"talent_id_requirement", -1},
                                               {"class", 2}}})}},
         {},
         [](CoreManager&) {
             // The pointer is tested first because the next line reads through it. The payload
             // gives min_total_investment as the text "2", so a definition that mixes texts and
             // numbers must still be accepted.
             ASSERT_NE(TalentDatabase::GetInstance().FindTalent(9), nullptr);
             EXPECT_EQ(TalentDatabase::GetInstance().FindTalent(9)->Id(), "tal_9");
         }},
        {"s_update_talent_upgrade_definitions",
         {{"talent_upgrade_definitions", Json::array({{{"_id", "up_9_1"},
                                                       {"excel_id", 90},
                                                       {"talent_definition_excel_id", 9},
                                                       {"upgrade", 1},
                                                       {"requirement", "none"},
                                                       {"effect", "critical"},
                                                       {"value_1", 1.5},
                                                       {"value_2", 0},
                                                       {"cooldown", 0},
                                                       {"duration", 0},
                                                       {"initial_charge", 0}}})}},
         {},
         [](CoreManager&) {
             // Talent 9 was defined without upgrades, and the payload adds one whose `upgrade` is
             // 1, so the highest becomes 1. The number comes from the delivery alone.
             EXPECT_EQ(TalentDatabase::GetInstance().FindTalent(9)->MaxUpgrade(), 1);
         },
         [](CoreManager&) {
             // The delivered upgrade belongs to talent 9, so the talent has to exist first. Its
             // definition is loaded directly, not through a subcommand, which keeps the delivery
             // down to the one name being tested.
             ASSERT_TRUE(TalentDatabase::GetInstance().ParseTalentDefinitions(
                 {{"talent_definitions", Json::array({{{"_id", "tal_9"},
                                                       {"excel_id", 9},
                                                       {"min_total_investment", 0},
                                                       {"talent_id_requirement", -1},
                                                       {"class", 2}}})}}));
         }},
        {"s_talent_upgrade_petition",
         {{"result", "ok"}},
         {},
         nullptr,
         nullptr,
         "r_TalentUpgradePetition"},
        {"s_talents_reset_petition",
         {},
         {"OnTalentsResetEvent()"},
         [](CoreManager&) { EXPECT_FALSE(Player().Talents().m_canEquipShield); },
         [](CoreManager&) { Player().Talents().m_canEquipShield = true; }},
        {"trigger_character_has_leveled_up", {}, {"OnCharacterHasLeveledUp()"}},

        // ---- Appearance and equipped items (10) ----
        {"s_customize_character",
         {{"customization", anyMap}},
         {"CustomizeCharacterDone(@sub)"},
         nullptr,
         nullptr,
         "S_CustomizeCharacter"},
        {"s_update_character_customization",
         {{"slimChin", "0.25"},
          {"eyeColor", 0.5},
          {"hairWhitePos", "0.1"},
          {"wrinkles", 0.75},
          {"raceTrianglePos", "(0.12, -0.34)"},
          {"hairTrianglePos", "(0.5,0.25)"}},
         {"OnCharacterCustomizationUpdatedEvent()"},
         [](CoreManager&) {
             // The player keeps the value as sent, 0.25, though it came as text.
             EXPECT_FLOAT_EQ(Player().SlimChin, 0.25f);
             // The pair comes as the text "(0.12, -0.34)", so this checks the second coordinate
             // along with its minus sign and the space after the comma.
             EXPECT_FLOAT_EQ(Player().RaceTrianglePos.y, -0.34f);
             const auto& looks = CustomizationDatabase::GetInstance()->PlayerData;
             // The customization data holds the mirrored value: 1 - 0.25 = 0.75, while
             // Player().SlimChin stays at 0.25. Code that copies one into the other has to keep
             // this difference.
             EXPECT_FLOAT_EQ(looks.SlimChinValue, 0.75f);
             EXPECT_FLOAT_EQ(looks.WhiteHairColorValue, 0.1f);
             // The text here is "(0.5,0.25)", without a space after the comma, so both spellings
             // must parse. Only two coordinates are sent, which is why z is expected to be 0.
             EXPECT_FLOAT_EQ(looks.HairColorThumbPos.x, 0.5f);
             EXPECT_FLOAT_EQ(looks.HairColorThumbPos.z, 0.0f);
         }},
        {"s_update_character_customization_icons",
         {{"beardIcon", 3},
          {"hairIcon", "7"},
          {"eyebrowsIcon", 2},
          {"faceScarIcon", 0},
          {"facePaintIcon", 1},
          {"torsoScarIcon", 4},
          {"torsoPaintIcon", 5}},
         {"OnCharacterCustomizationIconsUpdatedEvent()"},
         [](CoreManager&) {
             // Each icon number goes to both the player and the customization data, under
             // different names: beardIcon 3 is Beard in one and FacialHairIndex in the other. The
             // sent numbers all differ, so an index stored in the wrong field shows up.
             EXPECT_EQ(Player().Beard, 3);
             EXPECT_EQ(Player().TorsoPaint, 5);
             const auto& looks = CustomizationDatabase::GetInstance()->PlayerData;
             EXPECT_EQ(looks.FacialHairIndex, 3);
             EXPECT_EQ(looks.HairIndex, 7);
             EXPECT_EQ(looks.TorsoScarsIndex, 4);
         }},
        {"s_update_character_equipped_items",
         {{"lHandEqObj", "a"},
          {"rHandEqObj", "b"},
          {"helmEqObj", "c"},
          {"chestEqObj", "d"},
          {"handsEqObj", "e"},
          {"legsEqObj", "f"}},
         {"OnCharacterEquippedItemsUpdatedEvent()"},
         [](CoreManager&) {
             EXPECT_EQ(Player().LHandEqObj, "a");
             EXPECT_EQ(Player().HandsEqObj, "e");
             // The key says legs but the field is FeetEqObj. The row for s_update_equipped_legs
             // uses the same pairing, so renaming one side means changing both handlers'
             // expectations.
             EXPECT_EQ(Player().FeetEqObj, "f");
         }},
        {"s_update_equipped_left_hand",
         {{"lHandEqObj", "it-1"}},
         {"OnCharacterEquippedLeftHandUpdatedEvent()"},
         [](CoreManager&) { EXPECT_EQ(Player().LHandEqObj, "it-1"); }},
        {"s_update_equipped_right_hand",
         {{"rHandEqObj", "it-2"}},
         {"OnCharacterEquippedRightHandUpdatedEvent()"},
         [](CoreManager&) { EXPECT_EQ(Player().RHandEqObj, "it-2"); }},
        {"s_update_equipped_helmet",
         {{"helmEqObj", "it-3"}},
         {"OnCharacterEquippedHelmetUpdatedEvent()"},
         [](CoreManager&) { EXPECT_EQ(Player().HelmEqObj, "it-3"); }},
        {"s_update_equipped_chest",
         {{"chestEqObj", "it-4"}},
         {"OnCharacterEquippedChestUpdatedEvent()"},
         [](CoreManager&) { EXPECT_EQ(Player().ChestEqObj, "it-4"); }},
        {"s_update_equipped_hands",
         {{"handsEqObj", "it-5"}},
         {"OnCharacterEquippedHandsUpdatedEvent()"},
         [](CoreManager&) { EXPECT_EQ(Player().HandsEqObj, "it-5"); }},
        {"s_update_equipped_legs",
         {{"legsEqObj", "it-6"}},
         {"OnCharacterEquippedLegsUpdatedEvent()"},
         [](CoreManager&) { EXPECT_EQ(Player().FeetEqObj, "it-6"); }},

        // ---- Inventory, items and item operations (16) ----
        {"s_update_character_inventory",
         {{"inventory", Json::array({OwnedHelm()})}},
         {"OnInventoryDataUpdated()"},
         [](CoreManager&) { EXPECT_EQ(Player().InventoryDictionary().count("it-helm"), 1u); },
         LoadItemCatalogue},
        {"s_update_character_inventory_max_capacity",
         {{"inventory", {{"max_capacity_armor", "30"}, {"max_capacity_weapons", 20}}}},
         {},
         [](CoreManager&) {
             EXPECT_EQ(Player().InventoryMaxCapacityArmor, 30);
             EXPECT_EQ(Player().InventoryMaxCapacityWeapons, 20);
         }},
        {"s_update_shared_inventory",
         {{"shared_inventory",
           Json::array(
               {{{"_id", "sh-1"}, {"excel_id", "1002"}, {"item_definition_excel_id", "101"}}})}},
         {},
         [](CoreManager&) { ASSERT_EQ(Player().SharedItemsList.size(), 1u); },
         LoadItemCatalogue},
        {"s_add_item_to_inventory",
         {{"character_item",
           {{"_id", "it-sword"}, {"excel_id", "2031"}, {"item_definition_excel_id", "203"}}}},
         {},
         [](CoreManager&) {
             // The sword is the only item, and its definition 203 must count it as a weapon: one
             // weapon and no armor. The handler can tell them apart only with the catalogue loaded
             // by the preparation.
             EXPECT_EQ(Player().InventoryDictionary().count("it-sword"), 1u);
             EXPECT_EQ(Player().InventoryWeaponsCount, 1);
             EXPECT_EQ(Player().InventoryArmorCount, 0);
         },
         LoadItemCatalogue},
        {"s_update_item_stats_info",
         {{"character_item_id", "it-helm"},
          {"item_stats_info", {{"c_base_defense_enhanced", "20"}, {"enhance_level", "4"}}}},
         {},
         [](CoreManager&) {
             // The optional is asserted before it is read, since the next line dereferences it.
             ASSERT_TRUE(Helm().StatsInfo.has_value());
             // The stats keep the server's text, so the comparison is with "20" and not with a
             // number.
             EXPECT_EQ(Helm().StatsInfo->Defense, "20");
             // The melting amount set by OwnHelm() belonged to the old stats. It has to be dropped
             // when the stats change, or a stale "40" would still be offered as the item's melt
             // value.
             EXPECT_FALSE(Helm().MeltingInfo.has_value());
         },
         OwnHelm},
        {"s_update_item_enhance_info",
         {{"character_item_id", "it-helm"},
          {"item_enhance_info",
           {{"next_level",
             {{"level", "4"},
              {"attack", "0"},
              {"defense", "14"},
              {"critical_chance", "0.5"},
              {"price", "300"}}},
            {"max_level",
             {{"level", "10"},
              {"attack", "0"},
              {"defense", "26.25"},
              {"critical_chance", "0.5"},
              {"price", "0"}}}}}},
         {"EnhanceInfoReceived()"},
         [](CoreManager&) {
             // Both halves are checked by one field each, price 300 from next_level and defense
             // 26.25 from max_level. These values occur in only one of the two halves, so swapped
             // halves would fail.
             ASSERT_TRUE(Helm().EnhanceInfo.has_value());
             EXPECT_EQ(Helm().EnhanceInfo->nextLevelValues.Price, "300");
             EXPECT_EQ(Helm().EnhanceInfo->maxLevelValues.Defense, "26.25");
         },
         OwnHelm},
        {"s_update_item_melting_info",
         {{"character_item_id", "it-helm"}, {"amount", "75"}},
         {"MeltingInfoReceived()"},
         [](CoreManager&) { EXPECT_EQ(Helm().MeltingInfo->Amount, "75"); },
         OwnHelm},
        {"s_update_multi_item_melting_info",
         {{"amount", "150"}},
         {"MultiMeltingInfoReceived(\"150\")"}},
        {"s_update_item_fusion_info",
         {{"character_item_id", "it-helm"}, {"fusion_info", {{"max_fusion_level_achieved", "1"}}}},
         {"FusionInfoReceived()"},
         [](CoreManager&) { EXPECT_TRUE(Helm().FusionInfo.has_value()); },
         OwnHelm},
        {"s_item_fused_ok", {{"fused_character_item_id", "it-9"}}, {"FusionDone(\"it-9\")"}},
        {"s_update_items_types",
         {{"items_types", ItemTypes()}},
         {},
         [](CoreManager&) { EXPECT_NE(ItemTypesDatabase::Find(6), nullptr); }},
        {"s_update_items_definition",
         {{"items_definition", ItemDefinitions()}},
         {},
         [](CoreManager&) { EXPECT_NE(ItemDefinitionsDatabase::Find(203), nullptr); }},
        {"s_update_items_evolution_info",
         {{"items_evolutions",
           Json::array(
               {{{"excel_id", "2031"}, {"definition_excel_id", "203"}, {"fusion_level", "2"}}})}},
         {},
         [](CoreManager&) { EXPECT_NE(ItemEvolutionsDatabase::Find(2031), nullptr); }},
        {"s_chest_open",
         {{"chest_appearance", "2"},
          {"item_evolutions_achieved", Json::array({1})},
          {"chest_contents", Json::array({{{"item_id", "x"}}})}},
         {"ChestOpenItemsAchieved([1],[{\"item_id\":\"x\"}],2)"}},
        {"s_items_given",
         {{"items", Json::array({{{"item_id", "it-a"}}, {{"item_id", "it-b"}}})}},
         {},
         [](CoreManager&) {
             // GetInstance() returns the interface, so it is cast back to the recorder. The cast
             // gives null when no pop-up is registered or another type is, and the ASSERT stops
             // before it is used.
             auto* popUp = dynamic_cast<RecordedItems*>(IItemObtained::GetInstance());
             ASSERT_NE(popUp, nullptr);
             // One call with both items in it, not one call for each item. The next lines then
             // read lists[0], which needs this ASSERT to have passed.
             ASSERT_EQ(popUp->lists.size(), 1u);
             EXPECT_EQ(popUp->lists[0].size(), 2u);
             EXPECT_EQ(popUp->lists[0][0]["item_id"], "it-a");
         },
         SceneWithSharedScreens},
        {"s_consumables_given",
         {{"consumables_and_quantity", Json::array({{{"consumable", "2"}, {"quantity", "40"}}})}},
         {},
         [](CoreManager&) {
             // Same approach as for the items, with the currency recorder. Both are registered by
             // SceneWithSharedScreens(), so a handler that used the wrong pop-up would leave this
             // list empty.
             auto* popUp = dynamic_cast<RecordedCurrencies*>(ICurrencyObtained::GetInstance());
             ASSERT_NE(popUp, nullptr);
             ASSERT_EQ(popUp->lists.size(), 1u);
             // The quantity stays the text "40": the handler passes the server's list on without
             // converting the values.
             EXPECT_EQ(popUp->lists[0][0]["quantity"], "40");
         },
         SceneWithSharedScreens},

        // ---- Currencies, regenerating stocks, purchases and shop (16) ----
        {"s_update_currencies",
         {{"currencies", Json::array({{{"excel_id", 2}, {"name", "Gems"}}})}},
         {},
         [](CoreManager&) {
             EXPECT_NE(CurrenciesDatabase::GetCurrencyData(Currency::Gems), nullptr);
         }},
        {"s_update_currency",
         {{"quantity", "500"}, {"currency_id", "1"}},
         {"OnCurrencyUpdated(1)"},
         [](CoreManager&) { EXPECT_EQ(Player().Gold(), 500); }},
        {"s_currency_unpacked", {{"currency_id", "8"}}, {"OnCurrencyUnpacked(8)"}},
        {"s_update_energy_data",
         {{"seconds_to_full_energy", 120.0},
          {"energy", "7.9"},
          {"max_energy", 30},
          {"seconds_to_recover_one_energy_unit", 60},
          {"instant_client_update", true}},
         {"OnCurrencyUpdated(5)"},
         [](CoreManager&) {
             EXPECT_EQ(Player().MaxEnergy, 30);
             EXPECT_EQ(Player().SecondsToRecoverOneEnergyUnit, 60);
             // The expected number is the 120 seconds sent in seconds_to_full_energy. The energy
             // itself comes as the fractional text "7.9", which must not keep the other fields
             // from being read.
             EXPECT_FLOAT_EQ(Player().TimeWhenEnergyIsFull, 120.0f);
         }},
        {"s_update_mana_data",
         {{"mana", 3.5},
          {"seconds_to_full_mana", 0},
          {"max_mana", 10},
          {"seconds_to_recover_one_mana_unit", 300}},
         {"OnCurrencyUpdated(6)"},
         [](CoreManager&) {
             // Unlike the energy row, this payload has no instant_client_update, yet the update
             // event is still expected. A seconds_to_full_mana of 0 must be accepted as well.
             EXPECT_EQ(Player().MaxMana, 10);
             EXPECT_EQ(Player().SecondsToRecoverOneManaUnit, 300);
         }},
        {"s_update_character_loot_chips",
         {{"loot_chips", 7}},
         {},
         [](CoreManager&) { EXPECT_EQ(Player().LootChips, 7); }},
        {"s_update_rage_time", {{"seconds_to_end_rage_time", 60}}, {"PlayerRageTimeUpdated(t+60)"}},
        {"s_update_campaign_reward_video_success",
         {{"reward_video_quantity", 50}},
         {"OnCampaignRewardVideoReceived()"},
         [](CoreManager&) { EXPECT_EQ(Player().Gold(), 150); },
         [](CoreManager&) { Player().SetGold(100); }},
        {"s_receipt_processed_in_server",
         {{"receipt", "receipt-1"}},
         {},
         [](CoreManager&) {
             // The preparation set the flag to true, so false shows that the confirmed receipt
             // ended the purchase.
             EXPECT_FALSE(IAPManager::Instance()->IsMakingPurchase);
             const auto pending = GameState::GetAllPurchaseReceiptsNotValidatedByServerYet();
             // The stored list is optional, so its presence is asserted before the two counts read
             // through it.
             ASSERT_TRUE(pending.has_value());
             // Only the confirmed receipt may leave the list. receipt-2 is there to catch a
             // handler that clears everything, which would lose a purchase the server has not
             // confirmed yet.
             EXPECT_EQ(pending->count("receipt-1"), 0u);
             EXPECT_EQ(pending->count("receipt-2"), 1u);
         },
         [](CoreManager&) {
             // The handler and the check both reach the manager through IAPManager::Instance(), so
             // a component has to be created before the delivery.
             auto purchases =
                 Platform::GameObject::Create("IAPManager")->AddComponent<IAPManager>();
             // Brings the manager into the state of a purchase that is waiting for receipt-1, the
             // same receipt that the payload names.
             purchases->SetMakingPurchase(true);
             purchases->ExpectReceipt("receipt-1");
             // Both receipts are stored as unconfirmed. The ASSERTs make sure they really were,
             // since otherwise the check for receipt-1 being gone would prove nothing.
             ASSERT_TRUE(GameState::AddPurchaseReceiptNotValidatedByServerYet("receipt-1"));
             ASSERT_TRUE(GameState::AddPurchaseReceiptNotValidatedByServerYet("receipt-2"));
         }},
        {"s_update_store_to_use",
         {{"store", "google"}},
         {"OnStoreToUseUpdated()"},
         [](CoreManager&) { EXPECT_EQ(GlobalInfo::GetInstance().StoreToUse, "google"); }},
        {"s_update_xsolla_info",
         {{"user_jwt", "jwt-abc"},
          {"subscription_payment_url", "https://pay.example/s"},
          {"subscription_active", "True"},
          {"has_bought_any_subscription", false}},
         {"OnXsollaInfoReceived()"},
         [](CoreManager&) {
             EXPECT_EQ(GlobalInfo::GetInstance().WebPaymentUserToken, "jwt-abc");
             EXPECT_EQ(GlobalInfo::GetInstance().WebSubscriptionPaymentUrl,
                       "https://pay.example/s");
             // The two flags come in different forms, the text "True" and a plain false, and each
             // has to reach its own field.
             EXPECT_TRUE(Player().WebSubscriptionActive);
             EXPECT_FALSE(Player().HasBoughtAnySubscription);
         }},
        {"s_update_shop_chests_info",
         {{"shop_chests_info", Json::array({1, 2})}},
         {"ShopChestsInfoReceived([1,2],\"\")"}},
        {"s_update_shop_consumables_info",
         {{"shop_consumables_info", Json::array({3})}, {"tag", "gems"}},
         {"ShopConsumablesInfoReceived([3],\"gems\")"}},
        {"s_update_member_chest_info", {{"chest", anyMap}}, {"OnMemberChestInfoUpdated(@sub)"}},
        {"s_update_video_ads_enabled",
         {{"video_ads_enabled", true}},
         {},
         [](CoreManager&) { EXPECT_TRUE(GlobalInfo::GetInstance().VideoAdsEnabled); }},
        {"s_update_quest_ads_data",
         {{"time_ratio", 7200}, {"ads_per_time_ratio", 2}, {"time_saved_per_ad", "600"}},
         {},
         [](CoreManager&) {
             // Three different numbers, one of them the text "600", so a value stored in the wrong
             // field or left unconverted is noticed.
             EXPECT_EQ(GlobalInfo::GetInstance().QuestAdsTimeRatio, 7200);
             EXPECT_EQ(GlobalInfo::GetInstance().QuestAdsPerTimeRatio, 2);
             EXPECT_EQ(GlobalInfo::GetInstance().TimeSavedPerQuestAd, 600);
         }},

        // ---- Village (6) ----
        {"s_update_village_buildings",
         {{"village_buildings", Json::array({{{"excel_id", "1"},
                                              {"building_type", "0"},
                                              {"level", "1"},
                                              {"building_apparence", "0"},
                                              {"earned_currency_id", "21"},
                                              {"seconds_to_earn_unit", "30"},
                                              {"seconds_protected", "0"},
                                              {"capacity", "100"},
                                              {"medals_safe", "0"},
                                              {"price_currency_id", "1"},
                                              {"price_value", "500"}}})}},
         {},
         [](CoreManager&) {
             // The lookup takes type first and then level, (0, 1), both of which arrive as texts
             // in the payload. The ASSERT protects the read of `capacity` on the next line.
             ASSERT_NE(VillageBuildingsDatabase::GetVillageBuildingData(0, 1), nullptr);
             EXPECT_EQ(VillageBuildingsDatabase::GetVillageBuildingData(0, 1)->capacity, 100);
         }},
        {"s_update_village_info",
         {{"min_tharnite_to_collect", 10}},
         {},
         [](CoreManager&) {
             EXPECT_EQ(GlobalInfo::GetInstance().MinVillageTharniteToCollect, 10);
         }},
        {"s_update_character_village_buildings",
         {{"character_village_buildings", Json::array({{{"building_type", "0"}, {"level", "2"}}})}},
         {"OnVillageBuildingsDataUpdated()", "OnVillageTharniteUpdated()"},
         [](CoreManager&) { EXPECT_EQ(Player().VillageBuildingsDictionary().at(0), 2); }},
        {"s_update_village_tharnite_data",
         {{"village_tharnite", "12.7"}, {"tharnite", 40}, {"seconds_to_full_village_tharnite", 90}},
         {"OnVillageTharniteUpdated()"},
         [](CoreManager&) {
             // Two amounts come in one message: 12.7 in village_tharnite and 40 in tharnite. The
             // player's own Tharnite() must take the 40 and not the village amount.
             EXPECT_EQ(Player().Tharnite(), 40);
             EXPECT_FLOAT_EQ(Player().TimeWhenVillageTharniteIsFull, 90.0f);
         }},
        {"s_village_building_upgraded", {{"building_type", 2}}, {"OnVillageBuildingUpgraded(2)"}},
        {"s_village_tharnite_collected", {}, {"OnVillageTharniteCollected()"}},

        // ---- Fights (12) ----
        {"s_get_combat_data",
         {{"data", {{"player", anyMap}, {"enemy", anyMap}, {"common", anyMap}}}},
         {"OnGetCombatDataDoneEvent()"},
         [](CoreManager&) { EXPECT_EQ(CombatDataManager::GetInstance()->LastFightId, ""); },
         [](CoreManager&) { CombatDataManager::GetInstance()->LastFightId = "old-fight"; }},
        {"s_load_enemy_character_command",
         {{"character", anyMap}},
         {"LoadEnemyCharacterCommandReceived(@sub)"}},
        {"s_load_tutorial_characters",
         {{"player_data", anyMap}, {"enemy_data", anyMap}},
         {"LoadTutorialCharactersReceived(@sub)"}},
        {"s_send_fight_rewards", {{"gold", 10}}, {"FightRewardsReceived(@sub)"}},
        {"s_update_last_fight_id",
         {{"fight_id", "F-9"}},
         {},
         [](CoreManager&) { EXPECT_EQ(CombatDataManager::GetInstance()->LastFightId, "F-9"); }},
        {"s_update_log_fight_id", {{"log_fight_id", "L-1"}}, {"OnUpdateLogFightId(\"L-1\")"}},
        {"s_update_combat_result", {{"winner", 0}}, {}, nullptr, nullptr, "r_UpdateCombatResult"},
        {"s_combat_expire_date",
         {{"expire_date_seconds", "90"}},
         {},
         [](CoreManager&) {
             // An exact comparison with the current time plus 90 seconds. It holds only if the
             // wall clock gives the same instant to the handler and to this line, so the row
             // depends on a clock that does not advance in between.
             EXPECT_EQ(GlobalInfo::GetInstance().CombatEndTime,
                       Platform::Time::WallClock() + std::chrono::seconds(90));
         }},
        {"s_trigger_combat_cheat", {}, {"TriggerCombatCheat()"}},
        {"s_try_to_update_character_AI_learner_values_response",
         {{"ok", true}},
         {},
         nullptr,
         nullptr,
         "r_TryToUpdateAILearnerValuesResponse"},
        {"s_update_character_combat_stats",
         {{"attack", "40.5"}, {"defense", 30}, {"critical_chance", "2.5"}},
         {"OnCombatStatsUpdated()"},
         [](CoreManager&) {
             // Attack and critical chance come as texts and defense as an integer; all three are
             // kept as floats.
             EXPECT_FLOAT_EQ(Player().Attack, 40.5f);
             EXPECT_FLOAT_EQ(Player().Defense, 30.0f);
             EXPECT_FLOAT_EQ(Player().CriticalChance, 2.5f);
         }},
        {"s_update_character_auto_combat_AI",
         {{"auto_combat_AI", 0.5}},
         {},
         [](CoreManager&) { EXPECT_FLOAT_EQ(Player().CharacterAutoCombatAI, 0.5f); }},

        // ---- Campaign and quests (6) ----
        {"s_update_campaign_database",
         {{"campaign_database", SmallCampaign()}},
         {"OnCampaignDatabaseUpdatedEvent()"},
         [](CoreManager&) { EXPECT_EQ(CampaignDatabase::GetInstance().NodeDataDic().size(), 2u); }},
        {"s_update_character_campaign_progression",
         {{"campaign_progression", Json::array({{{"chapter_excel_id", 0},
                                                 {"map_excel_id", 0},
                                                 {"node_excel_id", 0},
                                                 {"available", true},
                                                 {"completed", true},
                                                 {"obtained_gift", false}}})}},
         {},
         [](CoreManager&) {
             // The progression mentions only node 0. Node 1 is checked too, because a node without
             // an entry must not become completed.
             EXPECT_TRUE(CampaignDatabase::GetInstance().FindNode(0)->Completed());
             EXPECT_FALSE(CampaignDatabase::GetInstance().FindNode(1)->Completed());
         },
         [](CoreManager&) {
             // Progress entries refer to chapter, map and node by number, so the campaign must be
             // loaded first. Without it FindNode() would have no node for the check to read.
             ASSERT_TRUE(
                 CampaignDatabase::GetInstance().SetData({{"campaign_database", SmallCampaign()}}));
         }},
        {"s_update_campaign_node_gift_collected", {}, {"OnCampaignNodeGiftCollected()"}},
        {"s_update_quest_slots",
         {{"current_slots", Json::array({1, 2})}},
         {"OnQuestSlotsUpdated([1,2],\"\")"}},
        {"s_update_active_character_quest",
         {{"current_character_quest", {{"id", 4}}}},
         {"OnUpdateActiveCharacterQuest({\"id\":4})"}},
        {"s_trigger_quest_ended", {{"quest", 4}}, {"OnQuestEnded(@sub)"}},

        // ---- Arena (10) ----
        {"s_update_arena_constants_info",
         {{"medals_per_combat", 25},
          {"medals_percentage_to_steal", 10},
          {"protection_minutes", 120},
          {"arena_min_enter_level", 8},
          {"arena_unlock_medals_reward", 200},
          {"seconds_to_auto_replay_combat", 5},
          {"max_number_of_auto_combats", 10},
          {"ai_initial_max_attacks_received_to_force_attack", 3},
          {"arena_global_rating_lose_value", 15},
          {"can_ai_dodge_in_priority_state", "True"},
          {"ai_dodge_distance_offset", 0.5},
          {"ai_stop_distance_offset", "0.25"},
          {"ad_combat_probability", 0.3}},
         {},
         [](CoreManager&) {
             // Checks a sample of the constants, chosen with different values so that mixed-up
             // fields show. The dodge flag and the stop distance are sent as the texts "True" and
             // "0.25" and have to be converted.
             const GlobalInfo& info = GlobalInfo::GetInstance();
             EXPECT_EQ(info.ArenaMedalsPerCombat, 25);
             EXPECT_EQ(info.ArenaMinEnterLevel, 8);
             EXPECT_EQ(info.MaxNumberOfAutoCombatSequence, 10);
             EXPECT_EQ(info.ArenaGlobalRatingLoseValue, 15);
             EXPECT_TRUE(info.CanAiDodgeInPriorityState);
             EXPECT_FLOAT_EQ(info.AiStopDistanceOffset, 0.25f);
             EXPECT_FLOAT_EQ(info.AdCombatProbability, 0.3f);
         }},
        {"s_arena_log_list",
         {{"data", Json::array({"l1"})}},
         {"ArenaLogListReceived([\"l1\"],\"\")"}},
        {"s_arena_attack_list",
         {{"data", Json::array({"a1"})}},
         {"ArenaAttackListReceived([\"a1\"],\"\")"}},
        {"s_arena_fight_not_available", {}, {"OnEnemyNotAvailable()"}},
        {"s_update_rank",
         {{"rank", "1500"}},
         {"PlayerRankUpdated(1500)"},
         [](CoreManager&) { EXPECT_EQ(Player().RankPoints, 1500); }},
        {"s_update_protection_time",
         {{"seconds_to_end_protection_time", 3600}},
         {"PlayerProtectionTimeUpdated(t+3600)"}},
        {"s_is_being_attacked_in_arena",
         {{"is_being_attacked", "True"}},
         {"OnIsBeingAttackedInArena()"},
         [](CoreManager&) { EXPECT_TRUE(Player().IsBeingAttackedInArena); }},
        {"s_update_current_tournament_data",
         {{"tournament", anyMap}},
         {"OnCurrentTournamentDataUpdated(@sub)"}},
        {"s_update_tournament_ranking_info",
         {{"ranking", Json::array()}},
         {"OnRankingInfoUpdated(@sub,0)"}},
        {"s_update_global_ranking_info",
         {{"ranking", Json::array()}},
         {"OnRankingInfoUpdated(@sub,1)"}},

        // ---- Tower event and server events (10) ----
        {"s_update_tower_event_common_info",
         {{"common_info", {{"day", 2}}}},
         {"OnTowerEventCommonInfoUpdated({\"day\":2})"}},
        {"s_update_tower_event_my_game_info",
         {{"my_game_info", {{"floor", 3}}}},
         {"OnTowerEventMyGameInfoUpdated({\"floor\":3},\"\")"}},
        {"s_update_tower_event_rooms",
         {{"rooms", Json::array()}},
         {"OnTowerEventRoomsUpdated(@sub,\"\")"}},
        {"s_update_tower_event_ranking",
         {{"ranking", Json::array()}},
         {"OnTowerEventRankingUpdated(@sub,\"\")"}},
        {"s_update_tower_event_log",
         {{"log", Json::array({"x"})}},
         {"OnTowerEventLogUpdated([\"x\"],\"\")"}},
        {"s_update_tower_event_log_day", {{"log_day", 4}}, {"OnTowerEventLogDayUpdated(4)"}},
        {"s_update_tower_event_room_not_available", {}, {"OnTowerEventRoomNotAvailable()"}},
        {"s_update_tower_event_room_data",
         {{"room", anyMap}},
         {"OnTowerEventRoomDataUpdated(@sub)"}},
        {"s_update_server_events", {{"events", Json::array()}}, {"OnServerEventsUpdated(@sub)"}},
        {"s_update_event_shortcut_data",
         {{"shortcut", anyMap}},
         {"OnEventShortcutDataReceived(@sub)"}},

        // ---- Forge and treasure crypt (8) ----
        {"s_update_forge_data",
         {{"response", {{"bases", Json::array()}}}},
         {"OnForgeDataReceived({\"bases\":[]},\"\")"}},
        {"s_send_forge_item_stats", {{"stats", anyMap}}, {"OnForgeItemStatsReceived(@sub)"}},
        {"s_trigger_forge_item_creation_output",
         {{"item", anyMap}},
         {"OnForgeItemCreationOutput(@sub)"}},
        {"s_update_forge_button_state",
         {{"seconds_to_enable", 120}},
         {},
         [](CoreManager&) { EXPECT_EQ(GameState::GetSecondsUntilForgeAvailable(), 120); }},
        {"s_update_shaders_data",
         {{"shaders_data", Json::array()}},
         {},
         nullptr,
         nullptr,
         "forge rim colours"},
        {"s_update_show_treasure_crypt",
         {{"treasure_crypt_info",
           {{"show_treasure_crypt", true}, {"single_card_price", 5}, {"all_cards_price", 20}}}},
         {},
         [](CoreManager&) {
             // Confirms that a crypt screen is registered before its recorder is read through
             // `last`.
             ASSERT_TRUE(ITreasureCrypt::GetInstance());
             ASSERT_EQ(RecordedCrypt::last->shown.size(), 1u);
             // The prices are read at the top of the recorded map, so the handler must pass the
             // inner treasure_crypt_info and not the whole subcommand. value() gives 0 for a
             // missing key, which makes the comparison fail instead of throwing.
             EXPECT_EQ(RecordedCrypt::last->shown[0].value("single_card_price", 0), 5);
             EXPECT_EQ(RecordedCrypt::last->shown[0].value("all_cards_price", 0), 20);
         },
         SceneWithSharedScreens},
        {"s_update_buy_single_treasure_crypt_card",
         {{"consumables_and_quantity", Json::array({{{"consumable", 2}, {"quantity", 5}}})}},
         {"OnBuySingleTreasureCryptCardReceived([{\"consumable\":2,\"quantity\":5}])"}},
        {"s_update_buy_all_treasure_crypt_cards",
         {{"consumables_and_quantity", Json::array()}},
         {"OnBuyAllTreasureCryptCardsReceived([])"}},

        // ---- Chat and support (12) ----
        {"s_chat_get_channels",
         {{"channels", Json::array()}},
         {"OnChatConversationsReceived(@sub)"}},
        {"s_chat_get_conversations",
         {{"conversations", Json::array()}},
         {"OnChatConversationsReceived(@sub)"}},
        {"s_chat_join_channel", {{"channel", anyMap}}, {"OnChatOpenChannel(@sub,0)"}},
        {"s_chat_new_message", {{"message", anyMap}}, {"OnChatChannelMessageReceived(@sub,0)"}},
        {"s_chat_get_conversation", {{"conversation", anyMap}}, {"OnChatOpenConversation(@sub,1)"}},
        {"s_chat_get_conversation_by_character_id",
         {{"conversation", anyMap}},
         {"OnChatOpenNewConversation(@sub,1)"}},
        {"s_chat_new_private_message",
         {{"message", anyMap}},
         {"OnChatPrivateMessageReceived(@sub,1)"}},
        {"s_chat_blocked_character",
         {{"blocked_character_id", "C-13"}},
         {"OnCharacterBlocked(\"C-13\")"}},
        {"s_unblock_all_blocked_characters", {}, {"OnUnblockAllBlockedCharacters()"}},
        {"s_update_chat_general_data",
         {{"chat_type_min_level", 5}},
         {},
         [](CoreManager&) { EXPECT_EQ(GlobalInfo::GetInstance().ChatTypeMinLevel, 5); }},
        {"s_update_chat_enabled",
         {{"chat_enabled", "True"}},
         {},
         [](CoreManager&) { EXPECT_TRUE(GlobalInfo::GetInstance().ChatEnabled); }},
        {"s_update_support_options",
         {{"support_options", {{"faq", "https://help.example"}}}},
         {"OnSupportOptionsReceived({\"faq\":\"https://help.example\"})"}},
    };
}

// The table is built on the first call and then kept for the whole run. A local static is needed
// because the suite instantiation below asks for the size while tests are being registered, before
// main has started them. The tests share these rows, so they take them as const.
const std::vector<Row>& AllRows() {
    static const std::vector<Row> rows = Rows();
    return rows;
}

// The parameter is an index into AllRows() rather than a Row, which keeps parameters small to copy
// and lets the name generator and the tests look up the same entry.
class CatalogueTest : public DispatchFixture, public ::testing::WithParamInterface<size_t> {};

// Prepares the state, starts recording, delivers a pack holding only this row's subcommand and
// then compares everything it caused. The order matters: recording and log clearing come after the
// preparation, and the row's own check comes last.
TEST_P(CatalogueTest, ReachesItsHandler) {
    const Row& row = AllRows()[GetParam()];
    if (row.prepare) {
        row.prepare(*core);
        // An ASSERT that fails inside the preparation returns only from that function, so the test
        // has to ask for it here. Going on would run the check on state that was never set up.
        if (HasFatalFailure())
            return;
    }
    // Must happen before the delivery: the expected line is written at debug level and could
    // otherwise be filtered out before the capture sees it.
    if (row.logged)
        Platform::Log::SetMinLevel(Platform::LogLevel::Debug);
    EventRecorder recorder(*core);
    // The pack is held by reference, because the recorder points into it and its `seq` is read
    // after the delivery. A payload is wrapped by Sub() under the row's name, and the outer array
    // makes it a pack of one.
    const Json& pack = StagePack(Json::array({Sub(row.name, row.payload)}));
    // Set before the delivery, so that the recorder already knows the subcommand when the first
    // event is raised.
    recorder.subject = &pack["subcommands"][0];
    // Drops what the preparation logged. The error, warning and debug line checks below then
    // concern the delivery only.
    log.Clear();

    DeliverStaged();

    // The acknowledged number must equal the pack's own sequence number. Without this, a pack that
    // was ignored would pass for rows that expect no events and have no check.
    EXPECT_EQ(core->Ack(), pack["seq"].get<int>()) << "the pack was not taken";
    // Compares the complete lists, so a missing, extra or reordered event fails. For
    // s_update_character_village_buildings this fixes that the buildings event comes before the
    // tharnite one.
    EXPECT_EQ(recorder.raised, row.events);
    // Comparing with an empty list instead of testing for emptiness makes a failure print the
    // lines that were logged.
    EXPECT_EQ(Errors(), std::vector<std::string>{});
    EXPECT_EQ(HandlerWarnings(), std::vector<std::string>{});
    if (row.logged) {
        EXPECT_TRUE(log.Contains(row.logged)) << row.logged;
    }
    if (row.check)
        row.check(*core);
}

// One test for each index from 0 up to, but not including, the table's size, so a new row is
// picked up without any change here.
INSTANTIATE_TEST_SUITE_P(EveryName, CatalogueTest, ::testing::Range<size_t>(0, AllRows().size()),
                         [](const ::testing::TestParamInfo<size_t>& info) {
                             // Names each test after its subcommand instead of its index, so a
                             // failure shows which name broke and a single one can be run with a
                             // filter. GoogleTest rejects duplicate names.
                             return std::string(AllRows()[info.param].name);
                         });

// Values of wrong type, size or shape for most keys. 2147483648 is one above the int maximum,
// 18446744073709551615 is the largest unsigned 64-bit number, 1e308 fits a double but not a float,
// and the text "1e999" fits neither. The last entry is a list that looks like subcommands, placed
// where a plain value is expected.
Json JunkValues() {
    Json deep = Json::array();
    // Wraps the empty array 200 times, giving 201 levels, to exercise code that walks or prints
    // nested values.
    for (int i = 0; i < 200; ++i) deep = Json::array({deep});
    return Json::array({nullptr, Json::array(), Json::object(), "", "junk", -1, 2147483648LL,
                        -9223372036854775807LL, 18446744073709551615ULL, 1e308, -1e308,
                        std::numeric_limits<double>::infinity(),
                        std::numeric_limits<double>::quiet_NaN(), "NaN", "1e999", true,
                        std::string(100000, '9'), deep,
                        Json::array({Json::object({{"command", "s_ok"}})})});
}

// Junk in every key a handler reads (and no keys at all) is logged and
// skipped: nothing throws, nothing is reported as a wrong command, and the
// next subcommand is handled.
TEST_P(CatalogueTest, SurvivesJunkInEveryKey) {
    const Row& row = AllRows()[GetParam()];
    if (row.prepare) {
        row.prepare(*core);
        if (HasFatalFailure())
            return;
    }
    // The first subcommand has no payload, which covers the case where every key is missing at
    // once.
    Json subcommands = Json::array({Sub(row.name)});
    for (const Json& junk : JunkValues()) {
        // A fresh copy for each junk value, because the row is shared with the other tests and
        // must not change.
        Json payload = row.payload;
        // Replaces the top-level values and keeps the keys, so nested maps are swapped out whole.
        // For a row with an empty payload the loop does nothing and the name is sent again as it
        // is.
        for (auto it = payload.begin(); it != payload.end(); ++it) it.value() = junk;
        subcommands.push_back(Sub(row.name, payload));
    }
    // The marker goes last. If handling stopped at one of the junk entries, the level would not
    // become 42. For the s_update_level row itself it also overwrites whatever level the junk left
    // behind.
    subcommands.push_back(Sub("s_update_level", {{"level", 42}}));

    DeliverSubcommands(subcommands);

    // Errors about the junk itself are allowed, and none is demanded, since values such as -1 or
    // true are valid for some keys. Only messages containing "failed" or "Wrong command" break the
    // test, so changing those texts in the dispatcher would change what this loop catches.
    for (const std::string& error : Errors()) {
        EXPECT_EQ(error.find("failed"), std::string::npos) << error;
        EXPECT_EQ(error.find("Wrong command"), std::string::npos) << error;
    }
    EXPECT_EQ(CharacterManager::Player.Level, 42);
}

// The table above and the dispatcher's bindings name the same 156 subcommands.
TEST(CatalogueNames, TheDispatcherBindsExactlyTheCatalogue) {
    std::set<std::string> expected;
    // insert() reports false in `second` for a name already present. Without that test the set
    // would silently merge two rows with the same name.
    for (const Row& row : AllRows()) EXPECT_TRUE(expected.insert(row.name).second) << row.name;
    std::set<std::string> bound;
    // The same duplicate test for the dispatcher's own list. Each name is copied into a string so
    // that both sets have the same type and can be compared.
    for (std::string_view name : CoreManager::SubcommandNames())
        EXPECT_TRUE(bound.insert(std::string(name)).second) << name;
    // The fixed count notices a name removed from both sides at once, which the comparison below
    // cannot. Adding a subcommand therefore takes three changes: the binding, a row in the table
    // and this number.
    EXPECT_EQ(expected.size(), 156u);
    // Equal sets mean that no bound name lacks a row and no row names something unbound.
    EXPECT_EQ(bound, expected);
}

}  // namespace
}  // namespace DispatchTest
