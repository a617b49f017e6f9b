#include "items/ItemsMenuScene.h"

#include <string>

#include "combat/FightCharacter.h"
#include "combat/IMainMenuPresence.h"
#include "connection/handlers/IObtainedPopUps.h"
#include "foundation/localization/LocalizationManager.h"
#include "foundation/ui/DialogTemplates.h"
#include "foundation/ui/SceneReferences.h"
#include "foundation/ui/ScreenControllerUI.h"
#include "items/ChestScreens.h"
#include "items/InventoryEquippedUI.h"
#include "items/InventoryEquipper.h"
#include "items/InventoryItemButton.h"
#include "items/InventoryScreens.h"
#include "items/InventoryUI.h"
#include "items/ItemTemplates.h"
#include "items/ReplaceWeaponPopupUI.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Prefabs.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIFactory.h"

namespace Korvane {
namespace {

using namespace Platform;

std::string Localized(std::string_view key) {
    return Localization::LocalizationManager::GetLocalizedValue(key);
}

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
    void Update() override {
        IMainMenuPresence* menu = IMainMenuPresence::GetInstance();
        FightCharacter* fighter = menu ? menu->GetMenuFighter() : nullptr;
        InventoryScreens* screens = GetComponent<InventoryScreens>().Get();
        if (!fighter || !screens)
            return;
        if (InventoryUI* inventory = screens->inventoryUI.Get();
            inventory && !inventory->m_fightChar)
            inventory->m_fightChar = Ref<FightCharacter>(*fighter);
        if (InventoryEquipper* equipper = screens->inventoryEquipper.Get();
            equipper && !equipper->fighterCharacter)
            equipper->BindFighter(*fighter);
        SetEnabled(false);
    }
};

}  // namespace

void ItemsMenuScene::Build() {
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

    auto registry = GameObject::Create("InventoryScreens");
    auto screens = registry->AddComponent<InventoryScreens>();
    auto equipper = registry->AddComponent<InventoryEquipper>();
    screens->inventoryEquipper = equipper;

    // The inventory: its own canvas over the menu, inactive until opened.
    auto inventoryCanvas = UIFactory::CreateCanvas("Inventory", 20);
    auto inventoryObject = Ref<GameObject>(inventoryCanvas->GetGameObject());
    inventoryObject->SetActive(false);
    UIFactory::CreateStretched("Background", inventoryObject)
        ->AddComponent<Image>()
        ->SetColor({0.1f, 0.1f, 0.12f, 0.9f});
    auto inventory = inventoryObject->AddComponent<InventoryUI>();
    screens->inventoryUI = inventory;
    Ref<InventoryUI> inventoryRef = inventory;

    auto tabs = UIFactory::CreateRect("Tabs", inventoryObject, {1200, 90});
    RectTransform::Require(*tabs)->SetAnchoredPosition({0, 460});
    const struct {
        const char* name;
        EInventoryTab tab;
    } tabButtons[] = {{"ArmorTab", EInventoryTab::ARMOR},
                      {"WeaponsTab", EInventoryTab::WEAPONS},
                      {"EquippedTab", EInventoryTab::EQUIPPED},
                      {"ConsumablesTab", EInventoryTab::CONSUMABLES}};
    float x = -450;
    for (const auto& entry : tabButtons) {
        auto button = PlacedButton(entry.name, tabs, entry.name, {x, 0});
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
    const glm::vec2 emptyAt[] = {{-300, 220}, {-300, 0},  {300, 0},
                                 {300, -220}, {300, 220}, {-300, -220}};
    const char* emptyNames[] = {"EmptyHelm",      "EmptyTorso", "EmptyLeftHand",
                                "EmptyRightHand", "EmptyHands", "EmptyLegs"};
    Ref<InventoryEquippedUI> panelRef = panel;
    for (size_t i = 0; i < panel->_emptySlotsButtons.size(); ++i) {
        auto button = PlacedButton(emptyNames[i], panelObject, "+", emptyAt[i], {120, 120});
        button->onClick.AddPersistentListener(*panel, [panelRef, i] {
            if (i == InventoryEquippedUI::LEFT_HAND || i == InventoryEquippedUI::RIGHT_HAND)
                panelRef->GoToWeaponsTab();
            else
                panelRef->GoToArmor();
        });
        button->GetGameObject().SetActive(false);
        panel->_emptySlotsButtons[i] = Ref<GameObject>(button->GetGameObject());
    }

    auto back = PlacedButton("BackButton", inventoryObject, Localized("#OK"), {0, -470});
    back->onClick.AddPersistentListener(
        *inventory, [inventoryRef] { inventoryRef->GetGameObject().SetActive(false); });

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
    open->onClick.AddPersistentListener(*inventory, [inventoryRef] {
        inventoryRef->GetGameObject().SetActive(true);
        inventoryRef->Initialize();
    });

    // One of each pop-up per scene (another screen may have made it already).
    if (!ICurrencyObtained::GetInstance())
        Prefabs::Instantiate(ItemTemplates::K_CURRENCY_OBTAINED, &canvas->GetTransform());
    if (!IItemObtained::GetInstance())
        Prefabs::Instantiate(ItemTemplates::K_ITEM_OBTAINED, &canvas->GetTransform());
    registry->AddComponent<MenuFighterBinder>();
    ChestScreens::Build(nullptr);
}

}  // namespace Korvane
