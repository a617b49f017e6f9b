#pragma once
// A rarity option row of the forge: the tier's name, its border in the
// rarity colour, the stats a chosen look gets at that rarity, the price and
// the toggle that chooses it. The rows are the screen's fixed list.

#include "foundation/data/ItemEnums.h"
#include "items/data/ForgeData.h"
#include "platform/core/Component.h"

namespace Platform {
class GameObject;
class Image;
class Text;
class Toggle;
}  // namespace Platform

namespace Korvane {

class CurrencyAmount;
namespace Localization {
class LocalizedUIText;
}

class ForgeRarity : public Platform::Component {
public:
    Platform::Ref<Localization::LocalizedUIText> _tierLocalizedText;
    Platform::Ref<Platform::Text> _attackUIText;
    Platform::Ref<Platform::Text> _defenseUIText;
    Platform::Ref<Platform::Text> _maxAttackUIText;
    Platform::Ref<Platform::Text> _maxDefenseUIText;
    Platform::Ref<Platform::Image> _tierBorder;
    Platform::Ref<Platform::Toggle> toggle;
    Platform::Ref<CurrencyAmount> currencyAmount;
    Platform::Ref<Platform::GameObject> checkmarkImagesGO;

    EItemRarityType Rarity() const { return _rarity; }
    // The tier label takes "#rarity_" + the number and shows it at once; the
    // border takes the rarity colour when there is one for it.
    void SetRarity(EItemRarityType rarity);
    void UpdateValues(const ForgeData::ForgeItemData& data);
    // The four stats "-".
    void ResetValues();

private:
    EItemRarityType _rarity = EItemRarityType::COMMON;
};

}  // namespace Korvane
