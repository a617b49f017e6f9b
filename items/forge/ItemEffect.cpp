/*
 * Shows the icon of an effect on one image, falling back to the default icon for -1 and for ids
 * outside the list.
 */
#include "items/forge/ItemEffect.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/ui/Image.h"

namespace Korvane {

void ItemEffect::SetIcon(int effectId) {
    GetGameObject().SetActive(true);
    Platform::Image* image = _image.Get();
    if (!image)
        return;
    if (effectId == -1) {
        image->SetSprite(_defaultIcon);
        return;
    }
    // With five icons the ids 0 to 4 pass; 5 is logged and shows the default.
    if (effectId < 0 || static_cast<size_t>(effectId) >= _effectIcons.size()) {
        Platform::Log::Warning(
            "ItemEffect", "no icon for effect " + std::to_string(effectId) + "; default shown");
        image->SetSprite(_defaultIcon);
        return;
    }
    image->SetSprite(_effectIcons[static_cast<size_t>(effectId)]);
}

}  // namespace Korvane
