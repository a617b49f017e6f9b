/*
 * Fills two independent displays from plain values: a sprite picked by difficulty, and a reward
 * text whose object grows into view. Unset references are skipped.
 */
#include "fight/ui/CombatEndExtras.h"

#include <cmath>

#include "foundation/data/DataMath.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/Tween.h"

namespace Korvane {

void EnemyDifficultyIcon::Initialize(EEnemyDifficulty difficulty) {
    Platform::Image* image = m_difficultyImage.Get();
    if (!image)
        return;
    const int index = static_cast<int>(difficulty);
    // NONE is tested by name because its value 3 would be a valid index if the list held four
    // sprites.
    if (difficulty == EEnemyDifficulty::NONE || index < 0 ||
        index >= static_cast<int>(m_difficultySprites.size())) {
        image->GetGameObject().SetActive(false);
        return;
    }
    image->GetGameObject().SetActive(true);
    image->SetSprite(m_difficultySprites[static_cast<size_t>(index)]);
}

// Level 9 gives a range of 450 to 1200; a draw of 0.33 gives about 697.5, which is floored to 695.
// Doubles keep a large level from overflowing before the clamp.
int CombatEndRewardUI::GoldAmount(int opponentLevel, float draw) {
    const double factor = static_cast<double>(opponentLevel) + 1;
    const double low = 45 * factor;
    const double high = 120 * factor;
    const double value = low + (high - low) * static_cast<double>(draw);
    return DataMath::ClampToInt(std::floor(value / 5) * 5);
}

void CombatEndRewardUI::Initialize(int opponentLevel) {
    std::string text;
    if (m_rewardType == ERewardType::CHEST) {
        text = m_chestType == EChestType::Wooden_Chest ? "Wooden Chest" : "None";
    } else {
        text = std::to_string(GoldAmount(opponentLevel, Platform::Random::Value()));
    }
    if (Platform::Text* value = m_rewardValue.Get())
        value->SetText(text);
    if (Platform::GameObject* reward = m_reward.Get()) {
        reward->SetActive(true);
        Platform::Transform& t = reward->GetTransform();
        // Resetting the scale first keeps repeated calls from growing the object further: it ends
        // at 0.85 * 1.17, about 0.99, each time.
        t.SetLocalScale(glm::vec3(0.85f));
        Platform::Tweens::Scale(t, t.GetLocalScale() * 1.17f, 0.5f)
            .SetEase(Platform::Ease::OutBounce);
    }
}

}  // namespace Korvane
