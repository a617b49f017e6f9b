#pragma once
// One offer of a consumable list of the shop: what it sells (an amount of a
// currency, or a guaranteed and a possible amount), an optional sash, and its
// price: in-game (bought with "c_buy_consumable_item" after a yes, at once
// when free) or real money (the store road in force).
//
// Records are server data: every key is optional; a key of the wrong type
// leaves what it sets unchanged and is logged.

#include <string>

#include <nlohmann/json_fwd.hpp>

#include "foundation/data/Currency.h"
#include "menu/shop/BuyButton.h"
#include "platform/core/Component.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace Korvane {

class ShopConsumableItem : public Platform::Component {
public:
    using Json = nlohmann::ordered_json;

    Platform::Ref<Platform::Text> titleText;
    Platform::Ref<Platform::Image> image;
    Platform::Ref<Platform::GameObject> sashGO;
    Platform::Ref<Platform::Image> sashImage;
    Platform::Ref<Platform::Text> sashText;
    Platform::Ref<CurrencyAmount> singleCurrencyAmount;
    Platform::Ref<Platform::GameObject> multipleCurrencyAmount;
    Platform::Ref<CurrencyAmount> guaranteedCurrencyAmount;
    Platform::Ref<CurrencyAmount> possibleCurrencyAmount;
    Platform::Ref<BuyButton> buyButton;

    int consumableItemId = 0;
    std::string iapId;
    Currency currencyToBuy = Currency::RealMoney;

    void SetValues(const Json& record);
    void OnBuyButtonPress();
    void ContinueWithBuyAfterConfirmation();

    // The sash's "@" for a "#x_chance" literal: the chance as a percentage in
    // the float's default text form ("0.15" -> "15"); the text unchanged when
    // it is not a number.
    static std::string ChanceText(const std::string& param);

    // A tile with its parts below parent, inactive.
    static Platform::Ref<ShopConsumableItem> Create(
        const Platform::Ref<Platform::GameObject>& parent, const std::string& name);
};

}  // namespace Korvane
