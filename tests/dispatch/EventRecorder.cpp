/*
 * Turns raises of the hub's events into text lines that a test can compare. The constructor calls
 * Listen once per event; Listen stores the member name, checks it against the name the event
 * reports, attaches a lambda and keeps the action that takes it off again, which the destructor
 * runs. On a raise the lambda gives each argument to the Describe overload for its type, joins the
 * results with commas and hands them to Record, which appends the line to raised and then calls
 * onRaise. The lambdas hold a pointer to the recorder, so no attachment may outlive it.
 */
#include "tests/dispatch/EventRecorder.h"

#include <chrono>

#include "platform/core/Time.h"

namespace DispatchTest {

using Korvane::CoreManager;

// Every event of the hub, in the order CoreManagerEvents.inc declares them.
EventRecorder::EventRecorder(Korvane::CoreManager& core) {
    // Each row gives the member twice, as object and as text, because the object alone cannot tell
    // which member it is. An event added to the hub needs a row here, or its raises go unrecorded,
    // and the count of 117 expected in EventHubTest.cpp changes with it. The first 26 rows are the
    // map replies.
    Listen(CoreManager::CoreManagerLoginDone, "CoreManagerLoginDone");
    Listen(CoreManager::UserRegisterDone, "UserRegisterDone");
    Listen(CoreManager::RecoverDone, "RecoverDone");
    Listen(CoreManager::GetMyCharacterDone, "GetMyCharacterDone");
    Listen(CoreManager::CustomizeCharacterDone, "CustomizeCharacterDone");
    Listen(CoreManager::CompleteTutorialDone, "CompleteTutorialDone");
    Listen(CoreManager::SendPasswordByEmailDone, "SendPasswordByEmailDone");
    Listen(CoreManager::SetClassDone, "SetClassDone");
    Listen(CoreManager::GetUserDone, "GetUserDone");
    Listen(CoreManager::ChangeEquippedItemsDone, "ChangeEquippedItemsDone");
    Listen(CoreManager::RemoveItemFromInventoryDone, "RemoveItemFromInventoryDone");
    Listen(CoreManager::NodeFightDataReceived, "NodeFightDataReceived");
    Listen(CoreManager::LoadEnemyCharacterCommandReceived, "LoadEnemyCharacterCommandReceived");
    Listen(CoreManager::LoadTutorialCharactersReceived, "LoadTutorialCharactersReceived");
    Listen(CoreManager::FightRewardsReceived, "FightRewardsReceived");
    Listen(CoreManager::OnEquipmentChestInfoReceived, "OnEquipmentChestInfoReceived");
    Listen(CoreManager::OnChatConversationsReceived, "OnChatConversationsReceived");
    Listen(CoreManager::OnMemberChestInfoUpdated, "OnMemberChestInfoUpdated");
    Listen(CoreManager::OnSupportOptionsReceived, "OnSupportOptionsReceived");
    Listen(CoreManager::OnCurrentTournamentDataUpdated, "OnCurrentTournamentDataUpdated");
    Listen(CoreManager::OnQuestEnded, "OnQuestEnded");
    Listen(CoreManager::OnTowerEventRoomDataUpdated, "OnTowerEventRoomDataUpdated");
    Listen(CoreManager::OnServerEventsUpdated, "OnServerEventsUpdated");
    Listen(CoreManager::OnForgeItemCreationOutput, "OnForgeItemCreationOutput");
    Listen(CoreManager::OnForgeItemStatsReceived, "OnForgeItemStatsReceived");
    Listen(CoreManager::OnEventShortcutDataReceived, "OnEventShortcutDataReceived");
    // The ten list-tab replies, down to OnForgeDataReceived.
    Listen(CoreManager::ShopChestsInfoReceived, "ShopChestsInfoReceived");
    Listen(CoreManager::ShopConsumablesInfoReceived, "ShopConsumablesInfoReceived");
    Listen(CoreManager::ArenaLogListReceived, "ArenaLogListReceived");
    Listen(CoreManager::ArenaAttackListReceived, "ArenaAttackListReceived");
    Listen(CoreManager::OnQuestSlotsUpdated, "OnQuestSlotsUpdated");
    Listen(CoreManager::OnTowerEventMyGameInfoUpdated, "OnTowerEventMyGameInfoUpdated");
    Listen(CoreManager::OnTowerEventRoomsUpdated, "OnTowerEventRoomsUpdated");
    Listen(CoreManager::OnTowerEventRankingUpdated, "OnTowerEventRankingUpdated");
    Listen(CoreManager::OnTowerEventLogUpdated, "OnTowerEventLogUpdated");
    Listen(CoreManager::OnForgeDataReceived, "OnForgeDataReceived");
    // The 26 typed replies, down to OnUpdateLogFightId. Listen deduces the argument types from the
    // event, so these rows look like the others; a type that no Describe overload accepts stops
    // the build.
    Listen(CoreManager::SendVerificationEmailDone, "SendVerificationEmailDone");
    Listen(CoreManager::MultiMeltingInfoReceived, "MultiMeltingInfoReceived");
    Listen(CoreManager::ChestOpenItemsAchieved, "ChestOpenItemsAchieved");
    Listen(CoreManager::FusionDone, "FusionDone");
    Listen(CoreManager::OnVillageBuildingUpgraded, "OnVillageBuildingUpgraded");
    Listen(CoreManager::OnCurrencyUnpacked, "OnCurrencyUnpacked");
    Listen(CoreManager::OnCurrencyUpdated, "OnCurrencyUpdated");
    Listen(CoreManager::PlayerRankUpdated, "PlayerRankUpdated");
    Listen(CoreManager::PlayerProtectionTimeUpdated, "PlayerProtectionTimeUpdated");
    Listen(CoreManager::OnInternalNotificationReceived, "OnInternalNotificationReceived");
    Listen(CoreManager::OnChangeNamePetitionUpdated, "OnChangeNamePetitionUpdated");
    Listen(CoreManager::OnChatOpenChannel, "OnChatOpenChannel");
    Listen(CoreManager::OnChatChannelMessageReceived, "OnChatChannelMessageReceived");
    Listen(CoreManager::OnChatOpenConversation, "OnChatOpenConversation");
    Listen(CoreManager::OnChatOpenNewConversation, "OnChatOpenNewConversation");
    Listen(CoreManager::OnChatPrivateMessageReceived, "OnChatPrivateMessageReceived");
    Listen(CoreManager::OnCharacterBlocked, "OnCharacterBlocked");
    Listen(CoreManager::OnRankingInfoUpdated, "OnRankingInfoUpdated");
    Listen(CoreManager::OnUpdateActiveCharacterQuest, "OnUpdateActiveCharacterQuest");
    Listen(CoreManager::OnTowerEventCommonInfoUpdated, "OnTowerEventCommonInfoUpdated");
    Listen(CoreManager::OnTowerEventLogDayUpdated, "OnTowerEventLogDayUpdated");
    Listen(CoreManager::OnShowTreasureCrypt, "OnShowTreasureCrypt");
    Listen(CoreManager::OnBuySingleTreasureCryptCardReceived,
           "OnBuySingleTreasureCryptCardReceived");
    Listen(CoreManager::OnBuyAllTreasureCryptCardsReceived, "OnBuyAllTreasureCryptCardsReceived");
    Listen(CoreManager::PlayerRageTimeUpdated, "PlayerRageTimeUpdated");
    Listen(CoreManager::OnUpdateLogFightId, "OnUpdateLogFightId");
    // The 27 notifications, down to TriggerCombatCheat.
    Listen(CoreManager::SetEmailDone, "SetEmailDone");
    Listen(CoreManager::EnhanceInfoReceived, "EnhanceInfoReceived");
    Listen(CoreManager::MeltingInfoReceived, "MeltingInfoReceived");
    Listen(CoreManager::FusionInfoReceived, "FusionInfoReceived");
    Listen(CoreManager::OnInventoryDataUpdated, "OnInventoryDataUpdated");
    Listen(CoreManager::OnCombatStatsUpdated, "OnCombatStatsUpdated");
    Listen(CoreManager::OnCharacterHasLeveledUp, "OnCharacterHasLeveledUp");
    Listen(CoreManager::OnGameUpdateNeeded, "OnGameUpdateNeeded");
    Listen(CoreManager::OnPurchaseCompleted, "OnPurchaseCompleted");
    Listen(CoreManager::OnVillageBuildingsDataUpdated, "OnVillageBuildingsDataUpdated");
    Listen(CoreManager::OnVillageTharniteUpdated, "OnVillageTharniteUpdated");
    Listen(CoreManager::OnVillageTharniteCollected, "OnVillageTharniteCollected");
    Listen(CoreManager::OnUserSubscriptionUpdated, "OnUserSubscriptionUpdated");
    Listen(CoreManager::OnUnblockAllBlockedCharacters, "OnUnblockAllBlockedCharacters");
    Listen(CoreManager::OnDeleteDeviceInfoDone, "OnDeleteDeviceInfoDone");
    Listen(CoreManager::OnGetCombatDataDoneEvent, "OnGetCombatDataDoneEvent");
    Listen(CoreManager::OnEnemyNotAvailable, "OnEnemyNotAvailable");
    Listen(CoreManager::OnIsBeingAttackedInArena, "OnIsBeingAttackedInArena");
    Listen(CoreManager::OnCharacterNameNotAvailable, "OnCharacterNameNotAvailable");
    Listen(CoreManager::OnCampaignRewardVideoReceived, "OnCampaignRewardVideoReceived");
    Listen(CoreManager::OnResetClassPetitionUpdated, "OnResetClassPetitionUpdated");
    Listen(CoreManager::OnXsollaInfoReceived, "OnXsollaInfoReceived");
    Listen(CoreManager::OnStoreToUseUpdated, "OnStoreToUseUpdated");
    Listen(CoreManager::OnOkReceived, "OnOkReceived");
    Listen(CoreManager::OnCampaignNodeGiftCollected, "OnCampaignNodeGiftCollected");
    Listen(CoreManager::OnTowerEventRoomNotAvailable, "OnTowerEventRoomNotAvailable");
    Listen(CoreManager::TriggerCombatCheat, "TriggerCombatCheat");
    // The 28 record changes, down to the end of the list.
    Listen(CoreManager::OnLevelUpdatedEvent, "OnLevelUpdatedEvent");
    Listen(CoreManager::OnExperienceUpdatedEvent, "OnExperienceUpdatedEvent");
    Listen(CoreManager::OnExperienceToNextLevelsUpdatedEvent,
           "OnExperienceToNextLevelsUpdatedEvent");
    Listen(CoreManager::OnAvailableTalentPointsUpdatedEvent, "OnAvailableTalentPointsUpdatedEvent");
    Listen(CoreManager::OnSpentTalentPointsUpdatedEvent, "OnSpentTalentPointsUpdatedEvent");
    Listen(CoreManager::OnTotalTalentPointsUpdatedEvent, "OnTotalTalentPointsUpdatedEvent");
    Listen(CoreManager::OnTalentsResetEvent, "OnTalentsResetEvent");
    Listen(CoreManager::OnUpdateSavedTalentsEvent, "OnUpdateSavedTalentsEvent");
    Listen(CoreManager::OnClassUpdatedEvent, "OnClassUpdatedEvent");
    Listen(CoreManager::OnEmailUpdatedEvent, "OnEmailUpdatedEvent");
    Listen(CoreManager::OnUserIdUpdatedEvent, "OnUserIdUpdatedEvent");
    Listen(CoreManager::OnPasswordUpdatedEvent, "OnPasswordUpdatedEvent");
    Listen(CoreManager::OnNameVisibleUpdatedEvent, "OnNameVisibleUpdatedEvent");
    Listen(CoreManager::OnNamePlainUpdatedEvent, "OnNamePlainUpdatedEvent");
    Listen(CoreManager::OnCharacterIsCustomizedEvent, "OnCharacterIsCustomizedEvent");
    Listen(CoreManager::OnCharacterIdUpdatedEvent, "OnCharacterIdUpdatedEvent");
    Listen(CoreManager::OnCharacterCustomizationUpdatedEvent,
           "OnCharacterCustomizationUpdatedEvent");
    Listen(CoreManager::OnCharacterCustomizationIconsUpdatedEvent,
           "OnCharacterCustomizationIconsUpdatedEvent");
    Listen(CoreManager::OnCharacterEquippedItemsUpdatedEvent,
           "OnCharacterEquippedItemsUpdatedEvent");
    Listen(CoreManager::OnCharacterEquippedLeftHandUpdatedEvent,
           "OnCharacterEquippedLeftHandUpdatedEvent");
    Listen(CoreManager::OnCharacterEquippedRightHandUpdatedEvent,
           "OnCharacterEquippedRightHandUpdatedEvent");
    Listen(CoreManager::OnCharacterEquippedHelmetUpdatedEvent,
           "OnCharacterEquippedHelmetUpdatedEvent");
    Listen(CoreManager::OnCharacterEquippedChestUpdatedEvent,
           "OnCharacterEquippedChestUpdatedEvent");
    // Reached through core because this event belongs to the instance. The detach action keeps a
    // reference to it, so the recorder has to be destroyed before the CoreManager it was given.
    Listen(core.OnCharacterEquippedHandsUpdatedEvent, "OnCharacterEquippedHandsUpdatedEvent");
    Listen(CoreManager::OnCharacterEquippedLegsUpdatedEvent, "OnCharacterEquippedLegsUpdatedEvent");
    Listen(CoreManager::OnCampaignDatabaseUpdatedEvent, "OnCampaignDatabaseUpdatedEvent");
    Listen(CoreManager::OnGetInitialDataDoneEvent, "OnGetInitialDataDoneEvent");
    Listen(CoreManager::OnGetMyCharacterDataDoneEvent, "OnGetMyCharacterDataDoneEvent");
}

// The class-wide events live longer than a recorder in a test body. A listener left on one of them
// would write into a destroyed recorder at the next raise.
EventRecorder::~EventRecorder() {
    for (auto& detach : m_detach) detach();
}

// The template can be defined here, below its first use, because it is private and only the
// constructor in this source file calls it.
template <class... Args>
void EventRecorder::Listen(Korvane::ServerEvent<Args...>& event, const char* memberName) {
    m_names.emplace_back(memberName);
    // Compares the characters, since two const char pointers would compare by address. A mismatch
    // is only noted and the event is still listened to, so a single run gathers all wrong names.
    if (std::string(event.Name()) != memberName)
        m_misnamed.emplace_back(memberName);
    // Lines carry the name the event reports, not the member name. The lambda keeps just the
    // pointer, so that text must stay valid as long as the listener is attached.
    const char* name = event.Name();
    // The parameters have exactly the event's own types. An argument declared as a const reference
    // thus arrives as the same object, which the address test in Describe depends on; a by-value
    // parameter would be a copy with another address.
    const int id = event.Add([this, name](Args... args) {
        // The fold runs from left to right and puts a comma before each argument but the first: 5
        // and true give "5,true". Empty text marks the first argument, which works because no
        // overload returns an empty string. Without arguments nothing runs and the line ends in
        // "()".
        std::string text;
        ((text += (text.empty() ? "" : ",") + Describe(args)), ...);
        Record(name, std::move(text));
    });
    // Remove needs both the event and the id it handed out. Storing them in a closure lets events
    // of different argument types share one list, and takes off this recorder's attachment alone.
    m_detach.push_back([&event, id] { event.Remove(id); });
}

void EventRecorder::Record(const char* name, std::string arguments) {
    std::string line = std::string(name) + "(" + arguments + ")";
    // Stored before the callback runs, so a callback that looks at raised finds the current line
    // as its last entry.
    raised.push_back(line);
    // Calling an empty std::function throws std::bad_function_call, hence the test for tests that
    // set no callback.
    if (onRaise)
        onRaise(line);
}

// Handles maps and lists. The exact overloads below win over Json's implicit conversions, so a
// plain int or string does not end up here.
std::string EventRecorder::Describe(const Json& value) const {
    // Compares addresses, not contents: an equal copy of the subject is written out in full, and
    // so is an element nested inside it. The subject must therefore be the very object that is
    // delivered.
    if (subject && &value == subject)
        return "@sub";
    // Compact text without spaces. The ordered Json type keeps keys in the order of the message,
    // so expected lines must list them in that order too.
    return value.dump();
}

// Goes through Json to get quotes and escapes: gems becomes "gems" with its quotes, and an empty
// string still shows as a pair of quotes. A comma inside a string can thus be told from one
// between arguments.
std::string EventRecorder::Describe(const std::string& value) const {
    return Json(value).dump();
}

std::string EventRecorder::Describe(int value) const {
    return std::to_string(value);
}

// Spelled out because std::to_string would turn a bool into 1 or 0, which reads like an int
// argument.
std::string EventRecorder::Describe(bool value) const {
    return value ? "true" : "false";
}

// Enum values are written as their number, here and in the two overloads below, so renumbering an
// enum changes the expected lines.
std::string EventRecorder::Describe(Korvane::Currency value) const {
    return std::to_string(static_cast<int>(value));
}

std::string EventRecorder::Describe(Korvane::EConversationType value) const {
    return std::to_string(static_cast<int>(value));
}

std::string EventRecorder::Describe(Korvane::EArenaRankingType value) const {
    return std::to_string(static_cast<int>(value));
}

// An absolute time would differ from run to run, so the distance from the present is written
// instead.
std::string EventRecorder::Describe(std::chrono::system_clock::time_point value) const {
    // The clock is read when the event is raised, not when the value was made. The cast drops
    // fractions towards zero: 3599.9 seconds ahead gives 3599, and half a second ago gives 0.
    const auto seconds =
        std::chrono::duration_cast<std::chrono::seconds>(value - Platform::Time::WallClock());
    // std::to_string writes a minus but no plus, so the plus is added by hand: 3600 gives t+3600,
    // 0 gives t+0 and -5 gives t-5.
    return "t" + std::string(seconds.count() < 0 ? "" : "+") + std::to_string(seconds.count());
}

}  // namespace DispatchTest
