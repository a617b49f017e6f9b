/*
 * Creates the shop's tab bar, its pages, the forge shortcut and the restore button in code, and
 * stores what ShopScreen needs in its fields. One table drives both bar and pages, so a button and
 * its page share an index. Nothing is decided here about what the player sees: ShopScreen later
 * selects the tab, picks the forge button and hides the restore button.
 */
#include "menu/shop/ShopLayout.h"

#include "foundation/ui/Countdown.h"
#include "foundation/ui/TabButton.h"
#include "foundation/ui/TabsSystem.h"
#include "menu/shop/ShopScreen.h"
#include "menu/shop/ShopSectionChests.h"
#include "menu/shop/ShopSectionConsumables.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIFactory.h"

namespace Korvane::ShopLayout {

// Has to run before the shop's Awake and Start: Awake hides the restore button if it is already
// set, and Start leaves the forge shortcut alone when one of its buttons is missing.
void Build(const Platform::Ref<Platform::GameObject>& shopRoot, ShopScreen& shop) {
    using namespace Platform;
    auto bar = UIFactory::CreateRect("Tabs", shopRoot, {1000, 100});
    auto tabs = bar->AddComponent<TabsSystem>();
    bar->AddComponent<HorizontalLayoutGroup>()->spacing = 10;
    UIFactory::RectOf(bar)->SetAnchoredPosition({0, 560});
    auto pages = UIFactory::CreateRect("Pages", shopRoot, {1000, 900});
    UIFactory::RectOf(pages)->SetAnchoredPosition({0, -60});
    struct Page {
        const char* name;
        const char* label;
        const char* tag;  // null: not a consumable list
    };
    // The row order is the tab index and must match the K_..._TAB constants: "Chests" is row 2, as
    // K_CHESTS_TAB is 2.
    const Page layout[] = {
        {"Gems", "#gems", "gems"},
        {"Gold", "#gold", "gold"},
        {"Chests", "#chests", nullptr},
        {"Other", "#other", "other"},
    };
    for (const Page& page : layout) {
        auto button = UIFactory::CreateButton(std::string(page.name) + "Tab", bar, "GUI/Tab",
                                              page.label, {240, 90});
        auto tab = button->GetGameObject().AddComponent<TabButton>();
        tab->ownButton = button;
        // Read before the push_back below, so the size is the position this button is about to
        // get: 0 for Gems, 1 for Gold. The handler captures its own copy.
        const int index = static_cast<int>(tabs->tabButtons.size());
        button->onClick.AddPersistentListener([tabs, index] {
            if (tabs)
                tabs->SetButtonAsSelected(index);
        });
        tabs->tabButtons.push_back(tab);
        auto object = UIFactory::CreateRect(page.name, pages, {1000, 900});
        // Hidden before the section is added, since a section's OnEnable changes the currency bar.
        object->SetActive(false);
        if (page.tag) {
            auto section = object->AddComponent<ShopSectionConsumables>();
            section->currenciesTagToAskServer = page.tag;
            section->transformToAddItems = UIFactory::CreateRect("Items", object, {1000, 800});
            section->transformToAddItems->AddComponent<HorizontalLayoutGroup>()->spacing = 20;
            tabs->sections.push_back(section);
        } else {
            // Both branches push exactly one section, which keeps sections in step with
            // tabButtons.
            tabs->sections.push_back(ShopSectionChests::AddTo(object));
        }
    }
    shop.tabsSystem = tabs;

    // The forge shortcut: one of the three shows (ShopScreen decides which).
    auto forge = UIFactory::CreateRect("Forge", shopRoot, {300, 100});
    UIFactory::RectOf(forge)->SetAnchoredPosition({380, 660});
    shop._forgeLockedButton =
        UIFactory::CreateButton("ForgeLocked", forge, "GUI/ButtonGrey", "#shop_forge", {300, 100});
    shop._forgeButton =
        UIFactory::CreateButton("ForgeButton", forge, "GUI/ButtonBlue", "#shop_forge", {300, 100});
    shop._forgeNotAvailableYetButton =
        UIFactory::CreateButton("ForgeNotYet", forge, "GUI/ButtonGrey", "#shop_forge", {300, 100});
    // The countdown text hangs below this button, so it shows and hides with it.
    Ref<GameObject> notYet(shop._forgeNotAvailableYetButton->GetGameObject());
    auto countdownText = UIFactory::CreateText("Countdown", notYet, "", 28, {280, 40});
    shop._countdownToForgeAvailable = countdownText->GetGameObject().AddComponent<Countdown>();
    shop._countdownToForgeAvailable->countdownText = countdownText;
    // All three start hidden; ShopScreen::Start shows the one that applies.
    for (auto* button : {shop._forgeLockedButton.Get(), shop._forgeButton.Get(),
                         shop._forgeNotAvailableYetButton.Get()})
        button->GetGameObject().SetActive(false);

    auto restore = UIFactory::CreateButton("RestorePurchases", shopRoot, "GUI/ButtonBlue",
                                           "#restore_purchases", {300, 90});
    UIFactory::RectOf(Ref<GameObject>(restore->GetGameObject()))->SetAnchoredPosition({-380, 660});
    Ref<ShopScreen> self(shop);
    restore->onClick.AddPersistentListener([self] {
        if (self)
            self->OnRestorePurchasesPress();
    });
    shop.restorePurchasesButton = Ref<GameObject>(restore->GetGameObject());
}

}  // namespace Korvane::ShopLayout
