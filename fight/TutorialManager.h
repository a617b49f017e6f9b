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

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    int m_lastIndividualBlock = -1;
};

}  // namespace Korvane
