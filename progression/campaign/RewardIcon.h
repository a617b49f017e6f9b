#pragma once
// A kind of item a campaign map or node can drop (also the arena's enemy
// equipment icons): the type's picture, the class badge and a border tinted
// by rarity. Indexes outside the sprite or colour lists are logged and leave
// that part as it was.

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/ui/UIState.h"
#include "platform/ui/UITypes.h"

namespace Platform {
class Image;
}

namespace Korvane {

class RewardIcon : public Platform::Component, public Platform::IUIStateReporter {
public:
    Platform::Ref<Platform::Image> m_border;
    Platform::Ref<Platform::Image> m_type;
    Platform::Ref<Platform::Image> m_class;
    // Indexed by rarity - 1.
    std::vector<Platform::Color> m_rarityColors;
    std::string m_iconBorder;
    // Indexed by the reward icon's type and class values.
    std::vector<std::string> m_typeSprites;
    std::vector<std::string> m_classSprites;

    // type, class and rarity as the reward icon's enumeration values; class 3
    // (none) hides the badge.
    void Initialize(int type, int rewardClass, int rarity);

    int ShownType() const { return m_shownType; }
    int ShownClass() const { return m_shownClass; }
    int ShownRarity() const { return m_shownRarity; }

    void AppendUIState(std::string& line) const override;

private:
    int m_shownType = -1;
    int m_shownClass = -1;
    int m_shownRarity = -1;
};

}  // namespace Korvane
