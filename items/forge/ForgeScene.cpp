/*
 * Builds the forge page object by object and wires it to ForgeManager, which gets the widgets
 * through its fields and holds the logic. Build makes the canvas switched off, fills those fields,
 * then links the manager to the main menu and the shop's shortcut. The small helpers make one
 * widget or row and hand back the component to be stored, while the template builders dress a root
 * they are given. Listeners that touch a built object keep a Ref and test it on the tap, so a
 * destroyed target is skipped. Closing a canvas switches it off and keeps its objects for the next
 * opening.
 */
#include "items/forge/ForgeScene.h"

#include <string>

#include "combat/IMainMenuPresence.h"
#include "foundation/localization/LocalizationManager.h"
#include "foundation/localization/Localized.h"
#include "foundation/localization/LocalizedUIText.h"
#include "foundation/ui/CurrencyAmount.h"
#include "foundation/ui/ProgressBar.h"
#include "foundation/ui/SceneReferences.h"
#include "foundation/ui/ScreenTypeInfo.h"
#include "foundation/ui/YesNoBoxUI.h"
#include "items/ClassIconAndText.h"
#include "items/InventoryEnums.h"
#include "items/InventoryItemButton.h"
#include "items/InventoryScreens.h"
#include "items/ItemTemplates.h"
#include "items/forge/ForgeCritChance.h"
#include "items/forge/ForgeEffect.h"
#include "items/forge/ForgeItemButton.h"
#include "items/forge/ForgeManager.h"
#include "items/forge/ForgeMinigameUI.h"
#include "items/forge/ForgeRarity.h"
#include "menu/MainMenuUI.h"
#include "menu/shop/ShopScreen.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/core/GameObject.h"
#include "platform/fx/ParticleSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/Prefabs.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UIFactory.h"

namespace Korvane {
namespace {

using namespace Platform;

// Over the shop it is opened from, under the gems pop-up and the dialogs.
constexpr int kForgeOrder = 35;
// Has to stay above kForgeOrder so that the hammering canvas draws over the forge page.
constexpr int kMinigameOrder = 40;
// How many currency sprites are listed. Numbering starts at 0, so the last name ends in 24.
constexpr int kCurrencyCount = 25;

// The offset is applied to the RectTransform, so it counts from the object's anchor in its parent
// and not from a corner of the screen.
void Place(const Ref<GameObject>& object, glm::vec2 at) {
    RectTransform::Require(*object)->SetAnchoredPosition(at);
}

// Ray casting is off so that a label lying over a button or a row toggle lets the tap through to
// it.
Ref<Text> Label(const char* name, const Ref<GameObject>& parent, int fontSize, glm::vec2 size,
                glm::vec2 at, const std::string& text = "") {
    auto label = UIFactory::CreateText(name, parent, text, fontSize, size);
    label->SetRaycastTarget(false);
    label->GetRectTransform()->SetAnchoredPosition(at);
    return label;
}

// Takes no taps, like Label: the checkmark of a look covers the whole button and would otherwise
// swallow its clicks.
Ref<Image> Picture(const char* name, const Ref<GameObject>& parent, const std::string& sprite,
                   glm::vec2 size, glm::vec2 at = {0, 0}) {
    auto image = UIFactory::CreateImage(name, parent, sprite, size);
    image->SetRaycastTarget(false);
    image->GetRectTransform()->SetAnchoredPosition(at);
    return image;
}

// Ray casting is left as the factory sets it, since this widget has to receive the tap. The
// listener is added by the caller.
Ref<Button> PlacedButton(const char* name, const Ref<GameObject>& parent, const std::string& label,
                         glm::vec2 at, glm::vec2 size = {260, 80},
                         const char* sprite = "GUIUtils/ButtonBlue") {
    auto button = UIFactory::CreateButton(name, parent, sprite, label, size);
    button->GetComponent<RectTransform>()->SetAnchoredPosition(at);
    return button;
}

// The place in the list and the number in the name agree: entry 3 is the prefix followed by 3.
// Keep it so, because the list is picked from by index.
std::vector<std::string> CurrencyIcons() {
    std::vector<std::string> sprites;
    for (int i = 0; i < kCurrencyCount; ++i)
        sprites.push_back(ItemTemplates::K_CURRENCY_ICON_PREFIX + std::to_string(i));
    return sprites;
}

// The icon is 36 wide and centred at -60, so it ends at -42; the amount is 110 wide and centred at
// 20, so it starts at -35. A wider icon soon runs into the number.
Ref<CurrencyAmount> Price(const char* name, const Ref<GameObject>& parent, glm::vec2 at) {
    auto line = UIFactory::CreateRect(name, parent, {160, 40});
    Place(line, at);
    auto amount = line->AddComponent<CurrencyAmount>();
    amount->currencyImage = Picture("Icon", line, "", {36, 36}, {-60, 0});
    amount->amountText = Label("Amount", line, 24, {110, 36}, {20, 0});
    amount->currencySprites = CurrencyIcons();
    return amount;
}

// Puts the three class icons and the class name on one holder, so that moving the holder moves the
// badge as a whole.
Ref<ClassIconAndText> Badge(const Ref<GameObject>& parent, glm::vec2 at) {
    auto holder = UIFactory::CreateRect("ClassBadge", parent, {60, 60});
    Place(holder, at);
    auto badge = holder->AddComponent<ClassIconAndText>();
    badge->knightIcon = Ref<GameObject>(
        Picture("KnightIcon", holder, "GUI/Classes/knight", {40, 40})->GetGameObject());
    badge->warriorIcon = Ref<GameObject>(
        Picture("WarriorIcon", holder, "GUI/Classes/warrior", {40, 40})->GetGameObject());
    badge->assassinIcon = Ref<GameObject>(
        Picture("AssassinIcon", holder, "GUI/Classes/assassin", {40, 40})->GetGameObject());
    // The icons share one spot, so they start switched off; with two of them on, one would cover
    // the other.
    for (const auto& icon : {badge->knightIcon, badge->warriorIcon, badge->assassinIcon})
        icon->SetActive(false);
    badge->text = Label("ClassName", holder, 18, {160, 24}, {0, -34});
    return badge;
}

// A row object that is its own toggle: a tap anywhere on it switches it.
Ref<Toggle> RowToggle(GameObject& root, glm::vec2 size, Ref<GameObject>* checkmark) {
    // The size is set here because the mark's place below is worked out from the same value.
    RectTransform::Require(root)->SetSizeDelta(size);
    Ref<GameObject> self(root);
    root.AddComponent<Image>()->SetColor({0.2f, 0.2f, 0.25f, 0.9f});
    auto toggle = root.AddComponent<Toggle>();
    // The mark sits 30 in from the right edge: x is 180 on a row 420 wide and 250 on one 560 wide.
    auto mark = Picture("Checkmark", self, "GUI/Items/selected", {40, 40}, {size.x / 2 - 30, 0});
    // Unlike the tick in DoneMark, the mark is not made the toggle's graphic. It goes back to the
    // caller switched off, for the row component to show and hide.
    mark->GetGameObject().SetActive(false);
    *checkmark = Ref<GameObject>(mark->GetGameObject());
    return toggle;
}

// Builder for K_LOOK_BUTTON. It sets no position, because the grid that holds the looks places its
// children. The side of 160 equals that grid's cell size, so change the two together.
void BuildLookButton(GameObject& root) {
    RectTransform::Require(root)->SetSizeDelta({160, 160});
    Ref<GameObject> self(root);
    auto button = root.AddComponent<ForgeItemButton>();
    root.AddComponent<Image>()->SetColor({0.25f, 0.25f, 0.3f, 1.0f});
    auto click = root.AddComponent<Button>();
    button->_button = click;
    button->_itemImage = Picture("Icon", self, "", {130, 130});
    button->_classIconAndText = Badge(self, {-50, -50});
    auto mark = Picture("Checkmark", self, "GUI/Items/selected", {160, 160});
    mark->GetGameObject().SetActive(false);
    button->_checkmarkImagesGO = Ref<GameObject>(mark->GetGameObject());
}

// Builder for K_CRIT_CHANCE_ROW. RowToggle writes the checkmark straight into the row's field, so
// the row component has to be added before that call. No toggle group is set here, since that
// depends on the list the row is put into.
void BuildCritChanceRow(GameObject& root) {
    auto row = root.AddComponent<ForgeCritChance>();
    row->toggle = RowToggle(root, {420, 70}, &row->checkmarkImagesGO);
    Ref<GameObject> self(root);
    row->textMain = Label("Value", self, 30, {120, 50}, {-140, 0});
    row->textStat = Label("Stat", self, 22, {120, 40}, {-30, 0});
    row->currencyAmount = Price("Price", self, {100, 0});
}

// Builder for K_EFFECT_ROW, made in the same order as the critical-chance row. The mask has the
// size and place of the item picture and must keep both, or the two no longer line up.
void BuildEffectRow(GameObject& root) {
    auto row = root.AddComponent<ForgeEffect>();
    row->toggle = RowToggle(root, {420, 90}, &row->checkmarkImagesGO);
    Ref<GameObject> self(root);
    auto name = Label("Name", self, 26, {180, 50}, {-90, 0});
    // The localised component sits on the label's own object, so the name can be given as a text
    // key and not as finished text.
    row->localizedUiText = name->GetGameObject().AddComponent<Localization::LocalizedUIText>();
    row->itemImage = Picture("Item", self, "", {70, 70}, {-175, 0});
    row->itemMaskImage = Picture("Mask", self, "", {70, 70}, {-175, 0});
    row->currencyAmount = Price("Price", self, {100, 0});
}

// Not a template like the other two rows: Build makes a fixed number of these and places them
// once. The index counts from 0 and the object name from 1. The four stat labels show a dash at
// first.
Ref<ForgeRarity> RarityRow(const Ref<GameObject>& parent, int index) {
    auto object = UIFactory::CreateRect("Rarity" + std::to_string(index + 1), parent);
    auto row = object->AddComponent<ForgeRarity>();
    row->toggle = RowToggle(*object, {560, 80}, &row->checkmarkImagesGO);
    row->_tierBorder = Picture("Border", object, "GUI/Items/frame", {560, 80});
    auto tier = Label("Tier", object, 26, {150, 50}, {-200, 0});
    row->_tierLocalizedText = tier->GetGameObject().AddComponent<Localization::LocalizedUIText>();
    row->_attackUIText = Label("Attack", object, 22, {60, 36}, {-90, 14}, "-");
    row->_maxAttackUIText = Label("MaxAttack", object, 22, {60, 36}, {-30, 14}, "-");
    row->_defenseUIText = Label("Defense", object, 22, {60, 36}, {-90, -16}, "-");
    row->_maxDefenseUIText = Label("MaxDefense", object, 22, {60, 36}, {-30, -16}, "-");
    row->currencyAmount = Price("Price", object, {120, 0});
    // Steps of 90 under rows 80 high leave a gap of 10. Index 2, named Rarity3, lands at 330 - 180
    // = 150, and the sixth row at 330 - 450 = -120.
    Place(object, {0, 330.0f - 90.0f * static_cast<float>(index)});
    return row;
}

// A tick that reports a finished step. It is a Toggle for the sake of its on and off state: the
// tick is the toggle's graphic and follows its value, and taps are refused so that the player
// can't mark a step as done by hand.
Ref<Toggle> DoneMark(const char* name, const Ref<GameObject>& parent, glm::vec2 at) {
    auto object = UIFactory::CreateRect(name, parent, {40, 40});
    Place(object, at);
    auto toggle = object->AddComponent<Toggle>();
    auto tick = Picture("Tick", object, "GUI/Items/selected", {40, 40});
    toggle->SetGraphic(tick.Get());
    toggle->SetInteractable(false);
    return toggle;
}

// One filter button. The value comes from the armour enum or the weapon enum and the flag says
// which, so the two have to be read together.
struct Filter {
    const char* name;
    bool armour;
    int value;
};

void BuildFilters(ForgeManager& forge, const Ref<GameObject>& main) {
    using A = EInventoryArmorFilter;
    using W = EInventoryWeaponFilter;
    // HEAD first: the forge opens on it.
    const Filter filters[] = {
        {"HEAD", true, static_cast<int>(A::HEAD)},
        {"TORSO", true, static_cast<int>(A::TORSO)},
        {"HANDS", true, static_cast<int>(A::HANDS)},
        {"LEGS", true, static_cast<int>(A::LEGS)},
        {"DAGGERS", false, static_cast<int>(W::DAGGERS)},
        {"SHIELDS", false, static_cast<int>(W::SHIELDS)},
        {"ONE_HANDED", false, static_cast<int>(W::ONE_HANDED)},
        {"TWO_HANDED", false, static_cast<int>(W::TWO_HANDED)},
    };
    // The bar and its buttons hang under the page, so they are hidden along with it.
    auto bar = UIFactory::CreateRect("Filters", main, {1800, 80});
    Place(bar, {0, 440});
    Ref<ForgeManager> self(forge);
    // Eight buttons in steps of 230 run from -805 to -805 + 7 * 230 = 805, which centres the row.
    // Another button needs a new start value as well as a new table entry.
    float x = -805;
    for (const Filter& filter : filters) {
        // The flag is tested along with the number, because a weapon filter could have the same
        // number as HEAD and would then start out orange too.
        auto button = PlacedButton(filter.name, bar, filter.name, {x, 0}, {200, 70},
                                   filter.value == static_cast<int>(A::HEAD) && filter.armour
                                       ? "GUIUtils/ButtonOrange"
                                       : "GUIUtils/ButtonBlue");
        Ref<Image> image = button->GetGameObject().GetComponent<Image>();
        // Tells the manager which button is highlighted at the start, so that its record agrees
        // with the orange sprite chosen above.
        if (filter.armour && filter.value == static_cast<int>(A::HEAD))
            forge._lastObjectFilterImage = image;
        // Copied, because the listener outlives this function and the table on its stack.
        const Filter f = filter;
        button->onClick.AddPersistentListener(forge, [self, f, image] {
            ForgeManager* m = self.Get();
            if (!m)
                return;
            if (f.armour)
                m->SetArmorFilterValue(static_cast<EInventoryArmorFilter>(f.value));
            else
                m->SetWeaponFilterValue(static_cast<EInventoryWeaponFilter>(f.value));
            // The new filter value is stored first, so that the update works with it. The flag
            // tells UpdateItems which of the two kinds was pressed.
            m->UpdateItems(f.armour);
            if (Image* pressed = image.Get())
                m->UpdateObjectFilterPressedState(*pressed);
        });
        x += 230;
    }
    // Must name the same two sprites the buttons were built with, or a button would change its
    // look after the first press.
    forge._selectedObjectFilterSprite = "GUIUtils/ButtonOrange";
    forge._unselectedObjectFilterSprite = "GUIUtils/ButtonBlue";
}

// Lays out the preview with nothing chosen: no pictures, zero stats. The widgets go straight into
// the manager's fields, so nothing is returned.
void BuildPreview(ForgeManager& forge, const Ref<GameObject>& main) {
    auto preview = UIFactory::CreateRect("Preview", main, {520, 420});
    Place(preview, {-600, -250});
    forge._obtainedItemRarityImage =
        Picture("RarityFrame", preview, "GUI/Items/frame", {200, 200}, {-140, 80});
    // Hidden through zero alpha and not by switching the object off, so giving it a visible colour
    // is enough to show it. The two pictures below need SetActive instead.
    forge._obtainedItemRarityImage->SetColor({0, 0, 0, 0});
    forge._obtainedItemImage = Picture("Item", preview, "", {180, 180}, {-140, 80});
    forge._obtainedItemImage->GetGameObject().SetActive(false);
    forge._obtainedItemMaskImage = Picture("Mask", preview, "", {180, 180}, {-140, 80});
    forge._obtainedItemMaskImage->GetGameObject().SetActive(false);
    forge._classIconAndText = Badge(preview, {-220, 0});
    forge._nameText = Label("Name", preview, 34, {480, 50}, {0, -60});
    forge._attackStatText = Label("Attack", preview, 26, {90, 40}, {60, 150}, "0");
    forge._maxAttackStatText = Label("MaxAttack", preview, 26, {90, 40}, {170, 150}, "0");
    forge._defenseStatText = Label("Defense", preview, 26, {90, 40}, {60, 100}, "0");
    forge._maxDefenseStatText = Label("MaxDefense", preview, 26, {90, 40}, {170, 100}, "0");
    forge._critChanceStatText = Label("CritChance", preview, 26, {90, 40}, {60, 50}, "0%");
}

// Builds the hammering game on a canvas of its own, so it can be opened and closed apart from the
// forge page. The component returned belongs to the scene object, so the reference outlives the
// local Refs here but not the canvas.
ForgeMinigameUI& BuildMinigame() {
    auto canvas = UIFactory::CreateCanvas("ForgeMinigame", kMinigameOrder);
    Ref<GameObject> root(canvas->GetGameObject());
    UIFactory::CreateStretched("Background", root)
        ->AddComponent<Image>()
        ->SetColor({0.06f, 0.05f, 0.05f, 0.97f});
    auto game = UIFactory::CreateStretched("Game", root);
    auto minigame = game->AddComponent<ForgeMinigameUI>();
    Ref<ForgeMinigameUI> self = minigame;

    // The anvil and the forging animation; the art's meshes go under it.
    auto anvil = GameObject::Create("Anvil");
    anvil->GetTransform().SetParent(&game->GetTransform(), false);
    minigame->_objectToDeform = anvil;
    auto controller = Anim::AnimatorController::Load(ForgeScene::K_ANIMATOR);
    minigame->_animator = anvil->AddComponent<Anim::Animator>(controller);
    // Written by hand and not read from the controller loaded above, so a forging clip of another
    // length needs this number changed with it.
    minigame->_animationClipLength = 2.0f;

    auto main = Prefabs::Instantiate(ItemTemplates::K_ITEM_TILE, &game->GetTransform());
    main->SetName("MainTile");
    Place(main, {0, 160});
    // The group goes on the tile's root, so one alpha value covers the tile with its pictures and
    // texts.
    minigame->_mainInventoryItemButtonCanvasGroup = main->AddComponent<CanvasGroup>();

    auto tap = PlacedButton("TapButton", game, Localized("#forge_tap"), {0, -260}, {420, 120});
    // The listener holds a Ref and not a bare pointer, so a tap after the component is destroyed
    // does nothing.
    tap->onClick.AddPersistentListener(*minigame, [self] {
        if (ForgeMinigameUI* m = self.Get())
            m->OnForgeClick();
    });
    minigame->_mainButton = tap;

    auto barObject = UIFactory::CreateRect("ProgressBar", game, {800, 40});
    Place(barObject, {0, -120});
    barObject->AddComponent<Image>()->SetColor({0.2f, 0.2f, 0.2f, 1.0f});
    auto fill = UIFactory::CreateRect("Fill", barObject, {800, 40});
    fill->AddComponent<Image>()->SetColor({1.0f, 0.55f, 0.1f, 1.0f});
    auto bar = barObject->AddComponent<ProgressBar>();
    bar->fillRectTransform = Ref<RectTransform>(*RectTransform::Require(*fill));
    // The lower limit is minus the fill's width and the upper one is 0. Resizing the bar means
    // changing both rectangles and this limit.
    bar->fillLimits = {-800.0f, 0.0f};
    minigame->_progressBar = bar;
    minigame->_progressBarCanvasGroup = barObject->AddComponent<CanvasGroup>();

    // Room for four columns and two rows of tiles at a pitch of 220: 4 * 220 = 880 wide and 2 *
    // 220 = 440 high.
    auto results = UIFactory::CreateRect("Results", game, {880, 440});
    Place(results, {0, 300});
    minigame->_resultsGroup = results;
    for (int i = 0; i < 8; ++i) {
        auto tile = Prefabs::Instantiate(ItemTemplates::K_ITEM_TILE, &results->GetTransform());
        tile->SetName("Result" + std::to_string(i));
        // The remainder picks the column and the half picks the row. Tile 5 has column 1, so x is
        // -330 + 220 = -110, and it is in the lower row at y = -110.
        Place(tile, {-330.0f + 220.0f * static_cast<float>(i % 4), i < 4 ? 110.0f : -110.0f});
        // Added in the order of the loop, so the index in the list is the number in the tile's
        // name.
        minigame->_resultInventoryItemButtonsList.push_back(
            tile->GetComponent<InventoryItemButton>());
    }

    auto reveal = GameObject::Create("Reveal");
    reveal->GetTransform().SetParent(&game->GetTransform(), false);
    for (const char* name : {"Sparks", "Glow"}) {
        auto part = GameObject::Create(name);
        part->GetTransform().SetParent(&reveal->GetTransform(), false);
        part->AddComponent<ParticleSystem>();
    }
    // The list gets the parent alone; the particle systems are its children and are switched on or
    // off with it.
    minigame->_finalParticleParentGO.push_back(reveal);

    minigame->_itemNameText = Label("Name", game, 44, {900, 70}, {0, 20});
    minigame->_tutorialText =
        Label("Hint", game, 30, {900, 50}, {0, -380}, Localized("#forge_tap_hint"));
    // Closes the minigame's canvas and touches nothing else, so the forge page keeps the state it
    // was in. The button starts hidden, which leaves the hammering without this way out until it
    // is switched on.
    auto back = PlacedButton("GoBackButton", game, Localized("#OK"), {0, -460});
    back->onClick.AddPersistentListener(*minigame, [root] {
        if (GameObject* r = root.Get())
            r->SetActive(false);
    });
    back->GetGameObject().SetActive(false);
    minigame->_goBackButton = back;
    // Closed at the end of the build, so the game stays out of sight until something opens it.
    root->SetActive(false);
    return *minigame;
}

}  // namespace

// Has to run before the manager makes its first row, since the manager is given these names and
// not the builders themselves.
void ForgeScene::RegisterTemplates() {
    Prefabs::Register(K_LOOK_BUTTON, BuildLookButton);
    Prefabs::Register(K_CRIT_CHANCE_ROW, BuildCritChanceRow);
    Prefabs::Register(K_EFFECT_ROW, BuildEffectRow);
}

// Assembles the page in a fixed order: templates, closed canvas, manager, widgets, minigame, links
// to the menu. Call it once per scene, because a further call makes new canvases and adds another
// listener to the shop's button.
Ref<ForgeManager> ForgeScene::Build() {
    RegisterTemplates();
    MainMenuUI* menu = MainMenuUI::GetInstance();
    // The search takes in inactive objects, so a menu that has not woken yet is found too. If
    // there is none, the forge is still built but stays without links to the menu and the shop.
    if (!menu)
        menu = FindObjectOfType<MainMenuUI>(true).Get();

    auto canvas = UIFactory::CreateCanvas("Forge", kForgeOrder);
    Ref<GameObject> root(canvas->GetGameObject());
    // Switched off before it gets children, so that components added further down don't wake half
    // filled.
    root->SetActive(false);
    UIFactory::CreateStretched("Background", root)
        ->AddComponent<Image>()
        ->SetColor({0.1f, 0.08f, 0.07f, 0.95f});
    // Stacked over the screen it was opened from (the shop), which stays.
    auto screenInfo = root->AddComponent<ScreenTypeInfo>();
    screenInfo->screenType = EScreenType::POP_UP;

    // The page object, inactive until the canvas opens so its fields are
    // set before it wakes.
    auto page = UIFactory::CreateStretched("Main", root);
    page->SetActive(false);
    auto forge = page->AddComponent<ForgeManager>();
    Ref<ForgeManager> self = forge;
    forge->_screenInfo = screenInfo;
    // The page is the panel the manager works with; the loading text, the pool and the back button
    // hang from the canvas instead and are not hidden with it.
    forge->_panels.push_back(page);
    forge->_forgeItemButtonTemplate = K_LOOK_BUTTON;
    forge->_critChanceRowTemplate = K_CRIT_CHANCE_ROW;
    forge->_effectRowTemplate = K_EFFECT_ROW;
    if (menu)
        forge->_dropDownMenuUi = menu->m_dropDownMenuUI;
    // The running instance comes first, then a search among inactive objects as well. If both
    // fail, the field keeps its default.
    if (InventoryScreens* screens = InventoryScreens::Instance())
        forge->_inventoryUI = screens->inventoryUI;
    else if (auto found = FindObjectOfType<InventoryScreens>(true))
        forge->_inventoryUI = found->inventoryUI;

    // Hangs from the canvas beside the page, so it can show while the page is hidden.
    forge->loading = Ref<GameObject>(
        Label("Loading", root, 36, {600, 60}, {0, 0}, Localized("#updating"))->GetGameObject());
    auto info = UIFactory::CreateStretched("Info", page);
    forge->info = info;

    BuildFilters(*forge, page);
    auto looks = UIFactory::CreateRect("Looks", page, {700, 680});
    Place(looks, {-560, 50});
    // Four columns of 160 with three gaps of 12 take 676 of the 700 available. A fifth column
    // would not fit without smaller cells.
    auto grid = looks->AddComponent<GridLayoutGroup>();
    grid->cellSize = {160, 160};
    grid->spacing = {12, 12};
    grid->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    grid->constraintCount = 4;
    forge->_itemsContentRT = Ref<RectTransform>(*RectTransform::Require(*looks));
    // A parking place for list entries. It is inactive, so what is moved under it disappears, and
    // it lies outside the lists, so their layout groups don't count it.
    auto pool = UIFactory::CreateRect("Pool", root, {0, 0});
    pool->SetActive(false);
    forge->_poolRT = Ref<RectTransform>(*RectTransform::Require(*pool));

    auto rarities = UIFactory::CreateRect("Rarities", page, {560, 560});
    Place(rarities, {40, 0});
    // The rows place themselves, so this container has no layout group; adding one would override
    // their positions.
    for (int i = 0; i < K_RARITY_ROWS; ++i) forge->_forgeRarities.push_back(RarityRow(rarities, i));

    auto crit = UIFactory::CreateRect("CritChances", page, {420, 300});
    Place(crit, {650, 240});
    // Stacks the rows 8 apart. Height control is off, so a row keeps the 70 its template gives it.
    auto critLayout = crit->AddComponent<VerticalLayoutGroup>();
    critLayout->spacing = 8;
    critLayout->childForceExpandHeight = false;
    critLayout->childControlHeight = false;
    forge->_forgeCritChanceRT = Ref<RectTransform>(*RectTransform::Require(*crit));
    forge->_forgeCritChanceToggleGroup = crit->AddComponent<ToggleGroup>();
    // Allows no row to be chosen, so a tap on the chosen one clears it.
    forge->_forgeCritChanceToggleGroup->SetAllowSwitchOff(true);

    auto effects = UIFactory::CreateRect("Effects", page, {420, 400});
    Place(effects, {650, -130});
    // Same arrangement as the critical-chance list; here the rows keep their height of 90.
    auto effectLayout = effects->AddComponent<VerticalLayoutGroup>();
    effectLayout->spacing = 8;
    effectLayout->childForceExpandHeight = false;
    effectLayout->childControlHeight = false;
    forge->_forgeEffectsRT = Ref<RectTransform>(*RectTransform::Require(*effects));
    forge->_forgeEffectsToggleGroup = effects->AddComponent<ToggleGroup>();
    forge->_forgeEffectsToggleGroup->SetAllowSwitchOff(true);
    // The rarity rows choose one at a time too.
    auto rarityGroup = rarities->AddComponent<ToggleGroup>();
    rarityGroup->SetAllowSwitchOff(true);
    // These rows exist already and can join their group now. The critical-chance and effect rows
    // are made from templates later, which is why their groups are stored in the manager.
    for (const auto& row : forge->_forgeRarities) row->toggle->SetGroup(rarityGroup.Get());

    BuildPreview(*forge, page);
    auto input = UIFactory::CreateRect("NameInput", page, {520, 70});
    Place(input, {40, -330});
    input->AddComponent<Image>()->SetColor({0.9f, 0.9f, 0.9f, 1.0f});
    auto field = input->AddComponent<InputField>();
    auto typed = Label("Text", input, 30, {500, 60}, {0, 0});
    // Black, to be readable on the light field behind it.
    typed->SetColor({0, 0, 0, 1});
    field->SetTextComponent(typed.Get());
    // Passes the text on at each change, so the manager follows the typing and need not wait for
    // the field to be left.
    field->onValueChanged.AddPersistentListener(*forge, [self](const std::string& text) {
        if (ForgeManager* m = self.Get())
            m->SetName(text);
    });
    forge->_nameInputField = field;

    forge->_objectToggle = DoneMark("LookDone", page, {-920, 380});
    forge->_rarityToggle = DoneMark("RarityDone", page, {-240, 380});
    forge->_nameToggle = DoneMark("NameDone", page, {-240, -330});
    forge->_criticalToggle = DoneMark("CritDone", page, {420, 380});
    forge->_effectToggle = DoneMark("EffectDone", page, {420, 60});

    auto active = PlacedButton("ForgeButton", page, Localized("#forge"), {40, -430}, {300, 90},
                               "GUIUtils/ButtonGreen");
    active->onClick.AddPersistentListener(*forge, [self] {
        if (ForgeManager* m = self.Get())
            m->OnForgeButtonClicked();
    });
    // The working button and its grey twin share one place and size, and the twin is the one left
    // showing. Whoever switches one on has to switch the other off.
    active->GetGameObject().SetActive(false);
    forge->_forgeButtonActive = Ref<GameObject>(active->GetGameObject());
    auto greyed = PlacedButton("ForgeButtonGreyed", page, Localized("#forge"), {40, -430},
                               {300, 90}, "GUIUtils/ButtonGrey");
    greyed->SetInteractable(false);
    forge->_forgeButtonInactive = Ref<GameObject>(greyed->GetGameObject());
    forge->_finalRunesCurrencyAmount = Price("RunesTotal", page, {330, -410});
    // Both totals start hidden, so no price shows before there is something to pay for.
    forge->_finalRunesCurrencyAmount->GetGameObject().SetActive(false);
    forge->_finalGemsCurrencyAmount = Price("GemsTotal", page, {330, -460});
    forge->_finalGemsCurrencyAmount->GetGameObject().SetActive(false);

    // If the box can't be made, the manager's field stays unset and the rest of the page is still
    // built.
    if (auto box = Prefabs::Instantiate("GUIUtils/YesNoBox")) {
        box->SetName("ForgeConfirmBox");
        forge->_confirmPurchaseBoxUI = box->GetComponent<YesNoBoxUI>();
    }
    forge->_forgeMinigameUI = Ref<ForgeMinigameUI>(BuildMinigame());

    // A child of the canvas and not of the page, so the way out remains while the page is hidden.
    // It closes the forge canvas alone, which uncovers the screen below.
    auto back = PlacedButton("BackButton", root, Localized("#OK"), {-800, -470});
    back->onClick.AddPersistentListener(*forge, [root] {
        if (GameObject* r = root.Get())
            r->SetActive(false);
    });
    // Sets just the page's own flag. The canvas above it is still off, so the manager wakes when
    // that is opened, with its fields filled.
    page->SetActive(true);

    if (menu) {
        menu->m_forgeManager = forge;
        // The shop's forge shortcut (the shop shows which of its buttons).
        SceneReferences* references = SceneReferences::Instance();
        ShopScreen* shop = references ? references->shopScreen.Get() : nullptr;
        // Without scene references, or with none to a shop in them, the shop is searched for among
        // inactive objects too, as it is normally closed at this point.
        if (!shop)
            if (auto found = FindObjectOfType<ShopScreen>(true))
                shop = found.Get();
        // The menu is looked up at the tap and not captured, so the listener holds no pointer that
        // could go stale. Going through OpenForge keeps the menu's own checks in force.
        if (Button* shortcut = shop ? shop->_forgeButton.Get() : nullptr)
            shortcut->onClick.AddPersistentListener(*forge, [] {
                if (MainMenuUI* m = MainMenuUI::GetInstance())
                    m->OpenForge();
            });
    }
    return forge;
}

}  // namespace Korvane
