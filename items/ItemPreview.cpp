/*
 * Fills a preview's icon, frame colour, class badge and fusion counter once the item's picture has
 * loaded. Both PreviewItem overloads raise m_request and start a coroutine without waiting for it.
 * The coroutine keeps the number it was given and gives up after the load if m_request has moved
 * on. The ItemDef overload goes through the catalogue path first, then repaints the frame.
 */
#include "items/ItemPreview.h"

#include "foundation/data/ItemDefinitionsDatabase.h"
#include "foundation/util/Constants.h"
#include "items/ClassIconAndText.h"
#include "items/FusionLevelCounter.h"
#include "items/ItemPictures.h"
#include "platform/core/Log.h"

namespace Korvane {
namespace {

constexpr const char* kTag = "ItemPreview";

// Rarities count from 1 and the colour table from 0, so rarity 1 reads entry 0. A value outside
// the table gives nullopt, and the callers then leave the frame's colour alone.
std::optional<Platform::Color> RarityColor(EItemRarityType rarity) {
    const int r = static_cast<int>(rarity);
    if (r < 1 || r > static_cast<int>(Constants::K_COLOR_RARITIES.size())) {
        Platform::Log::Warning(kTag, "rarity " + std::to_string(r) + " is out of range");
        return std::nullopt;
    }
    return Constants::K_COLOR_RARITIES[static_cast<size_t>(r - 1)];
}

}  // namespace

void ItemPreview::PreviewItem(int itemDefExcelId, int fusionLevel) {
    (void)ShowCatalogue(itemDefExcelId, fusionLevel, ++m_request);
}

void ItemPreview::PreviewItem(const ItemDef& itemDef, int fusionLevel) {
    // Hides the last item's colour during the load; the frame stays transparent if the load fails.
    if (rarityFrame)
        rarityFrame->SetColor({0, 0, 0, 0});
    (void)ShowOwnRarity(itemDef.excelId, fusionLevel, ++m_request, itemDef.rarity);
}

void ItemPreview::SetAlpha(float value) {
    if (canvasGroup)
        canvasGroup->SetAlpha(value);
}

Platform::Task<bool> ItemPreview::ShowCatalogue(int itemDefExcelId, int fusionLevel, int request) {
    // The shared pointer lives in the coroutine, so the definition outlasts the wait below.
    std::shared_ptr<ItemDef> def = ItemDefinitionsDatabase::Find(itemDefExcelId);
    if (!def) {
        Platform::Log::Warning(kTag, "unknown item definition " + std::to_string(itemDefExcelId));
        co_return false;
    }
    const std::string key =
        std::string(Constants::K_PREVIEWS_PATH) + "gui_" + def->resourceName + ".png";
    if (image && transparentImage)
        image->SetSprite(transparentImage->GetSprite());
    std::optional<std::string> sprite = co_await ItemPictures::LoadSprite(key);
    if (!sprite || request != m_request)
        co_return false;
    if (image)
        image->SetSprite(*sprite);
    if (rarityFrame)
        if (auto color = RarityColor(def->rarity))
            rarityFrame->SetColor(*color);
    if (classIconAndText)
        classIconAndText->SetClass(def->itemClass);
    if (fusionLevelCounter)
        fusionLevelCounter->SetFusionLevel(fusionLevel);
    co_return true;
}

// The catalogue's picture first, then the definition's own colour; a newer
// preview or the preview's end drops the override.
Platform::Task<void> ItemPreview::ShowOwnRarity(int itemDefExcelId, int fusionLevel, int request,
                                                EItemRarityType rarity) {
    // This must finish first, because ShowCatalogue paints the catalogue's rarity and would
    // overwrite the definition's own.
    const bool shown = co_await ShowCatalogue(itemDefExcelId, fusionLevel, request);
    if (!shown || request != m_request)
        co_return;
    if (rarityFrame)
        if (auto color = RarityColor(rarity))
            rarityFrame->SetColor(*color);
}

}  // namespace Korvane
