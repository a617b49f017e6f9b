// Dispatch of one accepted "subcommands_pack": its subcommands, in list
// order, each to the handler bound to its exact "command" name.
//
// The bindings are one table (a row per name, in the catalogue's families)
// indexed once by a hash map, so a subcommand costs one look-up; handlers get
// the decoded element itself, nothing is copied. Each handler, with every
// listener of the events it raises, finishes before the next element is
// looked at: there is no queue.
//
// A pack has already been acknowledged when it gets here, so the server will
// not send it again: whatever one element holds (not a map, no "command", a
// handler that fails) is logged and the rest of the pack is still handled.

#include <array>
#include <cstddef>
#include <exception>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "connection/CoreManager.h"
#include "platform/core/Log.h"
#include "platform/core/Loose.h"

namespace Korvane {
namespace {

// Turns each entry of a decoded pack into a call on CoreManager, driven by a table fixed at
// compile time. DispatchSubcommands takes an element through a series of checks (is it a map, does
// it have a command, is the name known) and then acts on the kind of the row it found. The hash
// index and the public name list are both derived from that table on first use and do not change
// afterwards, so a new subcommand needs a new row and no other dispatch code. Both hold views or
// pointers into the table instead of copies, which works because the table lives as long as the
// program.
constexpr const char* K_TAG = "CoreManager";
// Names longer than this are cut in the log: a garbage name must not flood it.
constexpr size_t K_LOGGED_NAME_LIMIT = 120;

using Handler = void (CoreManager::*)(const CoreManager::Json&);

// HANDLER rows call a member function, OK rows raise OnOkReceived, and IGNORED rows do nothing.
// IGNORED still matters: it marks a name as known, so its arrival is not logged as a wrong
// command.
enum class EBinding { HANDLER, OK, IGNORED };

struct Binding {
    // Views a string literal, so it stays valid for the whole run and can serve as a map key or be
    // handed out without a copy.
    std::string_view name;
    EBinding kind;
    // Null in the OK and IGNORED rows. It must be set in every HANDLER row, because the dispatch
    // calls through it without a check and calling a null member pointer is undefined behaviour.
    Handler handler;
};

// Builds HANDLER rows only; the other kinds are written out as Binding{...} with an explicit
// nullptr, which makes them stand out in the table. It has to be constexpr for the table to be a
// compile-time constant.
constexpr Binding Bind(std::string_view name, Handler handler) {
    return {name, EBinding::HANDLER, handler};
}

// The element type and the size are deduced from the rows, so every row must be a Binding and the
// size follows the list by itself. Row order has no effect on dispatch, which goes through the
// hash index, but it is the order SubcommandNames reports. The handler's name need not resemble
// the command: "s_send_fight_rewards" goes to r_FightRewardsReceived, so search by the string when
// tracing a server message.
constexpr std::array kBindings = {
    // Start-up, connection and notices (14).
    Bind("trigger_initial_data_sent", &CoreManager::t_InitialDataSent),
    Bind("trigger_get_my_character_data_sent", &CoreManager::t_GetMyCharacterDataSent),
    Bind("trigger_game_update_needed", &CoreManager::r_TriggerGameUpdateNeeded),
    Bind("trigger_purchase_completed", &CoreManager::r_PurchaseCompleted),
    Binding{"s_ok", EBinding::OK, nullptr},
    Binding{"s_update_character_has_changed_equipment", EBinding::IGNORED, nullptr},
    Bind("s_show_waiting_ui", &CoreManager::r_ShowWaitingUI),
    Bind("s_save_game_state", &CoreManager::r_SaveGameState),
    Bind("s_update_allowed_seconds_until_client_disconnection",
         &CoreManager::r_UpdateAllowedSecondsUntilClientDisconnection),
    Bind("s_send_internal_notification", &CoreManager::r_SendInternalNotification),
    Bind("s_delete_device_info_done", &CoreManager::r_DeleteDeviceInfoDone),
    Bind("s_delete_account", &CoreManager::r_DeleteAccount),
    Bind("s_update_localization", &CoreManager::r_UpdateLocalization),
    Bind("s_send_password_by_email", &CoreManager::S_SendPasswordByEmail),

    // Account, identity, tutorial and options (20).
    Bind("s_update_user_id", &CoreManager::r_UpdateUserId),
    Bind("s_update_password", &CoreManager::r_UpdatePassword),
    Bind("s_update_email", &CoreManager::r_UpdateEmail),
    Bind("s_update_verification_email", &CoreManager::r_UpdateVerificationEmail),
    Bind("s_update_character_id", &CoreManager::r_UpdateCharacterId),
    Bind("s_update_name_visible", &CoreManager::r_UpdateNameVisible),
    Bind("s_update_name_plain", &CoreManager::r_UpdateNamePlain),
    Bind("s_update_character_name_constraints", &CoreManager::r_UpdateCharacterNameContraints),
    Bind("s_character_name_not_available", &CoreManager::r_CharacterNameNotAvailable),
    Bind("s_update_change_name_petition", &CoreManager::r_UpdateChangeNamePetition),
    Bind("s_update_is_user_member", &CoreManager::r_UpdateIsUserMember),
    Bind("s_update_announcer_display", &CoreManager::r_UpdateAnnouncerDisplay),
    Bind("s_update_tutorial_done", &CoreManager::r_UpdateTutorialDone),
    Bind("s_update_last_completed_tutorial_block",
         &CoreManager::r_UpdateLastCompletedTutorialBlock),
    Bind("s_update_is_character_customized", &CoreManager::r_UpdateIsCharacterCustomized),
    Bind("s_update_user_options", &CoreManager::r_UpdateUserOptions),
    Bind("s_update_has_user_rated_app", &CoreManager::r_UpdateHasUserRatedApp),
    Bind("s_update_last_version_reviewed", &CoreManager::r_UpdateLastVersionReviewed),
    Bind("s_update_coins_for_rating", &CoreManager::r_UpdateCoinsForRating),
    Bind("s_update_discord_link", &CoreManager::r_UpdateDiscordLink),

    // Class, level, experience and talents (16).
    Bind("s_update_class", &CoreManager::r_UpdateClass),
    Bind("s_set_class", &CoreManager::S_SetClass),
    Bind("s_update_reset_class_petition", &CoreManager::r_UpdateResetClassPetition),
    Bind("s_update_level", &CoreManager::r_UpdateLevel),
    Bind("s_update_experience", &CoreManager::r_UpdateExperience),
    Bind("s_update_experience_to_next_levels", &CoreManager::r_UpdateExperienceToNextLevels),
    Bind("s_update_available_talent_points", &CoreManager::r_UpdateAvailableTalentPoints),
    Bind("s_update_spent_talent_points", &CoreManager::r_UpdateSpentTalentPoints),
    Bind("s_update_total_talent_points", &CoreManager::r_UpdateTotalTalentPoints),
    Bind("s_update_saved_character_talents", &CoreManager::r_UpdateSavedTalents),
    Bind("s_update_talents_db", &CoreManager::r_UpdateTalentsDB),
    Bind("s_update_talent_definitions", &CoreManager::r_UpdateTalentDefinitions),
    Bind("s_update_talent_upgrade_definitions", &CoreManager::r_UpdateTalentUpgradeDefinitions),
    Bind("s_talent_upgrade_petition", &CoreManager::r_TalentUpgradePetition),
    Bind("s_talents_reset_petition", &CoreManager::r_TalentsResetPetition),
    Bind("trigger_character_has_leveled_up", &CoreManager::r_TriggerCharacterHasLeveledUp),

    // Appearance and equipped items (10).
    Bind("s_customize_character", &CoreManager::S_CustomizeCharacter),
    Bind("s_update_character_customization", &CoreManager::r_UpdateCharacterCustomization),
    Bind("s_update_character_customization_icons",
         &CoreManager::r_UpdateCharacterCustomizationIcons),
    Bind("s_update_character_equipped_items", &CoreManager::r_UpdateCharacterEquippedItems),
    Bind("s_update_equipped_left_hand", &CoreManager::r_UpdateCharacterEquippedLeftHand),
    Bind("s_update_equipped_right_hand", &CoreManager::r_UpdateCharacterEquippedRightHand),
    Bind("s_update_equipped_helmet", &CoreManager::r_UpdateCharacterEquippedHelmet),
    Bind("s_update_equipped_chest", &CoreManager::r_UpdateCharacterEquippedChest),
    Bind("s_update_equipped_hands", &CoreManager::r_UpdateCharacterEquippedHands),
    Bind("s_update_equipped_legs", &CoreManager::r_UpdateCharacterEquippedLegs),

    // Inventory, items and item operations (16).
    Bind("s_update_character_inventory", &CoreManager::r_UpdateCharacterInventory),
    Bind("s_update_character_inventory_max_capacity",
         &CoreManager::r_UpdateCharacterInventoryMaxCapacity),
    Bind("s_update_shared_inventory", &CoreManager::r_UpdateSharedInventory),
    Bind("s_add_item_to_inventory", &CoreManager::r_AddItemToInventory),
    Bind("s_update_item_stats_info", &CoreManager::r_UpdateItemStatsInfo),
    Bind("s_update_item_enhance_info", &CoreManager::r_UpdateItemEnhanceInfo),
    Bind("s_update_item_melting_info", &CoreManager::r_UpdateItemMeltingInfo),
    Bind("s_update_multi_item_melting_info", &CoreManager::r_UpdateMultiItemMeltingInfo),
    Bind("s_update_item_fusion_info", &CoreManager::r_UpdateItemFusionInfo),
    Bind("s_item_fused_ok", &CoreManager::r_ItemFusedOk),
    Bind("s_update_items_types", &CoreManager::r_UpdateItemsTypes),
    Bind("s_update_items_definition", &CoreManager::r_UpdateItemsDefinition),
    Bind("s_update_items_evolution_info", &CoreManager::r_UpdateItemsEvolution),
    Bind("s_chest_open", &CoreManager::r_ChestOpen),
    Bind("s_items_given", &CoreManager::r_ItemsGiven),
    Bind("s_consumables_given", &CoreManager::r_ConsumablesGiven),

    // Currencies, regenerating stocks, purchases and shop (16).
    Bind("s_update_currencies", &CoreManager::r_UpdateCurrencies),
    Bind("s_update_currency", &CoreManager::r_UpdateCurrency),
    Bind("s_currency_unpacked", &CoreManager::r_CurrencyUnpacked),
    Bind("s_update_energy_data", &CoreManager::r_UpdateEnergyData),
    Bind("s_update_mana_data", &CoreManager::r_UpdateManaData),
    Bind("s_update_character_loot_chips", &CoreManager::r_UpdateCharacterLootChips),
    Bind("s_update_rage_time", &CoreManager::r_UpdateRageTime),
    Bind("s_update_campaign_reward_video_success",
         &CoreManager::r_UpdateCampaignRewardVideoSuccess),
    Bind("s_receipt_processed_in_server", &CoreManager::r_ReceiptProcessedInServer),
    Bind("s_update_store_to_use", &CoreManager::r_UpdateStoreToUse),
    Bind("s_update_xsolla_info", &CoreManager::r_UpdateXsollaInfo),
    Bind("s_update_shop_chests_info", &CoreManager::r_UpdateShopChestsInfo),
    Bind("s_update_shop_consumables_info", &CoreManager::r_UpdateShopConsumablesInfo),
    Bind("s_update_member_chest_info", &CoreManager::r_UpdateMemberChestInfo),
    Bind("s_update_video_ads_enabled", &CoreManager::r_UpdateVideoAdsEnabled),
    Bind("s_update_quest_ads_data", &CoreManager::r_UpdateQuestAdsData),

    // Village (6).
    Bind("s_update_village_buildings", &CoreManager::r_UpdateVillageBuildings),
    Bind("s_update_village_info", &CoreManager::r_UpdateVillageInfo),
    Bind("s_update_character_village_buildings", &CoreManager::r_UpdateCharacterVillageBuildings),
    Bind("s_update_village_tharnite_data", &CoreManager::r_UpdateVillageTharniteCharacterData),
    Bind("s_village_building_upgraded", &CoreManager::r_VillageBuildingUpgraded),
    Bind("s_village_tharnite_collected", &CoreManager::r_VillageTharniteCollected),

    // Fights (12).
    Bind("s_get_combat_data", &CoreManager::r_GetCombatData),
    Bind("s_load_enemy_character_command", &CoreManager::r_LoadEnemyCharacter),
    Bind("s_load_tutorial_characters", &CoreManager::r_LoadTutorialCharacters),
    Bind("s_send_fight_rewards", &CoreManager::r_FightRewardsReceived),
    Bind("s_update_last_fight_id", &CoreManager::r_UpdateLastFightId),
    Bind("s_update_log_fight_id", &CoreManager::r_UpdateLogFightId),
    Bind("s_update_combat_result", &CoreManager::r_UpdateCombatResult),
    Bind("s_combat_expire_date", &CoreManager::r_UpdateCombatExpireDate),
    Bind("s_trigger_combat_cheat", &CoreManager::r_TriggerCombatCheat),
    Bind("s_try_to_update_character_AI_learner_values_response",
         &CoreManager::r_TryToUpdateAILearnerValuesResponse),
    Bind("s_update_character_combat_stats", &CoreManager::r_UpdateCharacterCombatStats),
    Bind("s_update_character_auto_combat_AI", &CoreManager::r_UpdateCharacterAutoCombatAI),

    // Campaign and quests (6).
    Bind("s_update_campaign_database", &CoreManager::r_UpdateCampaignDatabase),
    Bind("s_update_character_campaign_progression",
         &CoreManager::r_UpdateCharacterCampaignProgression),
    Bind("s_update_campaign_node_gift_collected", &CoreManager::r_UpdateCampaignNodeGiftCollected),
    Bind("s_update_quest_slots", &CoreManager::r_UpdateQuestSlots),
    Bind("s_update_active_character_quest", &CoreManager::r_UpdateActiveCharacterQuest),
    Bind("s_trigger_quest_ended", &CoreManager::r_TriggerQuestEnded),

    // Arena (10).
    Bind("s_update_arena_constants_info", &CoreManager::r_UpdateArenaConstantsInfo),
    Bind("s_arena_log_list", &CoreManager::r_ArenaLogListUpdated),
    Bind("s_arena_attack_list", &CoreManager::r_ArenaAttackListUpdated),
    Bind("s_arena_fight_not_available", &CoreManager::r_ArenaFightNotAvailable),
    Bind("s_update_rank", &CoreManager::r_UpdateRank),
    Bind("s_update_protection_time", &CoreManager::r_UpdateProtectionTime),
    Bind("s_is_being_attacked_in_arena", &CoreManager::r_IsBeingAttackedInArena),
    Bind("s_update_current_tournament_data", &CoreManager::r_UpdateCurrentTournamentData),
    Bind("s_update_tournament_ranking_info", &CoreManager::r_UpdateTournamentRankingInfo),
    Bind("s_update_global_ranking_info", &CoreManager::r_UpdateGlobalRankingInfo),

    // Tower event and server events (10).
    Bind("s_update_tower_event_common_info", &CoreManager::r_UpdateTowerEventCommonInfo),
    Bind("s_update_tower_event_my_game_info", &CoreManager::r_UpdateTowerEventMyGameInfo),
    Bind("s_update_tower_event_rooms", &CoreManager::r_UpdateTowerEventRooms),
    Bind("s_update_tower_event_ranking", &CoreManager::r_UpdateTowerEventRanking),
    Bind("s_update_tower_event_log", &CoreManager::r_UpdateTowerEventLog),
    Bind("s_update_tower_event_log_day", &CoreManager::r_UpdateTowerEventLogDay),
    Bind("s_update_tower_event_room_not_available",
         &CoreManager::r_UpdateTowerEventRoomNotAvailable),
    Bind("s_update_tower_event_room_data", &CoreManager::r_UpdateTowerEventRoomData),
    Bind("s_update_server_events", &CoreManager::r_UpdateServerEvents),
    Bind("s_update_event_shortcut_data", &CoreManager::r_UpdateEventShortcutData),

    // Forge and treasure crypt (8).
    Bind("s_update_forge_data", &CoreManager::r_UpdateForgeData),
    Bind("s_send_forge_item_stats", &CoreManager::r_SendForgeItemStats),
    Bind("s_trigger_forge_item_creation_output", &CoreManager::r_TriggerForgeItemCreationOutput),
    Bind("s_update_forge_button_state", &CoreManager::r_UpdateForgeButtonState),
    Bind("s_update_shaders_data", &CoreManager::r_UpdateShadersData),
    Bind("s_update_show_treasure_crypt", &CoreManager::r_UpdateShowTreasureCrypt),
    Bind("s_update_buy_single_treasure_crypt_card",
         &CoreManager::r_UpdateBuySingleTreasureCryptCard),
    Bind("s_update_buy_all_treasure_crypt_cards", &CoreManager::r_UpdateBuyAllTreasureCryptCards),

    // Chat and support (12).
    Bind("s_chat_get_channels", &CoreManager::r_UpdateChatChannels),
    Bind("s_chat_get_conversations", &CoreManager::r_UpdateChatConversations),
    Bind("s_chat_join_channel", &CoreManager::r_UpdateChatJoinChannel),
    Bind("s_chat_new_message", &CoreManager::r_ChatReceiveChannelMessage),
    Bind("s_chat_get_conversation", &CoreManager::r_UpdateChatIndividualConversation),
    Bind("s_chat_get_conversation_by_character_id",
         &CoreManager::r_UpdateChatNewIndividualConversation),
    Bind("s_chat_new_private_message", &CoreManager::r_ChatReceivePrivateMessage),
    Bind("s_chat_blocked_character", &CoreManager::r_UpdateCharacterBlocked),
    Bind("s_unblock_all_blocked_characters", &CoreManager::r_UnblockAllBlockedCharacters),
    Bind("s_update_chat_general_data", &CoreManager::r_UpdateChatGeneralInfo),
    Bind("s_update_chat_enabled", &CoreManager::r_UpdateChatEnabled),
    Bind("s_update_support_options", &CoreManager::r_UpdateSupportOptions),
};

// Matches the sum of the section counts above: 14 + 20 + 16 + 10 + 16 + 16 + 6 + 12 + 6 + 10 + 10
// + 8 + 12 = 156. Adding or removing a row stops the build until this number is changed as well,
// and the count in the section's heading should move with it.
static_assert(kBindings.size() == 156, "the catalogue binds 156 names");

// Compares each pair of rows once, with j starting after i so that no row is compared with itself.
// For 156 rows that is 156 * 155 / 2 = 12090 comparisons at most, all done by the compiler through
// the static_assert below and none at run time.
constexpr bool NamesAreUnique() {
    for (size_t i = 0; i < kBindings.size(); ++i)
        for (size_t j = i + 1; j < kBindings.size(); ++j)
            if (kBindings[i].name == kBindings[j].name)
                return false;
    return true;
}
// Guards the index: emplace keeps the first entry for a key and drops later ones without a sign,
// so a second row with the same name would compile and its handler would never run.
static_assert(NamesAreUnique(), "a subcommand name is bound once");

using BindingIndex = std::unordered_map<std::string_view, const Binding*>;

// The map is built on the first call and kept in a function-local static, whose initialisation the
// language guarantees to happen once even with concurrent callers. Later calls return the same
// map, so the reference can be held.
const BindingIndex& Index() {
    static const BindingIndex index = [] {
        BindingIndex built;
        // Room for 312 entries with 156 in use: nothing is rehashed while the map fills, and the
        // spare buckets keep collisions down.
        built.reserve(kBindings.size() * 2);
        // The loop variable must stay a reference. The address stored is then that of the table's
        // own row; with a copy it would point at a local that is gone after each pass.
        for (const Binding& binding : kBindings) built.emplace(binding.name, &binding);
        return built;
    }();
    return index;
}

// Returns an owned string that fits in a log line. A name of 120 bytes comes back whole, while one
// of 121 bytes becomes its first 120 bytes plus "...", 123 in total. The limit counts bytes, not
// displayed characters. The cut affects the log only; look-ups use the full name.
std::string Logged(std::string_view name) {
    if (name.size() <= K_LOGGED_NAME_LIMIT)
        return std::string(name);
    return std::string(name.substr(0, K_LOGGED_NAME_LIMIT)) + "...";
}

}  // namespace

// Lists every bound name in table order, including the rows without a handler: "s_ok" is the fifth
// entry. The vector is filled once and shared by all callers, and its views point at the literals
// of the table, so neither needs copying to stay valid.
const std::vector<std::string_view>& CoreManager::SubcommandNames() {
    static const std::vector<std::string_view> names = [] {
        std::vector<std::string_view> out;
        out.reserve(kBindings.size());
        for (const Binding& binding : kBindings) out.push_back(binding.name);
        return out;
    }();
    return names;
}

// Runs the whole pack before returning. Handlers receive references into the pack, so it must stay
// alive and unchanged until then. For the list [{"command":"s_ok"}, 7, {"command":"nope"}],
// element 0 raises OnOkReceived, element 1 is logged as "subcommand 1 is not a map; skipped",
// element 2 is logged as "Wrong command : nope", and the call returns normally.
void CoreManager::DispatchSubcommands(const Json& pack) {
    // A pack without the key is accepted in silence as having nothing to do; only a value of the
    // wrong type, tested next, earns a warning.
    const Json* subcommands = Platform::Loose::Find(pack, "subcommands");
    if (!subcommands)
        return;
    if (!subcommands->is_array()) {
        Platform::Log::Warning(K_TAG, "\"subcommands\" is not a list; pack ignored");
        return;
    }
    // Fetched once for the pack rather than per element. The first pack that carries a list pays
    // for building the index, unless something called Index earlier.
    const BindingIndex& index = Index();

    // Read once, so the loop relies on the list keeping its length while handlers run. An empty
    // list gives 0 and the loop body is skipped.
    const size_t count = subcommands->size();
    for (size_t i = 0; i < count; ++i) {
        const Json& subcommand = (*subcommands)[i];
        // Checked before the key look-up, and before any handler can see the element, so handlers
        // may assume they are given a map. The position in the log messages counts from 0.
        if (!subcommand.is_object()) {
            Platform::Log::Warning(K_TAG,
                                   "subcommand " + std::to_string(i) + " is not a map; skipped");
            continue;
        }
        const Json* command = Platform::Loose::Find(subcommand, "command");
        if (!command) {
            Platform::Log::Warning(
                K_TAG, "subcommand " + std::to_string(i) + " has no \"command\"; skipped");
            continue;
        }
        // The usual string is read in place; anything else by its text form.
        std::string converted;
        // Views either the string inside the pack or the local "converted". That local is declared
        // outside the branch so that the view is still good for the look-up, the handler call and
        // the messages in the catch blocks.
        std::string_view name;
        if (command->is_string()) {
            // get_ref gives a reference to the stored string without copying it. It throws when
            // the value has another type, which is why is_string is tested first.
            name = command->get_ref<const std::string&>();
        } else {
            // Assign to "converted" before taking the view: a view of the temporary returned by
            // ToText would dangle at the end of the statement. Text that matches no row is then
            // reported as a wrong command like any other unknown name.
            converted = Platform::Loose::ToText(*command);
            name = converted;
        }
        // The level is tested here so that the message, with its string copies, is not built for
        // every subcommand when debug output is off.
        if (Platform::Log::GetMinLevel() <= Platform::LogLevel::Debug)
            Platform::Log::Debug(K_TAG, "Executing subcommand : " + Logged(name));

        // The match is exact and case-sensitive, with no trimming: "S_OK" or "s_ok " with a
        // trailing space would not find the "s_ok" row.
        const auto found = index.find(name);
        // An unknown name is logged as an error, a step above the warnings for malformed elements,
        // and costs only this element.
        if (found == index.end()) {
            Platform::Log::Error(K_TAG, "Wrong command : " + Logged(name));
            continue;
        }
        const Binding& binding = *found->second;
        // The try sits inside the loop so that a failure ends one element and not the pack.
        // Nothing is rolled back: whatever a handler changed before it threw stays changed, and
        // the next element runs on top of that state.
        try {
            // There is no default case, so a new EBinding value needs its own case here; without
            // one its rows would be found and then do nothing.
            switch (binding.kind) {
                // The handler is called on this object with the complete element, "command" key
                // included, and reads its arguments from that same map.
                case EBinding::HANDLER:
                    (this->*binding.handler)(subcommand);
                    break;
                case EBinding::OK:
                    // Invoked without arguments, so listeners learn that an OK came but not what
                    // else the element held. An exception that escapes Invoke is caught below just
                    // like one from a handler.
                    OnOkReceived.Invoke();
                    break;
                case EBinding::IGNORED:
                    break;
            }
        } catch (const std::exception& e) {
            Platform::Log::Error(K_TAG, "subcommand " + Logged(name) + " failed: " + e.what());
        } catch (...) {
            // Catches what does not derive from std::exception, such as a thrown integer. Without
            // it, such a throw would leave the function and the remaining elements would be lost.
            // There is no what() to log here, so the name is all the message can give.
            Platform::Log::Error(K_TAG, "subcommand " + Logged(name) + " failed");
        }
    }
}

}  // namespace Korvane
