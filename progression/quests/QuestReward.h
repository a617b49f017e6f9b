#pragma once
// The reward of a quest: the icon of its currency and the amount.

#include <string>
#include <vector>

#include "foundation/data/Currency.h"
#include "platform/core/Component.h"

namespace Platform {
class Image;
}

namespace Korvane {

class CurrencyAmount;

class QuestReward : public Platform::Component {
public:
    Platform::Ref<Platform::Image> _image;
    // Sprites by currency number.
    std::vector<std::string> _possibleImages;
    Platform::Ref<CurrencyAmount> _currencyAmount;

    // A currency without a sprite keeps the icon as it was.
    void UpdateValues(int amount, Currency currency);
};

}  // namespace Korvane
