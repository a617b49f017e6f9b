/*
 * Shows an item type's icon and localized name, using the type's number both as the index into the
 * sprite list and as the ending of the text key.
 */
#include "items/ItemTypeIcon.h"

#include <string>

#include "foundation/localization/LocalizationManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace Korvane {

void ItemTypeIcon::Fill(ERawItemType itemType, bool showText) {
    const int index = static_cast<int>(itemType);
    if (index < 0 || static_cast<size_t>(index) >= m_itemSprites.size()) {
        Platform::Log::Warning("ItemTypeIcon", "no sprite for item type " + std::to_string(index));
        return;
    }
    if (m_itemIcon)
        m_itemIcon->SetSprite(m_itemSprites[static_cast<size_t>(index)]);
    if (m_itemText) {
        m_itemText->SetText(Localization::LocalizationManager::GetLocalizedValue(
            "#item_type_" + std::to_string(index)));
        // The name is set even when showText is false; only its visibility changes.
        m_itemText->GetGameObject().SetActive(showText);
    }
}

}  // namespace Korvane
