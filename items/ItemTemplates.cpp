/*
 * Builds the item tiles, the item preview and the two reward pop-ups in code. Register hands one
 * builder per key to Prefabs; a builder receives the root object, adds the main component, creates
 * the children and stores them in that component's fields. Small helpers make the pictures,
 * labels, fusion balls and class badges that the builders share. The pop-up builders instantiate a
 * tile template themselves, so the tile keys must be registered before a pop-up is built.
 */
#include "items/ItemTemplates.h"

#include <string>
#include <vector>

#include "foundation/data/Currency.h"
#include "foundation/localization/LocalizationManager.h"
#include "foundation/localization/Localized.h"
#include "foundation/ui/ButtonLongPress.h"
#include "foundation/ui/CurrencyAmount.h"
#include "foundation/ui/ScreenTypeInfo.h"
#include "items/ClassIconAndText.h"
#include "items/CurrencyObtained.h"
#include "items/FusionLevelCounter.h"
#include "items/InventoryItemButton.h"
#include "items/ItemObtained.h"
#include "items/ItemPreview.h"
#include "items/StackableItemButton.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Prefabs.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIFactory.h"

namespace Korvane {
namespace {

using namespace Platform;

// Shared by both tiles and the preview, their frames and their full-size buttons. The badge and
// icon offsets below are plain numbers chosen next to it, so they do not follow a change of this
// size.
constexpr glm::vec2 kTileSize{180, 180};

// Counts from 0 up to and including CloneTool. A currency numbered after CloneTool gets no icon
// until this line names it instead.
constexpr int kCurrencyCount = static_cast<int>(Currency::CloneTool) + 1;

// Entry i is the prefix followed by i, so the list can be indexed by currency number: entry 0 ends
// in "icon_0", entry 1 in "icon_1". The order must stay that of the enum.
std::vector<std::string> CurrencyIcons() {
    std::vector<std::string> sprites;
    for (int i = 0; i < kCurrencyCount; ++i)
        sprites.push_back(ItemTemplates::K_CURRENCY_ICON_PREFIX + std::to_string(i));
    return sprites;
}

// A picture that takes no touch.
Ref<Image> Picture(const char* name, const Ref<GameObject>& parent, const char* sprite,
                   glm::vec2 size, glm::vec2 at = {0, 0}) {
    auto image = UIFactory::CreateImage(name, parent, sprite, size);
    image->SetRaycastTarget(false);
    image->GetRectTransform()->SetAnchoredPosition(at);
    return image;
}

// Like Picture, turns raycasts off so that the text does not catch touches meant for a button. The
// text starts empty.
Ref<Text> Label(const char* name, const Ref<GameObject>& parent, int fontSize, glm::vec2 size,
                glm::vec2 at) {
    auto text = UIFactory::CreateText(name, parent, "", fontSize, size);
    text->SetRaycastTarget(false);
    text->GetRectTransform()->SetAnchoredPosition(at);
    return text;
}

// Wraps the object that owns the image, for fields that switch a whole object on and off rather
// than change its sprite.
Ref<GameObject> ObjectOf(const Ref<Image>& image) {
    return Ref<GameObject>(image->GetGameObject());
}

// Makes a row of three hidden balls and puts them into ballObjects from left to right, so the
// index in the list matches the position on screen.
Ref<FusionLevelCounter> Balls(const Ref<GameObject>& parent, glm::vec2 at) {
    auto row = UIFactory::CreateRect("FusionBalls", parent, {90, 24});
    RectTransform::Require(*row)->SetAnchoredPosition(at);
    auto counter = row->AddComponent<FusionLevelCounter>();
    for (int k = 0; k < 3; ++k) {
        // The x offsets come out as -30, 0 and 30 for k = 0, 1 and 2, which centres three 24-wide
        // balls in the 90-wide row.
        auto ball = Picture(("Ball" + std::to_string(k)).c_str(), row, "GUI/Items/fusion_ball",
                            {24, 24}, {-30.0f + 30.0f * static_cast<float>(k), 0});
        ball->GetGameObject().SetActive(false);
        counter->ballObjects.push_back(ObjectOf(ball));
    }
    return counter;
}

// Builds the class badge for the item tile and the preview. The three icons share one position, so
// more than one active at a time would overlap.
Ref<ClassIconAndText> Badge(const Ref<GameObject>& parent, glm::vec2 at) {
    auto holder = UIFactory::CreateRect("ClassBadge", parent, {60, 60});
    RectTransform::Require(*holder)->SetAnchoredPosition(at);
    auto badge = holder->AddComponent<ClassIconAndText>();
    badge->knightIcon = ObjectOf(Picture("KnightIcon", holder, "GUI/Classes/knight", {40, 40}));
    badge->warriorIcon = ObjectOf(Picture("WarriorIcon", holder, "GUI/Classes/warrior", {40, 40}));
    badge->assassinIcon =
        ObjectOf(Picture("AssassinIcon", holder, "GUI/Classes/assassin", {40, 40}));
    // No class is known while the template is built, so the badge starts with no icon showing.
    for (const auto& icon : {badge->knightIcon, badge->warriorIcon, badge->assassinIcon})
        icon->SetActive(false);
    // Wider than the 60-wide holder, leaving room for a class name under the icon.
    badge->text = Label("ClassName", holder, 18, {160, 24}, {0, -34});
    return badge;
}

// Builds the item tile. Its pictures and labels ignore touches; input goes through the two buttons
// made at the end, which call back into InventoryItemButton.
void BuildItemTile(GameObject& root) {
    RectTransform::Require(root)->SetSizeDelta(kTileSize);
    Ref<GameObject> self(root);
    auto tile = root.AddComponent<InventoryItemButton>();
    tile->m_glow = Picture("Glow", self, "GUI/Items/glow", {200, 200});
    tile->m_rarityFrame = Picture("RarityFrame", self, "GUI/Items/frame", kTileSize);
    tile->m_icon = Picture("Icon", self, "", {150, 150});
    tile->m_iconRect = Ref<RectTransform>(*tile->m_icon->GetRectTransform());
    // The forge, equipped and selected marks start inactive, so a fresh tile shows none of them.
    tile->forgeMask = Picture("ForgeMask", self, "", {150, 150});
    tile->forgeMask->GetGameObject().SetActive(false);
    tile->forgeIcon = Picture("ForgeIcon", self, "GUI/Items/forged", {40, 40}, {65, 65});
    tile->forgeIcon->GetGameObject().SetActive(false);
    tile->m_enhanceText = Label("EnhanceText", self, 22, {120, 30}, {20, -72});
    tile->fusionLevelCounter = Balls(self, {-30, 72});
    tile->classIconAndText = Badge(self, {-62, -62});
    auto equipped = Picture("EquippedIcon", self, "GUI/Items/equipped", {44, 44}, {65, -65});
    equipped->GetGameObject().SetActive(false);
    tile->m_equippedIconGO = ObjectOf(equipped);
    auto selected = Picture("SelectedOverlay", self, "GUI/Items/selected", kTileSize);
    selected->GetGameObject().SetActive(false);
    tile->m_selectedOverlayGO = ObjectOf(selected);
    // A bare rect without a picture; it gives m_tutorialArrow an object to refer to.
    tile->m_tutorialArrow = UIFactory::CreateRect("TutorialArrow", self, {10, 10});

    // The listeners outlive this builder, so they capture this reference by copy; capturing the
    // local by reference would leave it dangling.
    Ref<InventoryItemButton> owner = tile;
    // Made by UIFactory directly because Picture would turn raycasts off. Alpha 0 keeps it
    // invisible over the tile while it serves as the touch area.
    auto button = UIFactory::CreateImage("Button", self, "", kTileSize, Color{1, 1, 1, 0});
    auto press = button->GetGameObject().AddComponent<ButtonLongPress>();
    press->buttonImage = button;
    press->onClick.AddPersistentListener(*tile, [owner] { owner->OnItemButtonPressed(); });
    press->onLongPress.AddPersistentListener(*tile, [owner] { owner->OnItemLongButtonPressed(); });
    tile->m_normalButton = press;
    auto melt = UIFactory::CreateButton("MultiMeltButton", self, "", "", kTileSize);
    melt->onClick.AddPersistentListener(*tile, [owner] { owner->OnItemMultiMeltButtonPressed(); });
    // It covers the same area as Button, so it starts inactive and leaves taps and long presses to
    // the normal button.
    melt->GetGameObject().SetActive(false);
    tile->m_multiMeltButton = melt;
}

// Builds the consumable tile: an icon with its quantity, a hidden line for a pack's contents, an
// invisible button over the whole tile and a hidden video button.
void BuildStackableTile(GameObject& root) {
    RectTransform::Require(root)->SetSizeDelta(kTileSize);
    Ref<GameObject> self(root);
    auto tile = root.AddComponent<StackableItemButton>();
    Picture("Background", self, "GUI/Items/frame", kTileSize);
    tile->image = Picture("Icon", self, "", {140, 140});
    // Both this list and currencySprites below come from CurrencyIcons, so one currency number
    // picks the same icon in either.
    tile->possibleImages = CurrencyIcons();
    tile->quatityText = Label("Quantity", self, 28, {160, 36}, {0, -66});

    auto line = UIFactory::CreateRect("PackContents", self, {160, 40});
    RectTransform::Require(*line)->SetAnchoredPosition({0, 66});
    auto amount = line->AddComponent<CurrencyAmount>();
    // This second "Icon" sits under PackContents, so its path differs from that of the tile's main
    // icon.
    amount->currencyImage = Picture("Icon", line, "", {36, 36}, {-60, 0});
    amount->amountText = Label("Amount", line, 24, {110, 36}, {20, 0});
    amount->currencySprites = CurrencyIcons();
    // Hidden as a whole: switching this one object also switches the icon and the amount inside
    // it.
    line->SetActive(false);
    tile->packOtherCurrencyInfo = amount;

    Ref<StackableItemButton> owner = tile;
    auto info = UIFactory::CreateButton("InfoButton", self, "", "", kTileSize);
    // The button comes with its own image; making that transparent keeps the tile visible beneath
    // it.
    info->GetComponent<Image>()->SetColor(Color{1, 1, 1, 0});
    info->onClick.AddPersistentListener(*tile, [owner] { owner->OnButtonPressed(); });
    tile->infoButton = info;
    auto video =
        UIFactory::CreateButton("VideoRewardButton", self, "GUI/Items/video", "", {120, 60});
    video->GetComponent<RectTransform>()->SetAnchoredPosition({0, -100});
    video->onClick.AddPersistentListener(*tile, [owner] { owner->OnRewardVideoPress(); });
    // The video button and the small video icon both start hidden, so a plain tile offers no
    // video.
    video->GetGameObject().SetActive(false);
    tile->videoRewardButton = video;
    auto small = Picture("SmallVideoIcon", self, "GUI/Items/video_small", {36, 36}, {66, 66});
    small->GetGameObject().SetActive(false);
    tile->smallVideoIcon = ObjectOf(small);
}

// Builds the light preview, whose fields ItemPreview and the carousel's faces use. It has no
// button, and its pictures and labels ignore touches.
void BuildPreview(GameObject& root) {
    RectTransform::Require(root)->SetSizeDelta(kTileSize);
    Ref<GameObject> self(root);
    auto preview = root.AddComponent<ItemPreview>();
    // Sits on the root, so one alpha value fades the frame, icon, balls and badge together.
    preview->canvasGroup = root.AddComponent<CanvasGroup>();
    preview->rarityFrame = Picture("RarityFrame", self, "GUI/Items/frame", kTileSize);
    preview->image = Picture("Icon", self, ItemTemplates::K_PLACEHOLDER_SPRITE, {150, 150});
    // Inactive and tiny because it is not meant to be seen: ShowCatalogue reads its sprite and
    // puts that on the icon while a picture loads.
    auto placeholder = Picture("Placeholder", self, ItemTemplates::K_PLACEHOLDER_SPRITE, {1, 1});
    placeholder->GetGameObject().SetActive(false);
    preview->transparentImage = placeholder;
    preview->fusionLevelCounter = Balls(self, {-30, 72});
    preview->classIconAndText = Badge(self, {-62, -62});
}

// A pop-up root: its own canvas over the screens, a dimmed background that
// takes every touch, a window in the middle; inactive until shown.
Ref<GameObject> PopUpWindow(GameObject& root, Ref<ScreenTypeInfo>& info) {
    RectTransform::Require(root)->Stretch();
    auto canvas = root.AddComponent<Canvas>();
    canvas->SetSortingOrder(ItemTemplates::K_POP_UP_ORDER);
    canvas->SetOverrideSorting(true);
    // Not made with Picture, which would turn its raycasts off and let touches through to the
    // screens behind.
    UIFactory::CreateStretched("Background", Ref<GameObject>(root))
        ->AddComponent<Image>()
        ->SetColor({0, 0, 0, 0.6f});
    info = root.AddComponent<ScreenTypeInfo>();
    info->screenType = EScreenType::POP_UP;
    return Ref<GameObject>(
        UIFactory::CreateImage("Window", Ref<GameObject>(root), "GUIUtils/Panel", {700, 600})
            ->GetGameObject());
}

// Builds the currency pop-up around a full consumable tile, with a hidden hint and a close button
// that calls Hide.
void BuildCurrencyObtained(GameObject& root) {
    Ref<ScreenTypeInfo> info;
    auto window = PopUpWindow(root, info);
    auto popUp = root.AddComponent<CurrencyObtained>();
    popUp->screenInfo = info;
    popUp->windowTransform = Ref<Transform>(window->GetTransform());
    Label("Title", window, 44, {640, 70}, {0, 240})->SetText("");
    // Runs the tile's own template under the window, so the pop-up's tile has the same children
    // and listeners as one in a grid.
    auto tile = Prefabs::Instantiate(ItemTemplates::K_STACKABLE_TILE, &window->GetTransform());
    popUp->stackableItem = tile->GetComponent<StackableItemButton>();
    auto hint = Label("TapToUse", window, 26, {640, 40}, {0, -140});
    hint->SetText(Localized("#tap_to_use_it"));
    // Hidden by default; the pop-up keeps the object so that the hint can be switched on.
    hint->GetGameObject().SetActive(false);
    popUp->tapToUseItTextGO = Ref<GameObject>(hint->GetGameObject());
    Ref<CurrencyObtained> self = popUp;
    auto close =
        UIFactory::CreateButton("CloseButton", window, "GUIUtils/ButtonBlue", Localized("#OK"));
    close->GetComponent<RectTransform>()->SetAnchoredPosition({0, -230});
    close->onClick.AddPersistentListener(*popUp, [self] { self->Hide(); });
    root.SetActive(false);
    // Comes last, when the component's fields are filled and the root is already inactive.
    popUp->Register();
}

// Follows the same steps as the currency pop-up, but holds an item tile and two buttons placed
// side by side at x -170 and 170.
void BuildItemObtained(GameObject& root) {
    Ref<ScreenTypeInfo> info;
    auto window = PopUpWindow(root, info);
    auto popUp = root.AddComponent<ItemObtained>();
    popUp->screenInfo = info;
    popUp->windowTransform = Ref<Transform>(window->GetTransform());
    auto tile = Prefabs::Instantiate(ItemTemplates::K_ITEM_TILE, &window->GetTransform());
    popUp->inventoryItemButton = tile->GetComponent<InventoryItemButton>();
    Ref<ItemObtained> self = popUp;
    auto next = UIFactory::CreateButton("ContinueButton", window, "GUIUtils/ButtonBlue",
                                        Localized("#CONTINUE"));
    next->GetComponent<RectTransform>()->SetAnchoredPosition({-170, -230});
    next->onClick.AddPersistentListener(*popUp, [self] { self->ContinueButtonPress(); });
    auto inventory = UIFactory::CreateButton("InventoryButton", window, "GUIUtils/ButtonGreen",
                                             Localized("#INVENTORY"));
    inventory->GetComponent<RectTransform>()->SetAnchoredPosition({170, -230});
    inventory->onClick.AddPersistentListener(*popUp, [self] { self->InventoryButtonPress(); });
    // Deactivated only after the children and listeners exist, and before the pop-up registers
    // itself.
    root.SetActive(false);
    popUp->Register();
}

}  // namespace

// Passes the builder functions without calling them. A new template needs its key in the header
// and a line here.
void ItemTemplates::Register() {
    Prefabs::Register(K_ITEM_TILE, BuildItemTile);
    Prefabs::Register(K_STACKABLE_TILE, BuildStackableTile);
    Prefabs::Register(K_ITEM_PREVIEW, BuildPreview);
    Prefabs::Register(K_CURRENCY_OBTAINED, BuildCurrencyObtained);
    Prefabs::Register(K_ITEM_OBTAINED, BuildItemObtained);
}

}  // namespace Korvane
