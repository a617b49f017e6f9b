#pragma once
// The menu tutorial as the screens start its one-off blocks on a first visit
// (talents, arena, village, quests, tower event) or from a help button.
// Least version until the block framework is built: the live instance marks
// the tutorial as running and remembers the block; callers test for the
// instance, none means no tutorial.

#include "platform/core/Component.h"

namespace Korvane {

enum class EIndividualTutorialBlock : int {
    TALENTS = 0,
    ARENA = 1,
    VILLAGE = 2,
    LOSE_COMBAT = 3,
    QUESTS = 4,
    TOWER_EVENT = 5,
};

class TutorialManager : public Platform::Component {
public:
    static TutorialManager* GetInstance();

    // Sets GlobalInfo::IsTutorialInProcess and starts that block.
    void StartIndividualBlock(int blockIndex);
    // The block started last; -1 before any.
    int LastIndividualBlock() const { return m_lastIndividualBlock; }
    // Sets GlobalInfo::IsTutorialInProcess and starts main block `block`.
    void StartBlock(int block);
    // A main block finished; remembered until the server is told of it.
    void SetLastCompletedBlock(int block);
    // The main block started last and the one completed last; -1 before any.
    int LastBlock() const { return m_lastBlock; }
    int LastCompletedBlock() const { return m_lastCompletedBlock; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    int m_lastIndividualBlock = -1;
    int m_lastBlock = -1;
    int m_lastCompletedBlock = -1;
};

}  // namespace Korvane
