#pragma once
// The results screen's reward tiles, least forms until the item screens'
// own tiles take their place: a consumable tile (a currency with its
// quantity, optionally a small icon or a video button) and an item tile
// (an owned item by its inventory id; an id the player does not own leaves
// the tile empty). Both report what they show through their texts.

#include <string>
#include <vector>

#include "foundation/data/Currency.h"
#include "platform/core/Component.h"

namespace Platform {
class GameObject;
class Image;
class ScrollRect;
class Text;
}  // namespace Platform

namespace Korvane {

class FightCharacter;

class RewardStackableTile : public Platform::Component {
public:
    Platform::Ref<Platform::Image> m_icon;
    Platform::Ref<Platform::Text> m_quantityText;
    Platform::Ref<Platform::GameObject> m_smallIcon;
    Platform::Ref<Platform::GameObject> m_videoButton;

    void SetValues(Currency currency, int quantity, const std::string& buyMessage,
                   bool showVideoReward, const std::vector<std::string>& rewardIdList,
                   bool showSmallIcon);

    Currency GetCurrency() const { return m_currency; }
    int GetQuantity() const { return m_quantity; }
    const std::vector<std::string>& RewardIds() const { return m_rewardIds; }

    // "Gold", "Gems", "Medals", "EnergyPack1" ... (the tile's sprite and trace name).
    static std::string NameOf(Currency currency);

private:
    Currency m_currency = Currency::None;
    int m_quantity = 0;
    std::vector<std::string> m_rewardIds;
};

class RewardItemTile : public Platform::Component {
public:
    Platform::Ref<Platform::Image> m_icon;
    Platform::Ref<Platform::Text> m_nameText;

    // The player's inventory item of that id; none: the tile stays empty.
    void Initialize(FightCharacter* fighter, const std::string& itemId,
                    Platform::Ref<Platform::ScrollRect> scroll);

    const std::string& ItemId() const { return m_itemId; }
    bool IsInitialized() const { return m_initialized; }

private:
    std::string m_itemId;
    bool m_initialized = false;
};

}  // namespace Korvane
