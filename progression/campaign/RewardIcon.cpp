/*
 * Shows a reward by setting three independent images, for type, class and rarity border, each
 * skipped when its reference yields no image. Initialize stores the requested values before it
 * checks them, so AppendUIState reports what was asked for even where a picture did not change.
 */
#include "progression/campaign/RewardIcon.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/ui/Image.h"

namespace Korvane {
namespace {

constexpr const char* K_TAG = "RewardIcon";
constexpr int K_NO_CLASS = 3;

template <class List>
bool InRange(const List& list, int index, const char* what) {
    if (index >= 0 && index < static_cast<int>(list.size()))
        return true;
    Platform::Log::Warning(K_TAG, std::string("no ") + what + " for " + std::to_string(index));
    return false;
}

}  // namespace

void RewardIcon::Initialize(int type, int rewardClass, int rarity) {
    m_shownType = type;
    m_shownClass = rewardClass;
    m_shownRarity = rarity;
    if (Platform::Image* image = m_type.Get(); image && InRange(m_typeSprites, type, "type sprite"))
        image->SetSprite(m_typeSprites[static_cast<size_t>(type)]);
    if (Platform::Image* image = m_class.Get()) {
        // Tested before the range check, so that 3 hides the badge and never counts as a missing
        // sprite.
        if (rewardClass == K_NO_CLASS) {
            image->GetGameObject().SetActive(false);
        } else if (InRange(m_classSprites, rewardClass, "class sprite")) {
            // An earlier call with class 3 may have hidden the badge.
            image->GetGameObject().SetActive(true);
            image->SetSprite(m_classSprites[static_cast<size_t>(rewardClass)]);
        }
    }
    // Rarity 1 takes colour 0; rarity 0 becomes index -1, which InRange logs and refuses.
    if (Platform::Image* border = m_border.Get();
        border && InRange(m_rarityColors, rarity - 1, "rarity colour"))
        border->SetColor(m_rarityColors[static_cast<size_t>(rarity - 1)]);
}

void RewardIcon::AppendUIState(std::string& line) const {
    Platform::UIState::Field(line, "type", m_shownType);
    Platform::UIState::Field(line, "class", m_shownClass);
    Platform::UIState::Field(line, "rarity", m_shownRarity);
}

}  // namespace Korvane
