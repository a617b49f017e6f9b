// The shop screen outside the main menu: it opens on the tab asked for and
// nothing else happens.

#include <gtest/gtest.h>

#include "foundation/ui/TabSection.h"
#include "menu/MainMenuUI.h"
#include "menu/shop/ShopLayout.h"
#include "menu/shop/ShopScreen.h"
#include "platform/core/GameObject.h"
#include "tests/shop/PurchasesFixture.h"

namespace Korvane::Testing {
namespace {

class ShopScreenAloneTest : public PurchasesFixture {};

TEST_F(ShopScreenAloneTest, OpensOnTheTabAskedForWithoutAMainMenu) {
    ASSERT_EQ(MainMenuUI::GetInstance(), nullptr);
    auto root = Platform::GameObject::Create("ShopCanvas");
    root->SetActive(false);
    auto shop = root->AddComponent<ShopScreen>();
    ShopLayout::Build(root, *shop);
    shop->Show(ShopLayout::K_OTHER_TAB);
    Step();
    EXPECT_TRUE(root->ActiveSelf());
    const auto& pages = shop->tabsSystem->sections;
    ASSERT_EQ(pages.size(), 4u);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(pages[i]->GetGameObject().ActiveSelf(), i == ShopLayout::K_OTHER_TAB) << i;
    shop->Hide();
    Step();
}

}  // namespace
}  // namespace Korvane::Testing
