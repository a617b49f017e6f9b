/*
 * Fills a look button in two steps: badge, checkmark and click action at once, the picture after
 * an awaited load.
 */
#include "items/forge/ForgeItemButton.h"

#include "foundation/data/ItemDef.h"
#include "items/ClassIconAndText.h"
#include "items/ItemPictures.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

namespace Korvane {

Platform::Task<void> ForgeItemButton::SetValues(std::shared_ptr<ItemDef> definition,
                                                bool isSelected, std::function<void()> onClick) {
    itemDef = std::move(definition);
    // Counted before the null check, so a refill with no look also outdates a picture still
    // loading: that load holds 1, finds m_fill at 2 and gives up.
    const unsigned fill = ++m_fill;
    if (!itemDef)
        co_return;
    if (ClassIconAndText* badge = _classIconAndText.Get())
        badge->SetClass(itemDef->itemClass);
    SetIsSelected(isSelected);
    if (Platform::Button* button = _button.Get()) {
        // A pooled button still has the previous look's listener, and a click would run both.
        button->onClick.RemoveAllListeners();
        button->onClick.AddListener(std::move(onClick));
    }
    // The button may be destroyed during the wait, so after it members are reached only through
    // this Ref.
    Platform::Ref<ForgeItemButton> self(*this);
    const std::string key = "GUI Previews/gui_" + itemDef->resourceName + ".png";
    Platform::Task<std::optional<std::string>> load = ItemPictures::LoadSprite(key);
    const std::optional<std::string> sprite = co_await load;
    ForgeItemButton* button = self.Get();
    // A button refilled for another look while this picture loaded keeps
    // the newer picture.
    if (!button || !sprite || button->m_fill != fill)
        co_return;
    if (Platform::Image* image = button->_itemImage.Get())
        image->SetSprite(*sprite);
}

void ForgeItemButton::SetIsSelected(bool isSelected) {
    if (Platform::GameObject* mark = _checkmarkImagesGO.Get())
        mark->SetActive(isSelected);
}

}  // namespace Korvane
