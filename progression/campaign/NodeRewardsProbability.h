#pragma once
// The node pop-up's drop chances: one slot per rarity that can drop, in the
// order common, uncommon, rare, epic, each with its rarity's colour and the
// chance as a percentage with two decimals. Slots hide when the widget is
// disabled, so each opening fills them from hidden.

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/ui/UITypes.h"

namespace Platform {
class Image;
class Text;
}  // namespace Platform

namespace Korvane {

class NodeRewardsProbability : public Platform::Component {
public:
    std::vector<Platform::Ref<Platform::Text>> _nodeRewardsProbability;
    // Same length; each image's parent is one slot.
    std::vector<Platform::Ref<Platform::Image>> _nodeRewardsIcon;
    // Common, uncommon, rare, epic.
    std::vector<Platform::Color> _rarityColors;

    void SetValues(int excelId);

    // "12.50%".
    static std::string FormatChance(float value);

protected:
    void OnDisable() override;
};

}  // namespace Korvane
