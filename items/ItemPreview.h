#pragma once
// A light picture of an item definition: icon, rarity frame colour, class
// badge, fusion balls and an overall alpha, with no owned item behind it
// (chest opening, the carousel, the multi-melt summary, the shop's chests).
// The placeholder shows until the picture has loaded; only the newest
// request of a preview is shown.

#include <memory>

#include "foundation/data/ItemDef.h"
#include "platform/core/Component.h"
#include "platform/core/Task.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"

namespace Korvane {

class ClassIconAndText;
class FusionLevelCounter;

class ItemPreview : public Platform::Component {
public:
    Platform::Ref<Platform::CanvasGroup> canvasGroup;
    Platform::Ref<Platform::Image> image;
    Platform::Ref<Platform::Image> rarityFrame;
    Platform::Ref<Platform::Image> transparentImage;
    Platform::Ref<ClassIconAndText> classIconAndText;
    Platform::Ref<FusionLevelCounter> fusionLevelCounter;

    // The catalogue's definition; returns at once, completes in the background.
    void PreviewItem(int itemDefExcelId, int fusionLevel);
    // A definition that may differ from the catalogue's (a forged copy): its
    // own rarity colour once the catalogue picture is shown.
    void PreviewItem(const ItemDef& itemDef, int fusionLevel);
    void SetAlpha(float value);

private:
    // True when the picture was shown.
    Platform::Task<bool> ShowCatalogue(int itemDefExcelId, int fusionLevel, int request);
    Platform::Task<void> ShowOwnRarity(int itemDefExcelId, int fusionLevel, int request,
                                       EItemRarityType rarity);

    int m_request = 0;
};

}  // namespace Korvane
