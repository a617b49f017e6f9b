/*
 * Shows one rarity tier and the stats a look would have at it. SetRarity sets the tier, its label
 * and its border, while UpdateValues and ResetValues write only the four stat texts, so changing
 * the tier leaves the old stats standing until one of them is called.
 */
#include "items/forge/ForgeRarity.h"

#include <string>

#include "foundation/localization/LocalizedUIText.h"
#include "foundation/ui/SetText.h"
#include "foundation/util/Constants.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace Korvane {

void ForgeRarity::SetRarity(EItemRarityType rarity) {
    _rarity = rarity;
    const int number = static_cast<int>(rarity);
    if (Localization::LocalizedUIText* label = _tierLocalizedText.Get()) {
        label->localizationKey = "#rarity_" + std::to_string(number);
        // Shown at once: a row refilled by new forge data must not keep the
        // old tier's name until the next language change.
        label->UpdateLocalizedText();
    }
    const auto& colours = Constants::K_COLOR_RARITIES;
    // Tier 1 takes the first colour, so tier 4 reads index 3. A number outside the table leaves
    // the border in its previous colour.
    if (_tierBorder && number >= 1 && number <= static_cast<int>(colours.size()))
        _tierBorder->SetColor(colours[static_cast<size_t>(number - 1)]);
}

void ForgeRarity::UpdateValues(const ForgeData::ForgeItemData& data) {
    SetText(_attackUIText, std::to_string(data.Attack));
    SetText(_defenseUIText, std::to_string(data.Defense));
    SetText(_maxAttackUIText, std::to_string(data.MaxAttack));
    SetText(_maxDefenseUIText, std::to_string(data.MaxDefense));
}

void ForgeRarity::ResetValues() {
    SetText(_attackUIText, "-");
    SetText(_defenseUIText, "-");
    SetText(_maxAttackUIText, "-");
    SetText(_maxDefenseUIText, "-");
}

}  // namespace Korvane
