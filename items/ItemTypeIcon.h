#pragma once
// The icon and name of a raw item type (the item card's type line and its
// equipment chances).

#include <string>
#include <vector>

#include "foundation/data/ItemEnums.h"
#include "platform/core/Component.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace Korvane {

class ItemTypeIcon : public Platform::Component {
public:
    Platform::Ref<Platform::Text> m_itemText;
    Platform::Ref<Platform::Image> m_itemIcon;
    // One sprite per ERawItemType value.
    std::vector<std::string> m_itemSprites;

    // A type without a sprite is logged and changes nothing.
    void Fill(ERawItemType itemType, bool showText);
};

}  // namespace Korvane
