/*
 * Fills two kinds of reward tile from plain values: a currency with its quantity, and an owned
 * item looked up by inventory id. Each tile first stores what it was given and then updates
 * whichever widgets are set, so its getters answer even when an icon or text is missing. For
 * items, IsInitialized tells a filled tile from one whose id was not found.
 */
#include "fight/ui/RewardTiles.h"

#include "foundation/data/CharacterManager.h"
#include "foundation/data/InventoryItem.h"
#include "foundation/data/ItemDef.h"
#include "foundation/util/MathUtils.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"

namespace Korvane {

std::string RewardStackableTile::NameOf(Currency currency) {
    switch (currency) {
        case Currency::Gold:
            return "Gold";
        case Currency::Gems:
            return "Gems";
        case Currency::Medals:
            return "Medals";
        case Currency::EnergyPack1:
            return "EnergyPack1";
        case Currency::EnergyPack2:
            return "EnergyPack2";
        case Currency::EnergyPack3:
            return "EnergyPack3";
        default:
            // An unlisted currency still gets a distinct name from its number, for example
            // "Currency42" for value 42; SetValues builds the sprite path from this name, so
            // changing a string here changes which sprite is requested.
            return "Currency" + std::to_string(static_cast<int>(currency));
    }
}

// The unnamed buyMessage is ignored. The small icon and the video button are set on every call, so
// a reused tile does not keep the state of its previous reward.
void RewardStackableTile::SetValues(Currency currency, int quantity,
                                    const std::string& /*buyMessage*/, bool showVideoReward,
                                    const std::vector<std::string>& rewardIdList,
                                    bool showSmallIcon) {
    m_currency = currency;
    m_quantity = quantity;
    m_rewardIds = rewardIdList;
    if (Platform::Image* icon = m_icon.Get())
        icon->SetSprite("GUI/Currencies/" + NameOf(currency));
    if (Platform::Text* text = m_quantityText.Get())
        text->SetText(MathUtils::FormatMillars(quantity));
    if (Platform::GameObject* small = m_smallIcon.Get())
        small->SetActive(showSmallIcon);
    if (Platform::GameObject* video = m_videoButton.Get())
        video->SetActive(showVideoReward);
}

void RewardItemTile::Initialize(FightCharacter* /*fighter*/, const std::string& itemId,
                                Platform::Ref<Platform::ScrollRect> /*scroll*/) {
    // Stored before the lookup, so ItemId() also names an item that was not found.
    m_itemId = itemId;
    const auto& inventory = CharacterManager::Player.InventoryDictionary();
    const auto it = inventory.find(itemId);
    // The order of the tests matters: the iterator is checked before it is dereferenced, and the
    // item before its definition is read. An entry without a definition counts as not in the
    // inventory.
    if (it == inventory.end() || !it->second || !it->second->ItemDefinition) {
        Platform::Log::Warning("RewardItemTile",
                               "item \"" + itemId + "\" is not in the inventory; tile left empty");
        return;
    }
    // Set only after the lookup succeeds and never cleared here, so it does not depend on the icon
    // or name widgets being present.
    m_initialized = true;
    const ItemDef& definition = *it->second->ItemDefinition;
    if (Platform::Image* icon = m_icon.Get())
        icon->SetSprite(definition.resourceName);
    if (Platform::Text* name = m_nameText.Get())
        name->SetText(definition.nameLiteral);
}

}  // namespace Korvane
