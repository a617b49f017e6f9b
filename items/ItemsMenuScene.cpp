/*
 * Builds the menu scene's item UI in code and wires its buttons. ItemsMenuScene::Build makes the
 * registry object with the screens and the equipper first, then the inventory canvas with its
 * grid, tabs, equipped panel and pop-up, and hooks the result into the scene's MainMenuUI and
 * SceneReferences. The click handlers hold their own Ref to the inventory or the panel, because
 * they run long after Build has returned. The preview fighter may still be missing at that point,
 * so a small component on the registry object waits for it and hands it to the screens.
 */
#include "items/ItemsMenuScene.h"

#include <string>

#include "combat/FightCharacter.h"
#include "combat/IMainMenuPresence.h"
#include "connection/handlers/IObtainedPopUps.h"
#include "foundation/localization/LocalizationManager.h"
#include "foundation/localization/Localized.h"
#include "foundation/ui/DialogTemplates.h"
#include "foundation/ui/SceneReferences.h"
#include "foundation/ui/ScreenControllerUI.h"
#include "foundation/ui/ScreenTypeInfo.h"
#include "foundation/ui/SignalBus.h"
#include "foundation/ui/Signals.h"
#include "items/ChestScreens.h"
#include "items/FusionScreen.h"
#include "items/InventoryEquippedUI.h"
#include "items/InventoryEquipper.h"
#include "items/InventoryFilterButton.h"
#include "items/InventoryItemButton.h"
#include "items/InventoryScreens.h"
#include "items/InventoryStatsUI.h"
#include "items/InventoryTabButton.h"
#include "items/InventoryUI.h"
#include "items/ItemCardScene.h"
#include "items/ItemIndexCard.h"
#include "items/ItemTemplates.h"
#include "items/ReplaceWeaponPopupUI.h"
#include "menu/HomeUI.h"
#include "menu/MainMenuUI.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Prefabs.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIFactory.h"

namespace Korvane {
namespace {

using namespace Platform;

// The label is shown as passed: callers that want a translation wrap it in Localized first, while
// the filter bars pass the raw filter name.
Ref<Button> PlacedButton(const char* name, const Ref<GameObject>& parent, const std::string& label,
                         glm::vec2 at, glm::vec2 size = {260, 80}) {
    auto button = UIFactory::CreateButton(name, parent, "GUIUtils/ButtonBlue", label, size);
    button->GetComponent<RectTransform>()->SetAnchoredPosition(at);
    return button;
}

// One slot of the equipped panel: the tile, and its toggle control.
Ref<InventoryItemButton> SlotTile(const char* name, const Ref<GameObject>& panel, glm::vec2 at) {
    auto object = Prefabs::Instantiate(ItemTemplates::K_ITEM_TILE, &panel->GetTransform());
    object->SetName(name);
    RectTransform::Require(*object)->SetAnchoredPosition(at);
    auto tile = object->GetComponent<InventoryItemButton>();
    tile->m_isOnEquippedTab = true;
    // The click handler copies this Ref, so it does not depend on the local variable, which is
    // gone once the function returns.
    Ref<InventoryItemButton> self = tile;
    auto toggle =
        UIFactory::CreateButton("ToggleButton", object, "GUIUtils/ButtonRed", "", {60, 60});
    toggle->GetComponent<RectTransform>()->SetAnchoredPosition({70, 70});
    toggle->onClick.AddPersistentListener(*tile, [self] { self->ItemButtonPressed(); });
    object->SetActive(false);
    return tile;
}

// The preview fighter is made when the menu starts; the screens take it when
// they first need it.
class MenuFighterBinder : public Component {
protected:
    // Polls once per frame until the fighter and the registry's InventoryScreens both exist, binds
    // in one pass and then turns itself off. Since there is no second pass, a screen that should
    // get its fighter here must exist by that frame.
    void Update() override {
        IMainMenuPresence* menu = IMainMenuPresence::GetInstance();
        FightCharacter* fighter = menu ? menu->GetMenuFighter() : nullptr;
        InventoryScreens* screens = GetComponent<InventoryScreens>().Get();
        if (!fighter || !screens)
            return;
        // Each target is filled just when it has no fighter yet, so one assigned earlier by other
        // code is kept.
        if (InventoryUI* inventory = screens->inventoryUI.Get();
            inventory && !inventory->m_fightChar)
            inventory->m_fightChar = Ref<FightCharacter>(*fighter);
        if (InventoryEquipper* equipper = screens->inventoryEquipper.Get();
            equipper && !equipper->fighterCharacter)
            equipper->BindFighter(*fighter);
        // The name menu now means the MainMenuUI and hides the IMainMenuPresence pointer from the
        // top of the method; the stats panel hangs on the former.
        if (MainMenuUI* menu = MainMenuUI::GetInstance())
            if (InventoryStatsUI* stats = menu->m_inventoryStatsUI.Get();
                stats && !stats->m_fightChar)
                stats->m_fightChar = Ref<FightCharacter>(*fighter);
        // The card and the fusion result look the shown items up on the fighter.
        if (SceneReferences* references = SceneReferences::Instance())
            if (ItemIndexCard* card = references->itemIndexCard.Get(); card && !card->m_fightChar)
                card->m_fightChar = Ref<FightCharacter>(*fighter);
        if (FusionScreen* fusion = FusionScreen::Instance(); fusion && !fusion->m_fightChar)
            fusion->m_fightChar = Ref<FightCharacter>(*fighter);
        SetEnabled(false);
    }
};

// Gives localization keys, not display text; Build passes them through Localized for the button
// labels. A tab without a case here yields an empty key, so a new tab needs its own case as well
// as an entry in Build's tabButtons.
const char* TabTitle(EInventoryTab tab) {
    switch (tab) {
        case EInventoryTab::ARMOR:
            return "#ARMOR";
        case EInventoryTab::WEAPONS:
            return "#WEAPONS";
        case EInventoryTab::EQUIPPED:
            return "#EQUIPPED";
        case EInventoryTab::CONSUMABLES:
            return "#CONSUMABLES";
        default:
            return "";
    }
}

// A scroll view "name" with its viewport and content; the content's
// grandparent is the view, as the screen expects.
Ref<RectTransform> ScrollView(const char* name, const Ref<GameObject>& parent,
                              Ref<ScrollRect>* scrollRect) {
    auto view = UIFactory::CreateRect(name, parent, {1000, 560});
    RectTransform::Require(*view)->SetAnchoredPosition({120, -160});
    auto scroll = view->AddComponent<ScrollRect>();
    auto viewport = UIFactory::CreateRect("Viewport", view, {1000, 560});
    auto content = UIFactory::CreateRect("Content", viewport, {1000, 0});
    Ref<RectTransform> rect(*RectTransform::Require(*content));
    scroll->SetViewport(RectTransform::Require(*viewport));
    scroll->SetContent(rect.Get());
    scroll->SetHorizontal(false);
    if (scrollRect)
        *scrollRect = scroll;
    return rect;
}

// Makes one toggle button per filter, in list order. NameOf gives both the label and the object
// name, which is what makes paths such as "Inventory/ArmorFilters/KNIGHT" work.
template <class Filter>
void FilterBar(const char* name, const Ref<GameObject>& parent,
               std::initializer_list<Filter> filters, Ref<GameObject>* bar) {
    auto object = UIFactory::CreateRect(name, parent, {1400, 80});
    RectTransform::Require(*object)->SetAnchoredPosition({0, 160});
    // Centres start at -600 and step by 200, so seven 180-wide buttons sit at -600, -400 and so on
    // up to 600, with gaps of 20, inside the 1400-wide bar. An eighth would land at 800, outside
    // it.
    float x = -600;
    for (Filter filter : filters) {
        Ref<Button> button =
            PlacedButton(NameOf(filter), object, NameOf(filter), {x, 0}, {180, 70});
        auto toggle = button->GetGameObject().AddComponent<InventoryFilterButton>();
        // The choice is made at compile time, because the two filter enums go into different
        // fields. A bar therefore sets one field per button and leaves the other at its default; a
        // Filter type other than the armor one is assigned to m_weaponFilter.
        if constexpr (std::is_same_v<Filter, EInventoryArmorFilter>)
            toggle->m_armorFilter = filter;
        else
            toggle->m_weaponFilter = filter;
        toggle->m_buttonImage = button->GetGameObject().GetComponent<Image>();
        toggle->m_pressedSprite = "GUIUtils/ButtonOrange";
        toggle->m_releasedSprite = "GUIUtils/ButtonBlue";
        Ref<InventoryFilterButton> toggleRef = toggle;
        button->onClick.AddPersistentListener(
            *toggle, [toggleRef] { toggleRef->OnInventoryFilterButtonPressed(); });
        x += 200;
    }
    *bar = object;
}

//   "Inventory/Grid/Viewport/Content/Armor" (Weapons)   the tiles' parents
//   "Inventory/ArmorFilters/KNIGHT" ... "Inventory/WeaponFilters/TWO_HANDED"
//   "Inventory/Consumables/Viewport/Content"            the consumable tiles
//   "Inventory/Capacity", "Inventory/NoItems", "Inventory/Updating", "Inventory/Wheel"
void BuildGrid(InventoryUI& inventory, const Ref<GameObject>& root) {
    // ScrollView also fills m_scrollRect through its last argument, and the next line reads it, so
    // this call has to stay first.
    inventory.m_content = ScrollView("Grid", root, &inventory.m_scrollRect);
    inventory.m_scrollView = Ref<GameObject>(inventory.m_scrollRect->GetGameObject());
    Ref<GameObject> content(inventory.m_content->GetGameObject());
    inventory.m_armorContent =
        Ref<Transform>(UIFactory::CreateRect("Armor", content)->GetTransform());
    inventory.m_weaponsContent =
        Ref<Transform>(UIFactory::CreateRect("Weapons", content)->GetTransform());
    // Consumables get a scroll view of their own, while armor and weapons share the one above.
    // ScrollView places both views at the same spot and size, so they cover each other if both are
    // active.
    Ref<ScrollRect> consumablesScroll;
    inventory.m_consumablesContent = ScrollView("Consumables", root, &consumablesScroll);
    inventory.m_consumablesScrollView = Ref<GameObject>(consumablesScroll->GetGameObject());
    using A = EInventoryArmorFilter;
    using W = EInventoryWeaponFilter;
    FilterBar("ArmorFilters", root,
              {A::KNIGHT, A::WARRIOR, A::ASSASSIN, A::HEAD, A::TORSO, A::HANDS, A::LEGS},
              &inventory.m_armorFiltersGameobject);
    FilterBar("WeaponFilters", root,
              {W::SWORDS, W::AXES, W::MACES, W::DAGGERS, W::SHIELDS, W::ONE_HANDED, W::TWO_HANDED},
              &inventory.m_weaponFiltersGameobject);
    inventory.m_capacityText = UIFactory::CreateText("Capacity", root, "", 30, {200, 50});
    inventory.m_capacityText->GetRectTransform()->SetAnchoredPosition({760, 250});
    inventory._noItemsAvailableText =
        UIFactory::CreateText("NoItems", root, Localized("#no_items_available"), 36, {800, 60});
    inventory.m_updatingText =
        UIFactory::CreateText("Updating", root, Localized("#updating"), 36, {800, 60});
    inventory.m_updatingText->GetRectTransform()->SetAnchoredPosition({0, -80});
    inventory.m_loadingWheel = Ref<Transform>(
        UIFactory::CreateImage("Wheel", root, "GUI/LoadingWheel", {80, 80})->GetTransform());
}

}  // namespace

void ItemsMenuScene::Build() {
    // Has to come first: SlotTile and the reward pop-ups below instantiate templates by key.
    ItemTemplates::Register();
    auto canvas = Ref<GameObject>(UIFactory::CreateCanvas("ItemsCanvas", 10)->GetGameObject());
    if (!FindObjectOfType<ScreenControllerUI>(true))
        canvas->AddComponent<ScreenControllerUI>();
    // Scene objects wake once the builder is done: look for them, not for
    // their registrations.
    if (!FindObjectOfType<SceneReferences>(true)) {
        auto references = canvas->AddComponent<SceneReferences>();
        DialogTemplates::CreateSceneDialogs(*references, &canvas->GetTransform());
    }

    // The registry object carries InventoryScreens, the equipper and later the fighter binder.
    // They must stay together, because the binder finds InventoryScreens with GetComponent on its
    // own object.
    auto registry = GameObject::Create("InventoryScreens");
    auto screens = registry->AddComponent<InventoryScreens>();
    auto equipper = registry->AddComponent<InventoryEquipper>();
    screens->inventoryEquipper = equipper;

    // The inventory: its own canvas over the menu, inactive until opened.
    // Over the menu's pages, under its bars (the top bar stays reachable).
    auto inventoryCanvas = UIFactory::CreateCanvas("Inventory", ItemTemplates::K_INVENTORY_ORDER);
    auto inventoryObject = Ref<GameObject>(inventoryCanvas->GetGameObject());
    // The object is switched off before InventoryUI and the children are added, and nothing in
    // Build switches it on, so the fields are filled in by the time the inventory opens.
    inventoryObject->SetActive(false);
    UIFactory::CreateStretched("Background", inventoryObject)
        ->AddComponent<Image>()
        ->SetColor({0.1f, 0.1f, 0.12f, 0.9f});
    auto inventory = inventoryObject->AddComponent<InventoryUI>();
    screens->inventoryUI = inventory;
    Ref<InventoryUI> inventoryRef = inventory;

    BuildGrid(*inventory, inventoryObject);
    // Below the menu's top bar.
    auto tabs = UIFactory::CreateRect("Tabs", inventoryObject, {1200, 90});
    RectTransform::Require(*tabs)->SetAnchoredPosition({0, 250});
    const struct {
        const char* name;
        EInventoryTab tab;
    } tabButtons[] = {{"ArmorTab", EInventoryTab::ARMOR},
                      {"WeaponsTab", EInventoryTab::WEAPONS},
                      {"EquippedTab", EInventoryTab::EQUIPPED},
                      {"ConsumablesTab", EInventoryTab::CONSUMABLES}};
    // The holders are 280 wide and 300 apart, centred at -450, -150, 150 and 450, in the order of
    // the table above.
    float x = -450;
    for (const auto& entry : tabButtons) {
        // The holder rises and goes over its neighbours while its tab is pressed.
        auto holder = UIFactory::CreateRect(entry.name, tabs, {280, 80});
        RectTransform::Require(*holder)->SetAnchoredPosition({x, 0});
        auto button = PlacedButton("Button", holder, Localized(TabTitle(entry.tab)), {0, 0});
        auto tabButton = button->GetGameObject().AddComponent<InventoryTabButton>();
        tabButton->m_tab = entry.tab;
        tabButton->m_button = button;
        tabButton->m_buttonImage = button->GetGameObject().GetComponent<Image>();
        tabButton->m_pressedSprite = "GUIUtils/ButtonOrange";
        tabButton->m_releasedSprite = "GUIUtils/ButtonBlue";
        tabButton->m_startPressed = entry.tab == EInventoryTab::ARMOR;
        // Indexed by the enum's value, not by the loop position, so reordering the table moves the
        // buttons but leaves the lookup unchanged. A tab value must stay within the size of
        // m_tabs.
        inventory->m_tabs[static_cast<size_t>(entry.tab)] = tabButton;
        // Copied because entry refers to a table local to Build, which no longer exists when the
        // button is clicked.
        const EInventoryTab tab = entry.tab;
        button->onClick.AddPersistentListener(
            *inventory, [inventoryRef, tab] { inventoryRef->OnInventoryTabButtonPressed(tab); });
        x += 300;
    }

    auto panelObject = UIFactory::CreateRect("Equipped", inventoryObject, {1200, 700});
    panelObject->SetActive(false);
    auto panel = panelObject->AddComponent<InventoryEquippedUI>();
    panel->_inventoryUI = inventory;
    inventory->m_equippedUI = panel;
    panel->m_helm = SlotTile("Helm", panelObject, {-300, 220});
    panel->m_torso = SlotTile("Torso", panelObject, {-300, 0});
    panel->m_legs = SlotTile("Legs", panelObject, {-300, -220});
    panel->m_hands = SlotTile("Hands", panelObject, {300, 220});
    panel->m_leftHand = SlotTile("LeftHand", panelObject, {300, 0});
    panel->m_rightHand = SlotTile("RightHand", panelObject, {300, -220});
    // Positions and names run in parallel, indexed by slot in the order InventoryEquippedUI uses,
    // which is not the order of the tiles above. Each position equals that of the matching tile:
    // index 2, EmptyLeftHand, lies at {300, 0} like LeftHand, and index 5, EmptyLegs, at {-300,
    // -220} like Legs. Moving a tile means moving its entry here.
    const glm::vec2 emptyAt[] = {{-300, 220}, {-300, 0},  {300, 0},
                                 {300, -220}, {300, 220}, {-300, -220}};
    const char* emptyNames[] = {"EmptyHelm",      "EmptyTorso", "EmptyLeftHand",
                                "EmptyRightHand", "EmptyHands", "EmptyLegs"};
    Ref<InventoryEquippedUI> panelRef = panel;
    // The bound comes from the panel's array, while the two tables above have six entries, so the
    // array must not grow past six without them.
    for (size_t i = 0; i < panel->_emptySlotsButtons.size(); ++i) {
        auto button = PlacedButton(emptyNames[i], panelObject, "+", emptyAt[i], {120, 120});
        // An empty weapon slot leads to the weapons tab and the others to the armor tab.
        // "EmptyHands" is one of those others: it is an armor slot, not a weapon slot.
        button->onClick.AddPersistentListener(*panel, [panelRef, i] {
            if (i == InventoryEquippedUI::LEFT_HAND || i == InventoryEquippedUI::RIGHT_HAND)
                panelRef->GoToWeaponsTab();
            else
                panelRef->GoToArmor();
        });
        button->GetGameObject().SetActive(false);
        panel->_emptySlotsButtons[i] = Ref<GameObject>(button->GetGameObject());
    }

    // A menu section on the screen stack: opened over the home screen, which
    // comes back when it closes (its back button or the back key).
    auto info = inventoryObject->AddComponent<ScreenTypeInfo>();
    info->screenType = EScreenType::BASE_SCREEN;
    if (MainMenuUI* menu = FindObjectOfType<MainMenuUI>(true).Get())
        if (HomeUI* home = menu->m_homeUI.Get())
            info->previousScreen = home->screenInfo;
    // The back handler below compares the stack's top with this field, so it has to refer to the
    // same ScreenTypeInfo that sits on the inventory object.
    inventory->screenInfo = info;
    auto back = PlacedButton("BackButton", inventoryObject, Localized("#OK"), {0, -470});
    // The close signal names no screen, so it is fired just when the inventory is the top entry.
    // In the other case the inventory is deactivated directly, which leaves whatever is on top of
    // the stack alone.
    back->onClick.AddPersistentListener(*inventory, [inventoryRef] {
        if (ScreenControllerUI::GetInstance()->Top() == inventoryRef->screenInfo.Get())
            SignalBus<SignalScreenClose>::Fire(SignalScreenClose{});
        else
            inventoryRef->GetGameObject().SetActive(false);
    });

    // The no-right-weapon pop-up, over the inventory's canvas.
    auto popupCanvas = UIFactory::CreateCanvas("ReplaceWeapon", 30);
    auto popupObject = Ref<GameObject>(popupCanvas->GetGameObject());
    auto popup = popupObject->AddComponent<ReplaceWeaponPopupUI>();
    auto window =
        Ref<GameObject>(UIFactory::CreateImage("Window", popupObject, "GUIUtils/Panel", {900, 500})
                            ->GetGameObject());
    popup->m_title = UIFactory::CreateText("Title", window, "", 44, {820, 70});
    popup->m_title->GetRectTransform()->SetAnchoredPosition({0, 170});
    popup->m_text = UIFactory::CreateText("Text", window, "", 30, {820, 200});
    auto pick = PlacedButton("PickButton", window, Localized("#OK"), {-150, -160});
    pick->onClick.AddPersistentListener(
        *inventory, [inventoryRef] { inventoryRef->OnPickARightHandWeaponButtonPressed(); });
    auto swap = PlacedButton("SwapButton", window, "<->", {150, -160});
    swap->onClick.AddPersistentListener(
        *inventory, [inventoryRef] { inventoryRef->OnSwitchWeaponFromLeftToRightButtonPressed(); });
    popup->m_pickWeaponButton = Ref<Transform>(pick->GetTransform());
    popup->m_swapWeaponButton = Ref<Transform>(swap->GetTransform());
    popupObject->SetActive(false);
    inventory->m_replaceWeaponPopup = popup;

    // Above the bottom bar, clear of its chat button.
    auto open = PlacedButton("InventoryButton", canvas, Localized("#INVENTORY"), {760, -340});
    // The button belongs to the items canvas, not to the inventory, so it still works while the
    // inventory is inactive.
    open->onClick.AddPersistentListener(
        *inventory, [inventoryRef] { inventoryRef->GetGameObject().SetActive(true); });
    // The menu's inventory section is this screen.
    if (MainMenuUI* menu = FindObjectOfType<MainMenuUI>(true).Get()) {
        // The menu gets the same canvas and InventoryUI that the button above opens, so both lead
        // to one inventory.
        menu->m_inventoryCanvas = inventoryCanvas;
        menu->m_inventoryUI = inventory;
    }

    // The item card over the inventory (one per scene), the fusion result and
    // the multi-melt tool.
    if (SceneReferences* references = FindObjectOfType<SceneReferences>(true).Get();
        references && !references->itemIndexCard)
        references->itemIndexCard = ItemCardScene::BuildCard(equipper.Get());
    ItemCardScene::BuildFusionScreen();
    // The tool gets the inventory whose tiles it will list; the MultiMeltUI signs itself in at
    // InventoryScreens when it wakes, so nothing is stored here.
    ItemCardScene::BuildMultiMelt(*inventory);

    // One of each pop-up per scene (another screen may have made it already).
    if (!ICurrencyObtained::GetInstance())
        Prefabs::Instantiate(ItemTemplates::K_CURRENCY_OBTAINED, &canvas->GetTransform());
    if (!IItemObtained::GetInstance())
        Prefabs::Instantiate(ItemTemplates::K_ITEM_OBTAINED, &canvas->GetTransform());
    registry->AddComponent<MenuFighterBinder>();
    ChestScreens::Build(nullptr);
}

}  // namespace Korvane
