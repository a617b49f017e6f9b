/*
 * Writes down the events of CoreManager and CurrencyEvents as text, in the order they are raised,
 * so a test can compare the whole sequence. The constructor subscribes to each event through
 * Listen, whose handler turns the arguments into text and passes them to Record. Each subscription
 * also leaves a step in m_detach that undoes it, and the destructor runs them all. One event
 * belongs to the CoreManager instance, so that instance must outlive the log.
 */
#include "tests/handlers/EventLog.h"

#include <chrono>

#include "foundation/data/CurrencyEvents.h"
#include "platform/core/Time.h"

namespace HandlerTest {
namespace {

using Korvane::CoreManager;
using Korvane::Currency;
using WallClockTime = std::chrono::system_clock::time_point;

// Empty text makes Record write the bare name, without parentheses.
std::string None() {
    return {};
}

// The number of the enum value, not its name.
std::string OfCurrency(Currency currency) {
    return std::to_string(static_cast<int>(currency));
}

// Relative to the platform's clock, so expected texts do not depend on the date. Part seconds are
// cut off: 90.7 seconds ahead gives "t+90", and 5 seconds ago gives "t+-5".
std::string OfTime(WallClockTime time) {
    const auto seconds =
        std::chrono::duration_cast<std::chrono::seconds>(time - Platform::Time::WallClock());
    return "t+" + std::to_string(seconds.count());
}

}  // namespace

template <class Event, class Describe>
void EventLog::Listen(Event& event, const char* name, Describe describe) {
    const int id =
        event.Add([this, name, describe](auto... args) { Record(name, describe(args...)); });
    // Holds the event by reference, so the event must still exist when the log is destroyed.
    m_detach.push_back([&event, id] { event.Remove(id); });
}

void EventLog::Record(const std::string& name, const std::string& arguments) {
    // A rank of 3 is written as "PlayerRankUpdated(3)".
    raised.push_back(arguments.empty() ? name : name + "(" + arguments + ")");
    // Called after the entry is added, so the callback already finds it in raised; it gets the
    // name without arguments.
    if (onRaise)
        onRaise(name);
}

EventLog::EventLog(Korvane::CoreManager& core) {
    auto none = [] { return None(); };
// The logged name is the member's own name. Only events without arguments fit, since the describer
// takes none.
#define LISTEN(event) Listen(CoreManager::event, #event, none)
    // Player state.
    LISTEN(OnCharacterIdUpdatedEvent);
    LISTEN(OnNameVisibleUpdatedEvent);
    LISTEN(OnNamePlainUpdatedEvent);
    LISTEN(OnLevelUpdatedEvent);
    LISTEN(OnExperienceUpdatedEvent);
    LISTEN(OnExperienceToNextLevelsUpdatedEvent);
    LISTEN(OnAvailableTalentPointsUpdatedEvent);
    LISTEN(OnSpentTalentPointsUpdatedEvent);
    LISTEN(OnTotalTalentPointsUpdatedEvent);
    LISTEN(OnIsBeingAttackedInArena);
    LISTEN(OnCharacterEquippedItemsUpdatedEvent);
    LISTEN(OnCharacterEquippedLeftHandUpdatedEvent);
    LISTEN(OnCharacterEquippedRightHandUpdatedEvent);
    LISTEN(OnCharacterEquippedHelmetUpdatedEvent);
    LISTEN(OnCharacterEquippedChestUpdatedEvent);
    LISTEN(OnCharacterEquippedLegsUpdatedEvent);
    LISTEN(OnCombatStatsUpdated);
    LISTEN(OnClassUpdatedEvent);
    LISTEN(OnUserSubscriptionUpdated);
    LISTEN(OnUserIdUpdatedEvent);
    LISTEN(OnPasswordUpdatedEvent);
    LISTEN(OnEmailUpdatedEvent);
    LISTEN(SetEmailDone);
    LISTEN(OnCharacterCustomizationUpdatedEvent);
    LISTEN(OnCharacterCustomizationIconsUpdatedEvent);
    LISTEN(OnInventoryDataUpdated);
    LISTEN(EnhanceInfoReceived);
    LISTEN(MeltingInfoReceived);
    LISTEN(FusionInfoReceived);
    LISTEN(OnCampaignRewardVideoReceived);
    LISTEN(OnVillageTharniteUpdated);
    LISTEN(OnVillageBuildingsDataUpdated);
    LISTEN(OnUpdateSavedTalentsEvent);
    LISTEN(OnTalentsResetEvent);
    // Catalogues and settings.
    LISTEN(OnCampaignDatabaseUpdatedEvent);
    LISTEN(OnStoreToUseUpdated);
    LISTEN(OnXsollaInfoReceived);
    LISTEN(OnCharacterIsCustomizedEvent);
    LISTEN(OnGetInitialDataDoneEvent);
    LISTEN(OnGetMyCharacterDataDoneEvent);
    LISTEN(OnGetCombatDataDoneEvent);
    LISTEN(OnResetClassPetitionUpdated);
#undef LISTEN
    Listen(CoreManager::OnCurrencyUpdated, "OnCurrencyUpdated", OfCurrency);
    Listen(CoreManager::OnCurrencyUnpacked, "OnCurrencyUnpacked", OfCurrency);
    // Prefixed, because CoreManager has an event of the same name.
    Listen(Korvane::CurrencyEvents::OnCurrencyUpdated, "CurrencyEvents.OnCurrencyUpdated",
           OfCurrency);
    Listen(CoreManager::PlayerRankUpdated, "PlayerRankUpdated",
           [](int rank) { return std::to_string(rank); });
    Listen(CoreManager::PlayerProtectionTimeUpdated, "PlayerProtectionTimeUpdated", OfTime);
    Listen(CoreManager::PlayerRageTimeUpdated, "PlayerRageTimeUpdated", OfTime);
    // The one instance event.
    Listen(core.OnCharacterEquippedHandsUpdatedEvent, "OnCharacterEquippedHandsUpdatedEvent", none);
}

EventLog::~EventLog() {
    for (auto& detach : m_detach) detach();
}

}  // namespace HandlerTest
