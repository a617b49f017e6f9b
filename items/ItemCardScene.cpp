/*
 * Builds three pieces of interface in code: the item card with its five tabbed pages, the fusion
 * screen, and the multi-melt bar with its summary window. The helpers create and place one element
 * each, and the builders store the results in the fields of the components that run them. Clicks
 * are wired to those components through captured Refs. Control then passes to the components; here
 * they are only assembled, with card, fusion view, melt bar and summary left hidden. An element
 * must exist before it is assigned or used as a parent, which sets the order of the steps.
 */
#include "items/ItemCardScene.h"

#include <string>

#include "foundation/localization/LocalizationManager.h"
#include "foundation/localization/Localized.h"
#include "foundation/ui/ButtonDisabler.h"
#include "foundation/ui/PopUpUI.h"
#include "foundation/ui/ProgressBar.h"
#include "foundation/ui/ScreenTypeInfo.h"
#include "foundation/ui/TabButton.h"
#include "foundation/ui/TabsSystem.h"
#include "items/FusionScreen.h"
#include "items/InventoryEquipper.h"
#include "items/InventoryItemButton.h"
#include "items/InventoryUI.h"
#include "items/ItemIndexCard.h"
#include "items/ItemIndexCardClone.h"
#include "items/ItemIndexCardFuse.h"
#include "items/ItemIndexCardImprove.h"
#include "items/ItemIndexCardInfo.h"
#include "items/ItemIndexCardMelt.h"
#include "items/ItemSetPart.h"
#include "items/ItemTemplates.h"
#include "items/MultiMeltUI.h"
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

// Makes a 240 by 70 button whose click runs on behalf of owner, the component that handles it. The
// label goes in as a localization key and is translated once, when the button is built.
Ref<Button> Action(const char* name, const Ref<GameObject>& parent, std::string_view label,
                   glm::vec2 at, std::function<void()> click, const Component& owner) {
    auto button =
        UIFactory::CreateButton(name, parent, "GUIUtils/ButtonBlue", Localized(label), {240, 70});
    button->GetComponent<RectTransform>()->SetAnchoredPosition(at);
    button->onClick.AddPersistentListener(owner, std::move(click));
    return button;
}

// Starts with no text; the component that receives the label writes it. The position is relative
// to the parent, as in the helpers below.
Ref<Text> Label(const char* name, const Ref<GameObject>& parent, glm::vec2 at) {
    auto text = UIFactory::CreateText(name, parent, "", 28, {420, 44});
    text->GetRectTransform()->SetAnchoredPosition(at);
    return text;
}

// An empty, visible 400 by 60 area, used as a group for other elements or as something to switch
// on and off. Left without a position, it sits at its parent's anchor point.
Ref<GameObject> Object(const char* name, const Ref<GameObject>& parent, glm::vec2 at = {0, 0}) {
    auto object = UIFactory::CreateRect(name, parent, {400, 60});
    RectTransform::Require(*object)->SetAnchoredPosition(at);
    return object;
}

// Made from the same template as the inventory's grid tiles, so the template must be available:
// the object is used straight away. The tile starts hidden, unlike the other elements here.
Ref<InventoryItemButton> Tile(const char* name, const Ref<GameObject>& parent, glm::vec2 at) {
    auto object = Prefabs::Instantiate(ItemTemplates::K_ITEM_TILE, &parent->GetTransform());
    object->SetName(name);
    RectTransform::Require(*object)->SetAnchoredPosition(at);
    object->SetActive(false);
    return object->GetComponent<InventoryItemButton>();
}

Ref<ProgressBar> Bar(const char* name, const Ref<GameObject>& parent, glm::vec2 at) {
    auto object = UIFactory::CreateRect(name, parent, {300, 20});
    RectTransform::Require(*object)->SetAnchoredPosition(at);
    return object->AddComponent<ProgressBar>();
}

// Lays out one column of the improve page under area. Values stand at x = -60 with their gains
// beside them at x = 160, in rows 45 apart from y = 70 down to the price at -65. The names repeat
// between the two sections and are told apart by their parent.
ItemIndexCardImprove::ImproveSection Section(const Ref<GameObject>& area) {
    ItemIndexCardImprove::ImproveSection section;
    section.level = Label("Level", area, {0, 120});
    section.attackValue = Label("Attack", area, {-60, 70});
    section.attackImprove = Label("AttackGain", area, {160, 70});
    section.defenseValue = Label("Defense", area, {-60, 25});
    section.defenseImprove = Label("DefenseGain", area, {160, 25});
    section.criticalChanceValue = Label("CriticalChance", area, {-60, -20});
    section.criticalChanceImprove = Label("CriticalChanceGain", area, {160, -20});
    section.price = Label("Price", area, {0, -65});
    return section;
}

// Makes a page inside the card's box and ties it to the card, without which CardItem would find no
// item. Page must have an itemIndexCard field. The object is switched off before the component is
// added, so the page stays hidden until its Show is called.
template <class Page>
Ref<Page> MakePage(const char* name, const Ref<GameObject>& box, ItemIndexCard& card) {
    auto object = UIFactory::CreateRect(name, box, {1000, 560});
    RectTransform::Require(*object)->SetAnchoredPosition({0, -60});
    object->SetActive(false);
    auto page = object->AddComponent<Page>();
    page->itemIndexCard = Ref<ItemIndexCard>(card);
    return page;
}

}  // namespace

// Assembles the whole card and returns it hidden. The equipper is optional; without one the card's
// inventoryEquipper stays unset.
Ref<ItemIndexCard> ItemCardScene::BuildCard(InventoryEquipper* equipper) {
    auto canvas = UIFactory::CreateCanvas("ItemIndexCard", 40);
    Ref<GameObject> root(canvas->GetGameObject());
    // Hidden before its parts are added, so nothing appears or starts while the card is half
    // built.
    root->SetActive(false);
    UIFactory::CreateStretched("Background", root)
        ->AddComponent<Image>()
        ->SetColor({0, 0, 0, 0.6f});
    auto card = root->AddComponent<ItemIndexCard>();
    auto info = root->AddComponent<ScreenTypeInfo>();
    info->screenType = EScreenType::POP_UP;
    card->screenInfo = info;
    if (equipper)
        card->inventoryEquipper = Ref<InventoryEquipper>(*equipper);
    Ref<GameObject> box(
        UIFactory::CreateImage("Box", root, "GUIUtils/Panel", {1100, 900})->GetGameObject());
    // The dark background is a sibling of the box, so moving or scaling containerTransform leaves
    // the background covering the screen.
    card->containerTransform = Ref<Transform>(box->GetTransform());
    card->title = UIFactory::CreateText("Title", box, "", 44, {900, 70});
    card->title->GetRectTransform()->SetAnchoredPosition({0, 400});
    // The click handlers keep a Ref copied by value, since they run long after this method's
    // locals are gone.
    Ref<ItemIndexCard> cardRef = card;
    Action(
        "CloseButton", box, "#OK", {420, -400}, [cardRef] { cardRef->Hide(); }, *card);

    // The tab bar is created first but filled last, because its sections are the pages made in
    // between.
    auto tabsObject = UIFactory::CreateRect("Tabs", box, {1000, 80});
    RectTransform::Require(*tabsObject)->SetAnchoredPosition({0, 300});
    auto tabs = tabsObject->AddComponent<TabsSystem>();
    card->tabsSystem = tabs;

    // The info page has the tile on its left, the figures in a column at x = 200, and messages and
    // buttons below.
    auto infoPage = MakePage<ItemIndexCardInfo>("Info", box, *card);
    Ref<GameObject> infoObject(infoPage->GetGameObject());
    infoPage->inventoryItemMainInfo = Tile("Tile", infoObject, {-300, 120});
    infoPage->rarityText = Label("Rarity", infoObject, {200, 200});
    infoPage->levelBar = Bar("LevelBar", infoObject, {200, 150});
    infoPage->attackText = Label("Attack", infoObject, {200, 100});
    infoPage->defenseText = Label("Defense", infoObject, {200, 55});
    infoPage->criticalChangeText = Label("CriticalChance", infoObject, {200, 10});
    // Both messages occupy the same place, so the page must not show them together.
    infoPage->cantEquipText = Label("CantEquip", infoObject, {0, -120});
    infoPage->cantCollectText = Label("CantCollect", infoObject, {0, -120});
    infoPage->bottomInfo = Object("Bottom", infoObject, {0, -200});
    // The set group, hidden as the scene leaves it.
    infoPage->setGroup = Object("Set", infoObject, {0, -40});
    // Pairs each part's name and position with the field that receives it. The member pointers let
    // one loop build all four; the x values are 220 apart and centred on 0, from -330 to 330.
    const struct {
        const char* name;
        Ref<ItemSetPart> ItemIndexCardInfo::*part;
        float x;
    } parts[] = {{"Helmet", &ItemIndexCardInfo::helmetSetPart, -330},
                 {"Torso", &ItemIndexCardInfo::torsoSetPart, -110},
                 {"Legs", &ItemIndexCardInfo::legsSetPart, 110},
                 {"Hands", &ItemIndexCardInfo::handsSetPart, 330}};
    for (const auto& entry : parts) {
        auto image = UIFactory::CreateImage(entry.name, infoPage->setGroup, "", {100, 100});
        image->GetRectTransform()->SetAnchoredPosition({entry.x, 0});
        auto part = image->GetGameObject().AddComponent<ItemSetPart>();
        // The part gets both its image and the material for a piece the player does not own, so it
        // can change its look by itself.
        part->image = image;
        part->materialIfNotInInventory = ItemSetPart::K_NOT_OWNED_MATERIAL;
        part->frame = Object("Frame", Ref<GameObject>(image->GetGameObject()));
        // Starts hidden, as nothing is known to be worn at this point.
        part->frame->SetActive(false);
        (*infoPage).*(entry.part) = part;
    }
    // The count of worn parts stands above the row of images at y = 70, and the set's three values
    // stand below it at y = -70.
    infoPage->setPartsEquippedText = Label("Equipped", infoPage->setGroup, {0, 70});
    infoPage->setAttackText = Label("Attack", infoPage->setGroup, {-300, -70});
    infoPage->setDefenseText = Label("Defense", infoPage->setGroup, {0, -70});
    infoPage->setCriticalChanceText = Label("CriticalChance", infoPage->setGroup, {300, -70});
    infoPage->setGroup->SetActive(false);
    Ref<ItemIndexCardInfo> infoRef = infoPage;
    // The equip, unequip and collect buttons all lie at the same spot, over the bottom info. The
    // page has to leave at most one of them showing.
    auto equip = Action(
        "EquipButton", infoObject, "#EQUIP", {0, -200},
        [infoRef] { infoRef->OnEquipButtonPressed(); }, *infoPage);
    // The disabler sits on the button's own object and is handed to the page, which can then
    // switch the button without holding the button itself.
    infoPage->equipButtonDisabler = equip->GetGameObject().AddComponent<ButtonDisabler>();
    auto unequip = Action(
        "UnequipButton", infoObject, "#UNEQUIP", {0, -200},
        [infoRef] { infoRef->OnUnequipButtonPressed(); }, *infoPage);
    infoPage->unequipButtonDisabler = unequip->GetGameObject().AddComponent<ButtonDisabler>();
    auto collect = Action(
        "CollectButton", infoObject, "#COLLECT", {0, -200},
        [infoRef] { infoRef->OnCollectButtonPressed(); }, *infoPage);
    infoPage->collectButtonDisabler = collect->GetGameObject().AddComponent<ButtonDisabler>();
    // These are events of the page, not clicks: whoever invokes them makes the page replace the
    // item in that hand. The page listens to itself.
    infoPage->replaceLeftHandButtonEvent.AddPersistentListener(
        *infoPage, [infoRef] { infoRef->ReplaceLeftHandItem(); });
    infoPage->replaceRightHandButtonEvent.AddPersistentListener(
        *infoPage, [infoRef] { infoRef->ReplaceRightHandItem(); });

    // The improve page offers two ways up, side by side: one level on the left, straight to the
    // maximum on the right.
    auto improve = MakePage<ItemIndexCardImprove>("Improve", box, *card);
    Ref<GameObject> improveObject(improve->GetGameObject());
    improve->levelValueText = Label("Level", improveObject, {0, 220});
    improve->levelBar = Bar("LevelBar", improveObject, {0, 180});
    // The loading sign and the fully-upgraded notice both lie in the centre, across the space
    // between the two sections.
    improve->loading = Object("Loading", improveObject);
    improve->fullyUpgraded = Object("FullyUpgraded", improveObject);
    improve->nextLevelSectionGO = Object("NextLevel", improveObject, {-250, 0});
    improve->maxLevelSectionGO = Object("MaxLevel", improveObject, {250, 0});
    // Section hangs its labels under the area passed in, so both areas have to exist by now.
    improve->nextLevelSection = Section(improve->nextLevelSectionGO);
    improve->maxLevelSection = Section(improve->maxLevelSectionGO);
    Ref<ItemIndexCardImprove> improveRef = improve;
    // The two buttons share a name and differ by parent and handler. Being children of their
    // section, they disappear with it.
    Action(
        "ImproveButton", improve->nextLevelSectionGO, "#improve", {0, -130},
        [improveRef] { improveRef->ImproveToNextLevel(); }, *improve);
    Action(
        "ImproveButton", improve->maxLevelSectionGO, "#improve", {0, -130},
        [improveRef] { improveRef->ImproveToMaxLevel(); }, *improve);

    // The fuse page is divided into three views, each run by a component of its own.
    auto fuse = MakePage<ItemIndexCardFuse>("Fuse", box, *card);
    Ref<GameObject> fuseObject(fuse->GetGameObject());
    fuse->loading = Object("Loading", fuseObject);
    fuse->notReady = Object("NotReady", fuseObject);
    fuse->ready = Object("Ready", fuseObject);
    fuse->maxFusionLevelAchieved = Object("MaxFusion", fuseObject);
    // All three start hidden, leaving the choice of view to the page. The loop copies Refs, not
    // objects, so the real views are switched off.
    for (const auto& view : {fuse->notReady, fuse->ready, fuse->maxFusionLevelAchieved})
        view->SetActive(false);
    auto notReady = fuse->notReady->AddComponent<ItemIndexCardFuseNotReady>();
    // Gives the view a way back to its page, and through that to the card.
    notReady->itemIndexCardFuse = fuse;
    notReady->thisItemInfo = Tile("ThisItem", fuse->notReady, {-250, 100});
    notReady->otherItemInfo = Tile("OtherItem", fuse->notReady, {250, 100});
    notReady->thisItemBar = Bar("ThisBar", fuse->notReady, {-250, -40});
    notReady->otherItemBar = Bar("OtherBar", fuse->notReady, {250, -40});
    // Lies exactly where the other item's tile is, so the two are alternatives: a tile when there
    // is a second item, the frame when there is none.
    notReady->otherEmptyFrame = Object("OtherEmpty", fuse->notReady, {250, 100});
    // Each of these notices shares its place with the improve button of the same side below, so
    // only one of the two should show: an item either can still be improved or is finished.
    notReady->thisFullyUpgraded = Object("ThisFullyUpgraded", fuse->notReady, {-250, -100});
    notReady->otherFullyUpgraded = Object("OtherFullyUpgraded", fuse->notReady, {250, -100});
    Ref<ItemIndexCardFuseNotReady> notReadyRef = notReady;
    // The field takes the button's object rather than the button, so the view can hide the whole
    // element.
    notReady->thisImproveButton =
        Ref<GameObject>(Action(
                            "ThisImproveButton", fuse->notReady, "#improve", {-250, -100},
                            [notReadyRef] { notReadyRef->GoToImproveThisObject(); }, *notReady)
                            ->GetGameObject());
    notReady->otherImproveButton =
        Ref<GameObject>(Action(
                            "OtherImproveButton", fuse->notReady, "#improve", {250, -100},
                            [notReadyRef] { notReadyRef->GoToImproveOtherObject(); }, *notReady)
                            ->GetGameObject());
    // The ready view reads from left to right: the two items used at x = -350 and -100, then the
    // result at 250. Below, the result's first-level figures stand on the left and its
    // maximum-level figures on the right, in rows 40 apart.
    auto ready = fuse->ready->AddComponent<ItemIndexCardFuseReady>();
    ready->itemIndexCardFuse = fuse;
    ready->thisItemInfo = Tile("ThisItem", fuse->ready, {-350, 150});
    ready->otherItemInfo = Tile("OtherItem", fuse->ready, {-100, 150});
    ready->resultItemInfo = Tile("ResultItem", fuse->ready, {250, 150});
    ready->firstLevelText = Label("FirstLevel", fuse->ready, {-200, 0});
    ready->firstLevelAttack = Label("FirstAttack", fuse->ready, {-200, -40});
    ready->firstLevelDefense = Label("FirstDefense", fuse->ready, {-200, -80});
    ready->firstLevelCriticalChance = Label("FirstCriticalChance", fuse->ready, {-200, -120});
    ready->maxLevelText = Label("MaxLevel", fuse->ready, {200, 0});
    ready->maxLevelAttack = Label("MaxAttack", fuse->ready, {200, -40});
    ready->maxLevelDefense = Label("MaxDefense", fuse->ready, {200, -80});
    ready->maxLevelCriticalChance = Label("MaxCriticalChance", fuse->ready, {200, -120});
    ready->price = Label("Price", fuse->ready, {0, -170});
    Ref<ItemIndexCardFuseReady> readyRef = ready;
    // The click belongs to the view's component, not to the page, since the view carries out the
    // fusion.
    Action(
        "FuseButton", fuse->ready, "#fuse", {0, -230}, [readyRef] { readyRef->Fuse(); }, *ready);
    // This view has one tile and no button, as there is nothing left to do for such an item.
    auto maxFusion =
        fuse->maxFusionLevelAchieved->AddComponent<ItemIndexCardFuseMaxFusionLevelAchieved>();
    maxFusion->itemIndexCardFuse = fuse;
    maxFusion->thisItemInfo = Tile("ThisItem", fuse->maxFusionLevelAchieved, {0, 100});

    // The melt page puts its info group and the value text at the same position, so the text is
    // drawn over the group. It is a sibling of the group and has to be switched separately.
    auto melt = MakePage<ItemIndexCardMelt>("Melt", box, *card);
    Ref<GameObject> meltObject(melt->GetGameObject());
    melt->loading = Object("Loading", meltObject);
    melt->infoGO = Object("Info", meltObject, {0, 100});
    melt->valueText = Label("Value", meltObject, {0, 100});
    Ref<ItemIndexCardMelt> meltRef = melt;
    Action(
        "MeltButton", meltObject, "#melt", {0, -150}, [meltRef] { meltRef->Melt(); }, *melt);

    auto clone = MakePage<ItemIndexCardClone>("Clone", box, *card);
    Ref<GameObject> cloneObject(clone->GetGameObject());
    clone->loading = Object("Loading", cloneObject);
    clone->infoGO = Object("Info", cloneObject, {0, 100});
    // The label is kept as an object, because the page needs to show or hide it rather than change
    // its text.
    clone->noCloneToolText =
        Ref<GameObject>(Label("NoCloneTool", cloneObject, {0, 0})->GetGameObject());
    Ref<ItemIndexCardClone> cloneRef = clone;
    // Kept as an object too, so the page can take the button away where cloning is not possible.
    clone->cloneButton = Ref<GameObject>(Action(
                                             "CloneButton", cloneObject, "#clone", {0, -150},
                                             [cloneRef] { cloneRef->Clone(); }, *clone)
                                             ->GetGameObject());

    // The order here fixes the tab numbers, 0 for info up to 4 for clone. Code that selects a tab
    // by number depends on it, so a new page is best added at the end.
    const struct {
        const char* name;
        const char* label;
        Ref<TabSection> page;
    } pages[] = {{"InfoTab", "#info", infoPage},
                 {"ImproveTab", "#improve", improve},
                 {"FuseTab", "#fuse", fuse},
                 {"MeltTab", "#melt", melt},
                 {"CloneTab", "#clone", clone}};
    // Positions run from -400 to 400 in steps of 200. With buttons 190 wide that leaves gaps of
    // 10, and the row takes 990 of the bar's 1000; a sixth tab would not fit.
    float x = -400;
    int index = 0;
    Ref<TabsSystem> tabsRef = tabs;
    for (const auto& entry : pages) {
        auto button = UIFactory::CreateButton(entry.name, tabsObject, "GUIUtils/ButtonBlue",
                                              Localized(entry.label), {190, 70});
        button->GetComponent<RectTransform>()->SetAnchoredPosition({x, 0});
        auto tab = button->GetGameObject().AddComponent<TabButton>();
        tab->ownButton = button;
        // The image swapped between orange and blue is the button's own background on the same
        // object.
        tab->imageToChange = button->GetGameObject().GetComponent<Image>();
        tab->selectedSprite = "GUIUtils/ButtonOrange";
        tab->unselectedSprite = "GUIUtils/ButtonBlue";
        // The index is captured by value. Captured by reference, it would be read after the loop
        // and no longer name this button's tab.
        button->onClick.AddPersistentListener(
            *tabs, [tabsRef, index] { tabsRef->SetButtonAsSelected(index); });
        // Both lists are filled in the same pass, so the button and the section at one index
        // belong together.
        tabs->tabButtons.push_back(tab);
        tabs->sections.push_back(entry.page);
        x += 200;
        ++index;
    }
    return card;
}

// Unlike the card, the root with its FusionScreen stays switched on and only the container is
// hidden. The screen can therefore go on working while nothing is displayed.
void ItemCardScene::BuildFusionScreen() {
    auto canvas = UIFactory::CreateCanvas("FusionScreen", 45);
    Ref<GameObject> root(canvas->GetGameObject());
    auto screen = root->AddComponent<FusionScreen>();
    auto container = UIFactory::CreateStretched("Container", root);
    container->AddComponent<Image>()->SetColor({0, 0, 0, 0.8f});
    screen->container = container;
    // The screen type and the back helper sit on the container, so they are switched on and off
    // together with what the player sees.
    auto info = container->AddComponent<ScreenTypeInfo>();
    info->screenType = EScreenType::POP_UP;
    auto back = container->AddComponent<FusionScreenBackHelper>();
    back->screenInfo = info;
    screen->fusionScreenBackHelper = back;
    // The two fused items and the result stand in one row, in the same order as on the fuse page.
    screen->itemA = Tile("ItemA", container, {-400, 100});
    screen->itemB = Tile("ItemB", container, {-100, 100});
    screen->itemResult = Tile("Result", container, {300, 100});
    Ref<FusionScreen> screenRef = screen;
    Action(
        "OkButton", container, "#OK", {0, -300}, [screenRef] { screenRef->OnButtonPressed(); },
        *screen);
    // Hidden last here, once everything is in place; the tiles inside are switched off separately
    // and need switching on by themselves.
    container->SetActive(false);
}

// Puts the melt bar under the inventory, so it is shown and hidden with it, while the summary gets
// a canvas of its own and has to be closed separately. One MultiMeltUI on the bar drives both.
void ItemCardScene::BuildMultiMelt(InventoryUI& inventory) {
    Ref<GameObject> root =
        UIFactory::CreateRect("MultiMelt", Ref<GameObject>(inventory.GetGameObject()), {1200, 200});
    RectTransform::Require(*root)->SetAnchoredPosition({0, -380});
    auto tool = root->AddComponent<MultiMeltUI>();
    // The holder is switched off, so summary tiles parked under it are not drawn.
    tool->summaryItemsPoolHolder =
        Ref<Transform>(UIFactory::CreateRect("Pool", root)->GetTransform());
    tool->summaryItemsPoolHolder->GetGameObject().SetActive(false);
    tool->meltInfoText = Ref<GameObject>(
        UIFactory::CreateText("Hint", root, Localized("#multi_melt_hint"), 26, {900, 40})
            ->GetGameObject());
    // The inventory and the tool share this one hint object, so either of them switching it is
    // seen by the other.
    inventory.m_multiMeltInfoText = tool->meltInfoText;
    tool->meltBottomOptionsGO = UIFactory::CreateRect("BottomBar", root, {1000, 90});
    Ref<MultiMeltUI> toolRef = tool;
    // The bar's button opens the summary; the melting itself is started from the window built
    // below.
    tool->showSummaryButton = Action(
        "SummaryButton", tool->meltBottomOptionsGO, "", {0, 0},
        [toolRef] { toolRef->ShowMultiMeltSummary(); }, *tool);
    // The caption is the button's child text, kept so that the tool can rewrite it later.
    tool->showSummaryButtonText =
        tool->showSummaryButton->GetGameObject().GetComponentInChildren<Text>(true);
    tool->meltBottomOptionsGO->SetActive(false);

    auto summaryCanvas = UIFactory::CreateCanvas("MultiMeltSummary", 42);
    Ref<GameObject> summaryRoot(summaryCanvas->GetGameObject());
    // Built hidden: the pop-up announces itself as a screen whenever it is enabled.
    summaryRoot->SetActive(false);
    // The type must reach the pop-up before it is first enabled, since that is when it announces
    // itself.
    auto info = summaryRoot->AddComponent<ScreenTypeInfo>();
    info->screenType = EScreenType::POP_UP;
    auto popUp = summaryRoot->AddComponent<PopUpUI>();
    popUp->screenInfo = info;
    tool->summaryGO = popUp;
    Ref<GameObject> window(
        UIFactory::CreateImage("Window", summaryRoot, "GUIUtils/Panel", {1000, 700})
            ->GetGameObject());
    tool->summaryNumberItemsText = Label("Count", window, {0, 280});
    // Left empty here; the tool fills it with tiles for the chosen items.
    tool->summaryGrid =
        Ref<Transform>(UIFactory::CreateRect("Grid", window, {900, 300})->GetTransform());
    tool->summaryMeltInfoGO = Object("Yield", window, {0, -150});
    tool->summaryMeltQuantityText = Label("Amount", tool->summaryMeltInfoGO, {0, 0});
    // Takes the same place as the yield, so one can stand in for the other while an answer is
    // awaited.
    tool->loading = Object("Loading", window, {0, -150});
    // Although the button lies on the summary's canvas, its click belongs to the tool on the
    // inventory's bar, which holds the selection.
    Action(
        "MeltButton", window, "#melt", {0, -280}, [toolRef] { toolRef->OnMultiMeltButtonPress(); },
        *tool);
}

}  // namespace Korvane
