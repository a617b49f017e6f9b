/*
 * Keeps the quest slots and the character's running quest in step with the server. Requests go out
 * through the CoreManager and answers return through its static events, which are heard only while
 * the component is enabled. A full slot list is followed by a request for the active quest, and
 * OnDataFilled fires after that second answer; a one-slot update fires it at once. The end of a
 * quest clears the active one, tells the home widget and asks for the slot again.
 */
#include "progression/quests/QuestsSlotsData.h"

#include <nlohmann/json.hpp>

#include "connection/ConnectionManager.h"
#include "connection/CoreManager.h"
#include "connection/ExistingCoreManager.h"
#include "foundation/data/CharacterManager.h"
#include "platform/core/Log.h"
#include "platform/core/Loose.h"
#include "platform/core/Time.h"
#include "progression/quests/QuestsHomeUI.h"

namespace Korvane {
namespace {

constexpr const char* kTag = "Quests";

// Membership and the current time are read at the moment of parsing, so a stored quest reflects
// the player's status then. After a membership change the slots must be requested again.
std::optional<QuestData> ParseQuest(const nlohmann::ordered_json& map, QuestData::EKeys keys) {
    return QuestData::Parse(map, keys, CharacterManager::Player.IsUserMember(),
                            Platform::Time::WallClock());
}

}  // namespace

void QuestsSlotsData::OnEnable() {
    // The lambdas capture this, so the returned handles are kept and OnDisable must remove all
    // three before the component goes away.
    m_slotsListener = CoreManager::OnQuestSlotsUpdated.Add(
        [this](const Json& info, const std::string& tag) { InfoUpdated(info, tag); });
    m_activeListener = CoreManager::OnUpdateActiveCharacterQuest.Add(
        [this](const Json& info) { FillActiveCharacterQuestInfo(info); });
    m_endedListener = CoreManager::OnQuestEnded.Add(
        [this](const Json& info) { ResetCharacterQuestValues(info); });
}

void QuestsSlotsData::OnDisable() {
    CoreManager::OnQuestSlotsUpdated.Remove(m_slotsListener);
    CoreManager::OnUpdateActiveCharacterQuest.Remove(m_activeListener);
    CoreManager::OnQuestEnded.Remove(m_endedListener);
}

void QuestsSlotsData::AskServerForInfo() {
    // With no core manager the request is dropped silently and no event follows. The other
    // requests below behave the same way.
    if (CoreManager* core = ExistingCoreManager())
        core->C_GetCurrentServerQuestSlots();
}

void QuestsSlotsData::AskServerForInfoBySlot(int slot) {
    if (CoreManager* core = ExistingCoreManager())
        core->C_GetCurrentServerQuestSlotByIndex(slot);
}

void QuestsSlotsData::LaunchQuest(int questId, int slot) {
    if (CoreManager* core = ExistingCoreManager())
        core->C_StartNewQuestOnCharacter(questId, slot);
}

void QuestsSlotsData::CancelQuest() {
    // Cancelling and completing are the same server call; only the flag differs, false here and
    // true in CompleteQuest.
    if (CoreManager* core = ExistingCoreManager())
        core->C_EndQuestOnCharacter(false);
}

void QuestsSlotsData::CompleteQuest() {
    if (CoreManager* core = ExistingCoreManager())
        core->C_EndQuestOnCharacter(true);
}

void QuestsSlotsData::AddAdViewed() {
    if (CoreManager* core = ExistingCoreManager())
        core->C_AddAdViewedOnQuestCharacter();
}

void QuestsSlotsData::FillInfo(const Json& info, const std::string& /*tag*/) {
    if (!Platform::Loose::IsList(info)) {
        Platform::Log::Error(kTag, "quest slots refused: \"current_slots\" is not a list");
        return;
    }
    // A list of one element is an update of a single slot, identified by the slot number inside it
    // and not by its position. With four slots known, slot 2 is replaced in place, while slot 4 is
    // logged and ignored.
    if (info.size() == 1) {
        const Json& element = info.front();
        const std::optional<int> slot = QuestData::ReadSlot(element);
        if (!slot)
            return;
        if (*slot < 0 || static_cast<size_t>(*slot) >= m_slots.size()) {
            Platform::Log::Warning(kTag, "one-slot update for slot " + std::to_string(*slot) +
                                             " outside the " + std::to_string(m_slots.size()) +
                                             " slots; ignored");
            return;
        }
        std::optional<QuestData> quest = ParseQuest(element, QuestData::EKeys::ONE_SLOT);
        if (!quest)
            return;
        m_slots[static_cast<size_t>(*slot)] = *quest;
        OnDataFilled.Invoke();
        return;
    }
    // Parsed into a local list first: one unreadable element abandons the whole reply, and the
    // slots known so far stay as they were.
    std::vector<QuestData> slots;
    slots.reserve(info.size());
    for (const Json& element : info) {
        std::optional<QuestData> quest = ParseQuest(element, QuestData::EKeys::OFFER);
        if (!quest)
            return;
        slots.push_back(*quest);
    }
    m_slots = std::move(slots);
    if (CoreManager* core = ExistingCoreManager())
        core->C_GetActiveCharacterQuest();
}

void QuestsSlotsData::FillActiveCharacterQuestInfo(const Json& info) {
    if (Platform::Loose::IsMap(info)) {
        if (std::optional<QuestData> quest = ParseQuest(info, QuestData::EKeys::ACTIVE)) {
            // Against what this model last heard: the home widget may have
            // written the same reply into activeCharacterQuest already.
            const QuestData previous = m_lastHeard;
            m_lastHeard = *quest;
            activeCharacterQuest = *quest;
            if (QuestsHomeUI* home = _questsHomeUI.Get()) {
                // An id of -1 means no quest. Going from -1 to 7 sets the flag, and so does quest
                // 7 going from one ad viewed to two; the same quest with the same ad count leaves
                // it false.
                const bool justStarted = previous.id == -1 && quest->id != -1;
                home->SetActiveQuestFromModel(
                    *quest, justStarted || previous.numAdsViewed != quest->numAdsViewed);
                home->ChangeStateDependingOnActiveCharacterQuestExists();
            }
        }
    }
    // Fires even when the reply held no readable quest, because a full slot list waits for this
    // step before its listeners are told.
    OnDataFilled.Invoke();
}

void QuestsSlotsData::ResetCharacterQuestValues(const Json& infoDic) {
    // Read before the reset below, which would replace the slot that has to be refreshed.
    const int slot = activeCharacterQuest.slot;
    std::optional<int> status;
    if (const Json* value = Platform::Loose::Find(infoDic, "character_quest_status"))
        status = Platform::Loose::ParseInt(Platform::Loose::ToText(*value));
    if (status) {
        // Invoked before the quest is cleared, so listeners can still read which quest ended.
        // Clearing m_lastHeard as well makes the next quest count as just started.
        OnQuestEnded.Invoke(status);
        activeCharacterQuest = QuestData::Empty();
        m_lastHeard = QuestData::Empty();
        if (QuestsHomeUI* home = _questsHomeUI.Get()) {
            home->SetActiveQuestFromModel(QuestData::Empty(), false);
            home->ChangeStateDependingOnActiveCharacterQuestExists();
        }
    } else {
        Platform::Log::Warning(kTag, "quest end without a status: the quest is kept");
        OnQuestEnded.Invoke(std::nullopt);
    }
    // No known slot: every slot, since there is no slot -1 to ask for.
    if (slot < 0)
        AskServerForInfo();
    else
        AskServerForInfoBySlot(slot);
}

}  // namespace Korvane
