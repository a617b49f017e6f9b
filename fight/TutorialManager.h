#pragma once
// The menu tutorial: numbered main blocks played in order across sessions,
// and one-off blocks shown on first visits (talents, arena, village, quests,
// tower event, a lost fight). Each block is a scene-authored EventSequence.
//
//   TutorialManager::GetInstance()->StartBlock(lastCompleted + 1);
//
// The server keeps the progress: SetLastCompletedBlock and CompleteTutorial
// send it, and the server's answers land in the local settings, from which
// the menu resumes at the next block. While a block plays the global
// tutorial-in-process flag holds back the back key, pauses, offers and long
// presses. The marks point the arrow at a target and open the blocker's hole
// over it.
//
// GetInstance never returns null: with no live manager an empty one (no
// blocks) is made, so a scene without a tutorial simply starts nothing.

#include <vector>

#include "fight/tutorial/EventSequence.h"
#include "platform/core/Component.h"

namespace Korvane {

enum class ETutorialBlock : int {
    TUTORIAL_COMBAT = 0,
    CLASS_SELECT = 1,
    FIRST_COMBAT = 2,
    EQUIP = 3,
    SECOND_COMBAT = 4,
    MELT = 5,
    IMPROVE = 6,
    CHESTS = 7,
};

enum class EIndividualTutorialBlock : int {
    TALENTS = 0,
    ARENA = 1,
    VILLAGE = 2,
    LOSE_COMBAT = 3,
    QUESTS = 4,
    TOWER_EVENT = 5,
};

const char* ToName(ETutorialBlock block);

class TutorialManager : public Platform::Component {
public:
    static TutorialManager* GetInstance();

    // Set in the scene.
    std::vector<Platform::Ref<EventSequence>> blocksList;
    std::vector<Platform::Ref<EventSequence>> individualBlocksList;
    std::vector<int> firstItemList{13, 17, 205, 209, 397, 401};
    std::vector<int> secondItemList{25, 29, 217, 221, 409, 413};
    std::vector<int> defaultWeapon{589};

    // Starts main block `blockIndex`; an index without a block starts nothing
    // and leaves the in-process flag as it was.
    void StartBlock(int blockIndex);
    // The same on the one-off blocks.
    void StartIndividualBlock(int blockIndex);
    void SetTutorialInProcess(bool inProcess);
    // Sends "c_set_last_completed_tutorial_block" {"block"}.
    void SetLastCompletedBlock(int blockIndex);
    // Clears the flag and sends "c_complete_tutorial".
    void CompleteTutorial();

    // Point the arrow at the target and open the blocker's hole over it; the
    // first match wins, no match changes nothing (and is logged).
    void MarkInventoryItem(int inventoryListIndex);
    // The shown chest slot whose slot text reads as that number ("02" is 2).
    void MarkShopChestSectionSlot(int sectionSlot);
    // The shown map block of that node.
    void MarkCampaignNodeBlock(int nodeExcelId);
    const std::vector<int>& GetInventoryItemTypeList(int index) const;

    // The blocks asked for last (started or not) and the block reported last; -1 before any.
    int LastBlock() const { return m_lastBlock; }
    int LastIndividualBlock() const { return m_lastIndividualBlock; }
    int LastCompletedBlock() const { return m_lastCompletedBlock; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    bool StartFrom(const std::vector<Platform::Ref<EventSequence>>& list, int blockIndex);

    int m_lastIndividualBlock = -1;
    int m_lastBlock = -1;
    int m_lastCompletedBlock = -1;
};

}  // namespace Korvane
