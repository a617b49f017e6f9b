/*
 * Draws the forge's preview from the choices held by the ForgeManager. Refresh first does what
 * needs no loading: stats, rarity frame, critical chance, class badge, rarity rows, button and
 * prices. It then waits for the look's picture and after that for its rim mask, and puts both on
 * the preview and on the effect rows. Since the forge can change or disappear during a wait, a
 * generation number kept on the forge decides after each one whether this refresh may go on.
 */
#include "items/forge/ForgePreview.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "foundation/data/ItemDef.h"
#include "foundation/ui/SetShown.h"
#include "foundation/ui/SetText.h"
#include "foundation/util/Constants.h"
#include "items/ClassIconAndText.h"
#include "items/ItemPictures.h"
#include "items/data/ForgeData.h"
#include "items/data/ForgeShadersData.h"
#include "items/forge/ForgeEffect.h"
#include "items/forge/ForgeManager.h"
#include "items/forge/ForgeRarity.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace Korvane {
namespace {

using Platform::Ref;

}  // namespace

void ForgePreview::FillStats(ForgeManager& forge) {
    // Rarity number 0 counts as no rarity chosen.
    if (static_cast<int>(forge._rarity) == 0 || !forge._selectedItemDef) {
        SetText(forge._attackStatText, "0");
        SetText(forge._maxAttackStatText, "0");
        SetText(forge._defenseStatText, "0");
        SetText(forge._maxDefenseStatText, "0");
        return;
    }
    const ForgeData::ForgeItemData data =
        ForgeData::GetItemDataValues(*forge._selectedItemDef, forge._rarity);
    // An ExcelId of 0 marks a look without data at this rarity. The texts keep what they showed
    // before.
    if (data.ExcelId == 0)
        return;
    SetText(forge._attackStatText, std::to_string(data.Attack));
    SetText(forge._maxAttackStatText, std::to_string(data.MaxAttack));
    SetText(forge._defenseStatText, std::to_string(data.Defense));
    SetText(forge._maxDefenseStatText, std::to_string(data.MaxDefense));
}

void ForgePreview::FillRarityRows(ForgeManager& forge) {
    if (!forge._selectedItemDef)
        return;
    const std::vector<ForgeData::ForgeItemData> all =
        ForgeData::GetAllDataForType(forge._selectedItemDef->rawItemType);
    for (const auto& row : forge._forgeRarities) {
        ForgeRarity* r = row.Get();
        if (!r)
            continue;
        // Matched by rarity, so the data may come in another order or with gaps: if it holds
        // rarities 1 and 3, the row for 2 finds nothing and is reset.
        const auto found = std::find_if(
            all.begin(), all.end(), [r](const auto& data) { return data.Rarity == r->Rarity(); });
        if (found != all.end())
            r->UpdateValues(*found);
        else
            r->ResetValues();
    }
}

Platform::Task<void> ForgePreview::Refresh(Ref<ForgeManager> self) {
    ForgeManager* forge = self.Get();
    if (!forge)
        co_return;
    // Counted up before the first wait and even when no look is chosen, so an older refresh still
    // loading gives up. If refresh 7 waits while 8 starts, 7 wakes, sees 8 and stops.
    const unsigned generation = ++forge->m_previewGeneration;
    FillStats(*forge);
    if (Platform::Image* frame = forge->_obtainedItemRarityImage.Get()) {
        const int rarity = static_cast<int>(forge->_rarity);
        const auto& colours = Constants::K_COLOR_RARITIES;
        // Rarities count from 1 and the colours from 0, so rarity 3 takes colours[2]. Rarity 0 or
        // one past the table makes the frame transparent.
        frame->SetColor(rarity >= 1 && rarity <= static_cast<int>(colours.size())
                            ? colours[static_cast<size_t>(rarity - 1)]
                            : Platform::Colors::Clear);
    }
    SetText(forge->_critChanceStatText, std::to_string(forge->_criticalChance) + "%");
    if (!forge->_selectedItemDef) {
        if (ClassIconAndText* badge = forge->_classIconAndText.Get())
            badge->SetAsNone();
        SetShown(forge->_obtainedItemImage, false);
        SetShown(forge->_obtainedItemMaskImage, false);
        for (const auto& row : forge->_forgeRarities)
            if (ForgeRarity* r = row.Get())
                r->ResetValues();
        forge->UpdateForgeButtonStateAndPrices();
        co_return;
    }
    // Holds its own share of the look, which keeps resourceName usable for the mask key after the
    // first wait, even if the forge has moved on to another look.
    const std::shared_ptr<ItemDef> look = forge->_selectedItemDef;
    if (ClassIconAndText* badge = forge->_classIconAndText.Get())
        badge->SetClass(look->itemClass);

    // The look's stats, asked for once per type (one request at a time).
    const ERawItemType type = look->rawItemType;
    // While the stats for this type are unknown, the rarity rows are left as they are and the
    // request is made.
    if (ForgeData::GetAllDataForType(type).empty())
        forge->AskForStats(type);
    else
        FillRarityRows(*forge);
    // Done before the first wait, so the button and prices do not depend on how long the pictures
    // take.
    forge->UpdateForgeButtonStateAndPrices();

    const std::string pictureKey = "GUI Previews/gui_" + look->resourceName + ".png";
    Platform::Task<std::optional<std::string>> pictureLoad = ItemPictures::LoadSprite(pictureKey);
    const std::optional<std::string> picture = co_await pictureLoad;
    // The pointer from before the wait may be stale, so it is fetched again from the Ref.
    forge = self.Get();
    // A newer choice started its own refresh: its picture wins.
    if (!forge || forge->m_previewGeneration != generation)
        co_return;
    if (Platform::Image* image = forge->_obtainedItemImage.Get()) {
        image->SetSprite(picture ? *picture : forge->_defaultItemSprite);
        // An earlier refresh without a look may have hidden the image.
        image->GetGameObject().SetActive(true);
    }
    for (const auto& row : forge->_forgeEffects)
        if (ForgeEffect* e = row.Get(); e && e->itemImage)
            e->itemImage->SetSprite(picture ? *picture : forge->_defaultItemSprite);

    const std::string maskKey =
        "GUI Previews/Item rim masks/gui_" + look->resourceName + "_mask.png";
    Platform::Task<std::optional<std::string>> maskLoad = ItemPictures::LoadSprite(maskKey);
    const std::optional<std::string> mask = co_await maskLoad;
    // The second wait needs the same check as the first: the forge may have gone or a newer
    // refresh begun since the picture was set.
    forge = self.Get();
    if (!forge || forge->m_previewGeneration != generation)
        co_return;
    if (Platform::Image* image = forge->_obtainedItemMaskImage.Get()) {
        image->SetSprite(mask.value_or(""));
        const auto rim = ForgeShadersData::rimColors.find(forge->_effect);
        // Effect -1 means none is chosen. The image is also hidden when the mask did not load, as
        // there would be no rim shape to colour.
        if (forge->_effect == -1 || !mask) {
            image->GetGameObject().SetActive(false);
        } else {
            // An effect the shader table lacks shows a white rim.
            Platform::Color colour =
                rim != ForgeShadersData::rimColors.end() ? rim->second : Platform::Colors::White;
            colour.a = K_MASK_ALPHA;
            image->SetColor(colour);
            image->GetGameObject().SetActive(true);
        }
    }
    // The effect rows get just the shape here; their colours come from
    // ForgeOptionRows::MakeEffects.
    for (const auto& row : forge->_forgeEffects)
        if (ForgeEffect* e = row.Get(); e && e->itemMaskImage)
            e->itemMaskImage->SetSprite(mask.value_or(""));
}

}  // namespace Korvane
