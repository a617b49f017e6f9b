/*
 * Fills a shop tile from an offer record and starts its purchase. SetValues decides by the "iap"
 * key whether the tile sells for real money or for a game currency, and stores the ids that the
 * press needs. OnBuyButtonPress then follows the button's currency: real money goes to the web or
 * platform store, while the rest is sent to the game server, after a question unless it is free.
 * Unlike a chest fill, a missing key does not stop this one; the other keys are still applied.
 */
#include "menu/shop/ShopConsumableItem.h"

#include <charconv>
#include <cmath>
#include <sstream>

#include <nlohmann/json.hpp>

#include "connection/ConnectionManager.h"
#include "connection/CoreManager.h"
#include "foundation/data/CharacterManager.h"
#include "foundation/data/CurrenciesDatabase.h"
#include "foundation/data/GlobalInfo.h"
#include "foundation/localization/LocalizationManager.h"
#include "foundation/ui/SceneReferences.h"
#include "foundation/ui/SetShown.h"
#include "foundation/ui/YesNoBoxUI.h"
#include "foundation/util/TextCase.h"
#include "foundation/util/TextReplace.h"
#include "menu/shop/IAPManager.h"
#include "menu/shop/XsollaManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Loose.h"
#include "platform/ui/HtmlColor.h"
#include "platform/ui/UIFactory.h"

namespace Korvane {
namespace {

constexpr const char* kTag = "ShopConsumableItem";
using Localization::LocalizationManager;

// The text of a key (numbers as text too); nothing when absent or another type.
std::optional<std::string> TextOf(const nlohmann::ordered_json& record, const char* key) {
    auto it = record.find(key);
    if (it == record.end())
        return std::nullopt;
    if (it->is_string())
        return it->get<std::string>();
    if (it->is_number_integer())
        return std::to_string(it->get<long long>());
    // A decimal number becomes its JSON text, so 0.5 gives "0.5".
    if (it->is_number_float())
        return it->dump();
    return std::nullopt;
}

// Goes through the text, so 12 and "12" both read as 12. An absent key gives nothing silently,
// while text such as "12a" or "1.5" also logs a warning.
std::optional<int> IntOf(const nlohmann::ordered_json& record, const char* key) {
    auto text = TextOf(record, key);
    if (!text)
        return std::nullopt;
    int value = 0;
    auto [end, ec] = std::from_chars(text->data(), text->data() + text->size(), value);
    // The error code catches text without leading digits and numbers too large for an int; the end
    // check catches characters left over after the number.
    if (ec != std::errc() || end != text->data() + text->size()) {
        Platform::Log::Warning(kTag, std::string("\"") + key + "\" is not a whole number");
        return std::nullopt;
    }
    return value;
}

}  // namespace

// Turns a fraction into a percentage without the sign: "0.15" becomes "15" and "0.125" becomes
// "12.5". Text that is not wholly a finite number comes back unchanged.
std::string ShopConsumableItem::ChanceText(const std::string& param) {
    char* end = nullptr;
    const double value = std::strtod(param.c_str(), &end);
    // The empty test is needed because strtod stops at the start of empty text, which is also its
    // end, so it would pass as a number and show "0".
    if (param.empty() || end != param.c_str() + param.size() || !std::isfinite(value))
        return param;
    std::ostringstream out;
    // Narrowing to float and the stream's six significant digits drop the rounding noise of the
    // multiplication: 0.07 times 100 prints as 7.
    out << static_cast<float>(value * 100.0);
    return out.str();
}

// The id, name, picture and sash color keep their earlier values when their key is missing or
// unreadable; the sash text, amounts and price fall back to defaults, so those of an earlier offer
// do not linger.
void ShopConsumableItem::SetValues(const Json& record) {
    if (!record.is_object()) {
        Platform::Log::Warning(kTag, "an offer that is not a map; tile left as it was");
        return;
    }
    if (auto id = IntOf(record, "excel_id"))
        consumableItemId = *id;
    if (auto name = TextOf(record, "name"); name && titleText)
        titleText->SetText(
            TextCase::ToUpperInvariant(LocalizationManager::GetLocalizedValue(*name)));
    if (auto picture = IntOf(record, "image"); picture && image)
        image->SetSprite("GUI Previews/StoreItems/gui_store_item_" + std::to_string(*picture) +
                         ".png");

    // A missing key and an empty text are treated alike: both hide the sash.
    const std::string literal = TextOf(record, "sash_literal").value_or("");
    if (sashGO)
        sashGO->SetActive(!literal.empty());
    if (!literal.empty() && sashText) {
        std::string param = TextOf(record, "sash_param").value_or("");
        // Only this text takes its parameter as a fraction; other sashes show theirs as it was
        // sent.
        if (literal == "#x_chance")
            param = ChanceText(param);
        std::string text = LocalizationManager::GetLocalizedValue(literal);
        ReplaceFirst(text, "@", param);
        sashText->SetText(TextCase::ToUpperInvariant(text));
    }
    if (auto color = TextOf(record, "sash_color"); color && sashImage) {
        if (auto parsed = Platform::HtmlColor::TryParse(*color))
            sashImage->SetColor(*parsed);
    }

    currencyToBuy = static_cast<Currency>(IntOf(record, "consumable_to_buy").value_or(0));
    const int quantity = IntOf(record, "quantity_to_buy").value_or(0);
    // A missing lucky quantity counts as -1, and like 0 it selects the single amount. A quantity
    // of 100 with a lucky quantity of 50 shows the pair instead: 100 guaranteed and 50 possible.
    const int lucky = IntOf(record, "lucky_quantity").value_or(-1);
    if (lucky <= 0) {
        if (multipleCurrencyAmount)
            multipleCurrencyAmount->SetActive(false);
        bool shown = false;
        if (singleCurrencyAmount) {
            // A quantity of 1 or less shows what the pack holds, if the currency's data describes
            // one: one pack with a packQuantity of 500 reads as 500 of its packOtherCurrency.
            // Otherwise no amount is shown.
            if (quantity > 1) {
                singleCurrencyAmount->SetValue(quantity, currencyToBuy, false);
                shown = true;
            } else if (const CurrencyData* data =
                           CurrenciesDatabase::GetCurrencyData(currencyToBuy);
                       data && data->packQuantity > 0) {
                singleCurrencyAmount->SetValue(data->packQuantity, data->packOtherCurrency, false);
                shown = true;
            }
        }
        SetShown(singleCurrencyAmount.Get(), shown);
    } else {
        SetShown(singleCurrencyAmount.Get(), false);
        if (multipleCurrencyAmount)
            multipleCurrencyAmount->SetActive(true);
        if (guaranteedCurrencyAmount)
            guaranteedCurrencyAmount->SetValue(quantity, currencyToBuy, false);
        if (possibleCurrencyAmount)
            possibleCurrencyAmount->SetValue(lucky, currencyToBuy, false);
    }

    // Stored before the button check and emptied when the key is absent, so the id of an earlier
    // offer cannot remain.
    iapId = TextOf(record, "iap").value_or("");
    if (!buyButton)
        return;
    // A store id takes precedence: the method returns from this block, and the record's
    // game-currency price is not read.
    if (!iapId.empty()) {
        buyButton->GetGameObject().SetActive(true);
        std::string price;
        // The price must come from the same store that OnBuyButtonPress will use. It stays "" when
        // that store's manager is absent, or when the platform store gave no price.
        if (GlobalInfo::GetInstance().StoreToUse == IAPManager::K_WEB_STORE) {
            if (XsollaManager* web = XsollaManager::GetInstance())
                price = web->GetLocalizedPriceByIAPId(iapId);
        } else if (IAPManager* store = IAPManager::GetInstance()) {
            price = store->GetLocalizedPriceByIAPId(iapId);
        }
        buyButton->SetRealMoneyPrice(price);
        return;
    }
    const int payCurrency = IntOf(record, "consumable_to_pay").value_or(0);
    // A negative currency hides the button, while a missing one counts as 0 and leaves it visible.
    buyButton->GetGameObject().SetActive(payCurrency >= 0);
    buyButton->SetPrice(IntOf(record, "quantity_to_pay").value_or(0),
                        static_cast<Currency>(payCurrency));
}

void ShopConsumableItem::OnBuyButtonPress() {
    BuyButton* button = buyButton.Get();
    if (!button || !button->HandleEnoughCurrency(CharacterManager::Player))
        return;
    // Real-money offers skip this tile's own question and go straight to the store's manager.
    if (button->PriceCurrency() == Currency::RealMoney) {
        if (GlobalInfo::GetInstance().StoreToUse == IAPManager::K_WEB_STORE) {
            if (XsollaManager* web = XsollaManager::GetInstance())
                web->BuyInAppPurchase(iapId);
            else
                Platform::Log::Warning(kTag, "no web payments; nothing bought");
            // Returns even when the web manager is absent, so a web purchase never falls through
            // to the platform store.
            return;
        }
        IAPManager* store = IAPManager::GetInstance();
        if (!store) {
            Platform::Log::Warning(kTag, "no purchase manager; nothing bought");
            return;
        }
        store->BuyInAppPurchase(iapId);
        return;
    }
    if (button->IsFree()) {
        ContinueWithBuyAfterConfirmation();
        return;
    }
    SceneReferences* refs = SceneReferences::Instance();
    YesNoBoxUI* box = refs ? refs->yesNoBox.Get() : nullptr;
    if (!box) {
        Platform::Log::Warning(kTag, "no question box; nothing bought");
        return;
    }
    std::string question = LocalizationManager::GetLocalizedValue("#buy_selected_item");
    ReplaceFirst(question, "@", titleText ? titleText->GetText() : std::string());
    // The tile may be gone by the time the player answers, so the callback tests its weak
    // reference before buying.
    box->Show(
        LocalizationManager::GetLocalizedValue("#notice"), question,
        [self = Platform::Ref<ShopConsumableItem>(*this)] {
            if (self)
                self->ContinueWithBuyAfterConfirmation();
        },
        nullptr);
}

// Reached directly for a free offer and through the question for a paid one. Only the offer's id
// is sent, neither price nor amount, and nothing on the tile changes here.
void ShopConsumableItem::ContinueWithBuyAfterConfirmation() {
    ConnectionManager* manager = ConnectionManager::Instance();
    CoreManager* core = manager ? manager->GetCoreManager() : nullptr;
    if (!core) {
        Platform::Log::Warning(kTag, "no connection; nothing bought");
        return;
    }
    core->C_BuyConsumableItem(consumableItemId);
}

// Builds both amount layouts, since SetValues may switch between them from one record to the next,
// and returns the tile inactive.
Platform::Ref<ShopConsumableItem> ShopConsumableItem::Create(
    const Platform::Ref<Platform::GameObject>& parent, const std::string& name) {
    using namespace Platform;
    auto root = UIFactory::CreateRect(name, parent, {300, 420});
    auto tile = root->AddComponent<ShopConsumableItem>();
    tile->titleText = UIFactory::CreateText("Title", root, "", 32);
    tile->image = UIFactory::CreateImage("Image", root, "", {200, 200});
    auto sash = UIFactory::CreateImage("Sash", root, "", {300, 50});
    tile->sashGO = Ref<GameObject>(sash->GetGameObject());
    tile->sashImage = sash;
    tile->sashText = UIFactory::CreateText("SashText", tile->sashGO, "", 26);
    auto single = UIFactory::CreateRect("SingleAmount", root, {200, 60});
    tile->singleCurrencyAmount = single->AddComponent<CurrencyAmount>();
    tile->singleCurrencyAmount->amountText = UIFactory::CreateText("Amount", single, "", 32);
    auto multiple = UIFactory::CreateRect("MultipleAmount", root, {280, 120});
    tile->multipleCurrencyAmount = multiple;
    // Both rows sit under one parent, so SetValues can show or hide the pair with a single call.
    for (const char* part : {"Guaranteed", "Possible"}) {
        auto holder = UIFactory::CreateRect(part, multiple, {200, 60});
        auto amount = holder->AddComponent<CurrencyAmount>();
        amount->amountText = UIFactory::CreateText("Amount", holder, "", 32);
        (std::string_view(part) == "Guaranteed" ? tile->guaranteedCurrencyAmount
                                                : tile->possibleCurrencyAmount) = amount;
    }
    multiple->SetActive(false);
    tile->buyButton = BuyButton::Create(root);
    // The button's listener holds a weak reference, so it does not depend on the tile still
    // existing when a click arrives.
    tile->buyButton->ownButton->onClick.AddPersistentListener(
        [self = Ref<ShopConsumableItem>(*tile)] {
            if (self)
                self->OnBuyButtonPress();
        });
    root->SetActive(false);
    return tile;
}

}  // namespace Korvane
