#pragma once
// A base-look button of the forge: the look's picture, its class badge and
// the checkmark of the chosen look. Pooled by the forge and refilled as the
// filter changes.

#include <functional>
#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Task.h"

namespace Platform {
class Button;
class GameObject;
class Image;
}  // namespace Platform

namespace Korvane {

class ItemDef;
class ClassIconAndText;

class ForgeItemButton : public Platform::Component {
public:
    std::shared_ptr<ItemDef> itemDef;
    Platform::Ref<Platform::Image> _itemImage;
    Platform::Ref<Platform::GameObject> _checkmarkImagesGO;
    Platform::Ref<Platform::Button> _button;
    Platform::Ref<ClassIconAndText> _classIconAndText;

    // Takes the look, its badge, the checkmark and the click action; the
    // picture follows when it has loaded, unless the button was refilled
    // meanwhile.
    Platform::Task<void> SetValues(std::shared_ptr<ItemDef> definition, bool isSelected,
                                   std::function<void()> onClick);
    void SetIsSelected(bool isSelected);

private:
    unsigned m_fill = 0;
};

}  // namespace Korvane
