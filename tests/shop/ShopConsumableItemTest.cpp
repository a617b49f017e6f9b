/*
 * Fills one consumable tile with different records and reads its buy button. Tile() builds the
 * tile once per test and hands back the same one, so each SetValues() has to overwrite the price,
 * currency and visibility left by the record before. The last test presses the button and follows
 * both roads: a free offer goes straight to the socket, a real-money one through the store and the
 * purchase manager.
 */
#include <string>

#include <gtest/gtest.h>

#include "foundation/data/CharacterManager.h"
#include "menu/shop/ShopSectionConsumables.h"
#include "platform/core/GameObject.h"
#include "tests/shop/PurchasesFixture.h"

namespace Korvane::Testing {
namespace {

class ShopConsumableItemTest : public PurchasesFixture {
protected:
    ShopConsumableItem& Tile() {
        if (!tile) {
            auto root = Platform::GameObject::Create("Shop");
            tile = ShopConsumableItem::Create(root, "Tile0");
            tile->GetGameObject().SetActive(true);
            Step();
        }
        return *tile;
    }
    Platform::Ref<ShopConsumableItem> tile;
};

TEST_F(ShopConsumableItemTest, ChanceSashesArePercentages) {
    // A fraction becomes a percentage, 0.15 giving 15. Text without a usable number, "nan"
    // included, is shown unchanged.
    for (const auto& [param, shown] : std::vector<std::pair<std::string, std::string>>{
             {"0.15", "15"}, {"1", "100"}, {"0", "0"}, {"abc", "abc"}, {"nan", "nan"}, {"", ""}})
        EXPECT_EQ(ShopConsumableItem::ChanceText(param), shown) << param;
}

TEST_F(ShopConsumableItemTest, ThePriceFollowsTheRecord) {
    struct Case {
        const char* what;
        Json record;
        bool buttonShown;
        Currency currency;
        bool free;
    };
    // IsFree() is also true for the real-money and not-for-sale records, so read it together with
    // PriceCurrency().
    const Case cases[] = {
        {"gold for gems",
         {{"consumable_to_pay", "2"}, {"quantity_to_pay", "10"}},
         true,
         Currency::Gems,
         false},
        {"free",
         {{"consumable_to_pay", "2"}, {"quantity_to_pay", "0"}},
         true,
         Currency::Gems,
         true},
        {"not for sale", {{"consumable_to_pay", "-1"}}, false, Currency::None, true},
        {"real money", {{"iap", "gems_pack_1"}}, true, Currency::RealMoney, true},
        {"a price that is no number",
         {{"consumable_to_pay", "2"}, {"quantity_to_pay", "ten"}},
         true,
         Currency::Gems,
         true},
    };
    for (const Case& c : cases) {
        Tile().SetValues(c.record);
        EXPECT_EQ(Tile().buyButton->GetGameObject().ActiveSelf(), c.buttonShown) << c.what;
        EXPECT_EQ(Tile().buyButton->PriceCurrency(), c.currency) << c.what;
        EXPECT_EQ(Tile().buyButton->IsFree(), c.free) << c.what;
    }
    // The real-money price is the store's text for the product.
    Tile().SetValues({{"iap", "gems_pack_1"}});
    EXPECT_EQ(Tile().buyButton->textRealMoney->GetText(), "0.99 USD");
}

TEST_F(ShopConsumableItemTest, AFreeOfferIsBoughtAtOnceAndARealMoneyOneThroughTheStore) {
    CharacterDataArrives();
    TakeBuys();
    Tile().SetValues({{"excel_id", "201"}, {"consumable_to_pay", "2"}, {"quantity_to_pay", "0"}});
    socket->emits.clear();
    Tile().OnBuyButtonPress();
    // Compares the full list: one command, and nothing sent beside it.
    ASSERT_EQ(socket->CommandsSent(), std::vector<std::string>{"c_buy_consumable_item"});
    socket->emits.clear();
    Tile().SetValues({{"iap", "gems_pack_1"}});
    Tile().OnBuyButtonPress();
    // The store answers in a later step; the free offer needed none.
    Step();
    EXPECT_EQ(TakeBuys().size(), 1u);
}

}  // namespace
}  // namespace Korvane::Testing
