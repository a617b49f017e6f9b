#include "menu/shop/ShopLayout.h"

#include "foundation/ui/TabButton.h"
#include "foundation/ui/TabsSystem.h"
#include "menu/data/ShopScreen.h"
#include "menu/shop/ShopSectionConsumables.h"
#include "platform/core/GameObject.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIFactory.h"

namespace Korvane::ShopLayout {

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
        const int index = static_cast<int>(tabs->tabButtons.size());
        button->onClick.AddPersistentListener([tabs, index] {
            if (tabs)
                tabs->SetButtonAsSelected(index);
        });
        tabs->tabButtons.push_back(tab);
        auto object = UIFactory::CreateRect(page.name, pages, {1000, 900});
        object->SetActive(false);
        if (page.tag) {
            auto section = object->AddComponent<ShopSectionConsumables>();
            section->currenciesTagToAskServer = page.tag;
            section->transformToAddItems = UIFactory::CreateRect("Items", object, {1000, 800});
            section->transformToAddItems->AddComponent<HorizontalLayoutGroup>()->spacing = 20;
            tabs->sections.push_back(section);
        } else {
            tabs->sections.push_back(object->AddComponent<TabSection>());
        }
    }
    shop.tabsSystem = tabs;
}

}  // namespace Korvane::ShopLayout
