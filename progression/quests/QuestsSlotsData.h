#pragma once
// The client's model of the quest slots and of the character's running
// quest, filled from the server and read by the quests screen and the home
// quest widget.
//
// The screen's creation calls ResetAndShow: the all-slots request goes out;
// the list reply ("s_update_quest_slots") fills currentQuestsSlotsData and
// asks for the active quest; the active-quest reply raises OnDataFilled. A
// list of exactly one element is a one-slot update (the slot's next offer)
// and raises OnDataFilled at once. "s_trigger_quest_ended" raises
// OnQuestEnded before the active quest is reset, so listeners still read the
// ended quest's reward, then asks for the slot's next offer.
//
// It hears the server only while enabled. A reply it cannot read (a quest
// map without a key, a value that is no number, a one-slot update outside
// the list) is logged and leaves what it held.

#include <optional>
#include <string>
#include <vector>

#include "foundation/ui/ServerFilledInfoSection.h"
#include "platform/core/Event.h"
#include "progression/data/QuestData.h"

namespace Korvane {

class QuestsHomeUI;

class QuestsSlotsData : public ServerFilledInfoSection {
public:
    // Set in the scene: told of every active quest set here.
    Platform::Ref<QuestsHomeUI> _questsHomeUI;

    // The offers, index = slot.
    const std::vector<QuestData>& currentQuestsSlotsData() const { return m_slots; }
    // The running quest, or the empty record.
    QuestData activeCharacterQuest = QuestData::Empty();

    Platform::Event<> OnDataFilled;
    // The quest-end status; nothing when the server sent none.
    Platform::Event<std::optional<int>> OnQuestEnded;

    void AskServerForInfo() override;
    void AskServerForInfoBySlot(int slot);
    void LaunchQuest(int questId, int slot);
    void CancelQuest();
    void CompleteQuest();
    void AddAdViewed();

    void FillInfo(const Json& info, const std::string& tag) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void FillActiveCharacterQuestInfo(const Json& info);
    void ResetCharacterQuestValues(const Json& infoDic);

    std::vector<QuestData> m_slots;
    // The active quest as this model last parsed or reset it.
    QuestData m_lastHeard = QuestData::Empty();
    int m_slotsListener = 0;
    int m_activeListener = 0;
    int m_endedListener = 0;
};

}  // namespace Korvane
