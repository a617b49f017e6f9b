#pragma once
// Two small pieces of the results screen that no flow of it drives: the
// opponent's difficulty icon and a reward line (gold or a chest) that pops
// in like the level-up pop-up.

#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace Platform {
class Button;
class Image;
class Text;
}  // namespace Platform

namespace Korvane {

enum class EEnemyDifficulty : int { FAIR = 0, CHALLENGING = 1, IMPOSSIBLE = 2, NONE = 3 };

class EnemyDifficultyIcon : public Platform::Component {
public:
    Platform::Ref<Platform::Image> m_difficultyImage;
    std::vector<std::string> m_difficultySprites;

    void Initialize(EEnemyDifficulty difficulty);
};

class CombatEndRewardUI : public Platform::Component {
public:
    enum class ERewardType : int { GOLD = 0, CHEST = 1 };
    enum class EChestType : int { None = 0, Wooden_Chest = 1 };

    ERewardType m_rewardType = ERewardType::GOLD;
    EChestType m_chestType = EChestType::None;
    Platform::Ref<Platform::Button> m_collectButton;
    Platform::Ref<Platform::Text> m_rewardValue;
    Platform::Ref<Platform::GameObject> m_reward;

    void Initialize(int opponentLevel);
    void Report() {}

    // A multiple of 5 in [45 (level + 1), 120 (level + 1)), from a draw in [0, 1).
    static int GoldAmount(int opponentLevel, float draw);
};

}  // namespace Korvane
