/*
 * Builds the chest and crypt screens in code: trees of canvases, texts, buttons and 3D objects,
 * whose parts are then stored in the fields of the screen components and whose buttons call those
 * components. Build runs the three builders in turn under one parent. The content screen's rows
 * are registered as prefab builders, because its pools create them by name. The content screen's
 * root, the crypt's inner Screen object and the back helper are left inactive. The chest model
 * comes from a public method, so code outside can build the same chest.
 */
#include "items/ChestScreens.h"

#include "foundation/localization/LocalizationManager.h"
#include "foundation/localization/Localized.h"
#include "foundation/ui/AdjustHeightOfVerticalLayout.h"
#include "foundation/ui/SceneReferences.h"
#include "foundation/ui/ScreenTypeInfo.h"
#include "items/ConfigurableChest.h"
#include "items/ContentChestScreen.h"
#include "items/FusionLevelCounter.h"
#include "items/ItemPreview.h"
#include "items/ItemTemplates.h"
#include "items/ItemsCarousel.h"
#include "items/OpenChestScreen.h"
#include "items/StackableItemButton.h"
#include "items/TreasureCryptCard.h"
#include "items/TreasureCryptHelpers.h"
#include "items/TreasureCryptUI.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/Prefabs.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIFactory.h"

namespace Korvane {
namespace {

using namespace Platform;

// Canvas orders: both chest screens use 60 and the crypt 61, so raising the first to 61 or more
// would end the crypt's lead over them.
constexpr int K_CHEST_ORDER = 60;
constexpr int K_CRYPT_ORDER = 61;
constexpr int K_CRYPT_CARDS = 6;
// Distance between card centres. The colliders are 1.6 wide, so neighbours are 0.4 apart; a
// spacing below 1.6 would make them overlap, and one ray could then meet two cards.
constexpr float K_CARD_SPACING = 2.0f;
// How far the crypt camera stands back from the cards: they lie at z 0 of the parent they share
// with it, and it goes to z -12.
constexpr float K_CAMERA_DISTANCE = 12.0f;

// Creates a button with the shared blue sprite and places it in one step. The position is an
// anchored one, so it counts from the button's anchors in its parent, not from the screen's
// corner.
Ref<Button> PlacedButton(const char* name, const Ref<GameObject>& parent, const std::string& label,
                         glm::vec2 at, glm::vec2 size = {260, 80}) {
    auto button = UIFactory::CreateButton(name, parent, "GUIUtils/ButtonBlue", label, size);
    button->GetComponent<RectTransform>()->SetAnchoredPosition(at);
    return button;
}

// Makes the parts first and adds the OpenChestScreen component after them, since its fields take
// references to them. The root is not switched off here, unlike the content screen's.
void BuildOpenChestScreen(Transform* parent) {
    auto canvas = UIFactory::CreateCanvas("OpenChestScreen", K_CHEST_ORDER);
    auto root = Ref<GameObject>(canvas->GetGameObject());
    root->GetTransform().SetParent(parent, false);
    auto info = root->AddComponent<ScreenTypeInfo>();
    info->screenType = EScreenType::POP_UP;

    auto background = UIFactory::CreateStretched("Background3D", root);
    background->AddComponent<Image>()->SetColor({0.05f, 0.04f, 0.08f, 1.0f});

    const ChestScreens::ChestModel model = ChestScreens::BuildChestModel(root->GetTransform());
    const Ref<GameObject> chest = model.object;
    const Ref<ConfigurableChest> configurable = model.chest;
    const Ref<Anim::Animator> animator = model.animator;
    // The preview is a child of the chest object, so it moves with the chest. Its template has to
    // be available before this builder runs, as the new object is named and queried straight away.
    auto inChest = Prefabs::Instantiate(ItemTemplates::K_ITEM_PREVIEW, &chest->GetTransform());
    inChest->SetName("ItemInChest");

    auto carouselObject = UIFactory::CreateRect("Carousel", root, {0, 0});
    // With a size of zero the anchors alone set the area: the full width and the middle 30 percent
    // of the height, which is 324 units on a root 1080 high.
    RectTransform::Require(*carouselObject)->SetAnchors({0.0f, 0.35f}, {1.0f, 0.65f});
    auto carousel = carouselObject->AddComponent<ItemsCarousel>();

    // Made before the skip button and the summary, so that with later siblings on top it does not
    // cover their buttons.
    auto tap = UIFactory::CreateButton("TapArea", root, "GUIUtils/Transparent", "", {1920, 1080});
    auto skip = PlacedButton("SkipButton", root, Localized("#SKIP"), {760, -460});
    auto tapToOpen =
        UIFactory::CreateText("TapToOpen", root, Localized("#tap_to_open"), 36, {900, 60});
    // Both tap texts sit on this same spot, so they would overlap if shown together; the screen
    // gets each object by itself and can switch them separately.
    tapToOpen->GetRectTransform()->SetAnchoredPosition({0, -400});
    auto tapToContinue =
        UIFactory::CreateText("TapToContinue", root, Localized("#tap_to_continue"), 36, {900, 60});
    tapToContinue->GetRectTransform()->SetAnchoredPosition({0, -400});
    auto name = UIFactory::CreateText("ItemName", root, "", 48, {1200, 70});
    name->GetRectTransform()->SetAnchoredPosition({0, 330});
    auto count = UIFactory::CreateText("NumberOfItems", root, "", 40, {300, 60});
    count->GetRectTransform()->SetAnchoredPosition({0, 440});

    auto summary = UIFactory::CreateRect("Summary", root, {1600, 900});
    auto grid = UIFactory::CreateRect("Grid", summary, {1500, 700});
    auto close = PlacedButton("CloseButton", summary, Localized("#OK"), {0, -400});

    auto screen = root->AddComponent<OpenChestScreen>();
    screen->ownCanvas = canvas;
    screen->screenInfo = info;
    screen->background3D = background;
    screen->chest3D = chest;
    screen->configurableChest = configurable;
    screen->chestAnimator = animator;
    screen->itemPreviewInChest = inChest->GetComponent<ItemPreview>();
    screen->carousel = carousel;
    screen->skipButtonObj = Ref<GameObject>(skip->GetGameObject());
    screen->tapToOpenTextObj = Ref<GameObject>(tapToOpen->GetGameObject());
    screen->tapToContinueTextObj = Ref<GameObject>(tapToContinue->GetGameObject());
    screen->itemNameText = name;
    screen->numberOfItemsText = count;
    screen->summaryObj = summary;
    screen->summaryGrid = grid;
    // The listeners outlive this function, so each lambda keeps its own copy of the reference
    // instead of pointing at the local.
    Ref<OpenChestScreen> self = screen;
    tap->onClick.AddPersistentListener(*screen, [self] { self->OnTapOnScreen(); });
    skip->onClick.AddPersistentListener(*screen, [self] { self->OnSkipButtonPressed(); });
    close->onClick.AddPersistentListener(*screen, [self] { self->Hide(); });

    // The back-key entry lives beside the screen, so closing it leaves the
    // screen up.
    auto helperObject = GameObject::Create("OpenChestBackHelper");
    helperObject->GetTransform().SetParent(parent, false);
    // The helper has its own ScreenTypeInfo, so it counts as a pop-up apart from the screen's.
    auto helperInfo = helperObject->AddComponent<ScreenTypeInfo>();
    helperInfo->screenType = EScreenType::POP_UP;
    auto helper = helperObject->AddComponent<OpenChestScreenBackHelper>();
    helper->screenInfo = helperInfo;
    helper->openChestScreen = screen;
    helperObject->SetActive(false);
    // Screen and helper hold references to each other, so this link can only be made once both
    // exist.
    screen->openChestBackHelper = helper;
}

// Fills the root object it is given as a section title row. SetValue does nothing while the row's
// text is unset, so the link has to be made here.
void BuildTitleRow(GameObject& root) {
    RectTransform::Require(root)->SetSizeDelta({1200, 60});
    auto row = root.AddComponent<ContentChestSectionTitle>();
    row->text = UIFactory::CreateText("Text", Ref<GameObject>(root), "", 34, {1200, 60});
}

// Fills the root object as an item row. With centred anchors the fusion group, 120 wide at 540,
// reaches from 480 to 600, which is the right edge of a row 1200 wide.
void BuildLineRow(GameObject& root) {
    RectTransform::Require(root)->SetSizeDelta({1200, 50});
    auto line = root.AddComponent<ContentChestLine>();
    line->text = UIFactory::CreateText("Text", Ref<GameObject>(root), "", 30, {1000, 50});
    auto balls = UIFactory::CreateRect("FusionLevel", Ref<GameObject>(root), {120, 30});
    RectTransform::Require(*balls)->SetAnchoredPosition({540, 0});
    auto counter = balls->AddComponent<FusionLevelCounter>();
    for (int i = 0; i < 3; ++i) {
        auto ball =
            UIFactory::CreateImage("Ball" + std::to_string(i), balls, "GUI/Items/ball", {24, 24});
        // Balls 0, 1 and 2 land at -30, 0 and 30; at 24 wide that leaves 6 between them. They
        // enter the counter's list from left to right.
        ball->GetRectTransform()->SetAnchoredPosition({-30.0f + 30.0f * i, 0});
        counter->ballObjects.push_back(Ref<GameObject>(ball->GetGameObject()));
    }
    line->fusionLevelCounter = counter;
}

// Registers the two row names before anything can call Show, whose first run makes the pools from
// the same names.
void BuildContentChestScreen(Transform* parent) {
    Prefabs::Register(ContentChestScreen::K_TITLE_ROW, BuildTitleRow);
    Prefabs::Register(ContentChestScreen::K_LINE_ROW, BuildLineRow);
    auto canvas = UIFactory::CreateCanvas("ContentChestScreen", K_CHEST_ORDER);
    auto root = Ref<GameObject>(canvas->GetGameObject());
    root->GetTransform().SetParent(parent, false);
    auto info = root->AddComponent<ScreenTypeInfo>();
    info->screenType = EScreenType::POP_UP;
    UIFactory::CreateStretched("Background", root)
        ->AddComponent<Image>()
        ->SetColor({0, 0, 0, 0.7f});
    auto screen = root->AddComponent<ContentChestScreen>();
    screen->screenInfo = info;
    screen->ownCanvas = canvas;
    // The texts and the chest image start empty because Show sets them for each chest.
    screen->title = UIFactory::CreateText("Title", root, "", 48, {1200, 70});
    screen->title->GetRectTransform()->SetAnchoredPosition({0, 440});
    screen->subtitle = UIFactory::CreateText("Subtitle", root, "", 32, {1200, 50});
    screen->subtitle->GetRectTransform()->SetAnchoredPosition({0, 380});
    screen->chestImage = UIFactory::CreateImage("ChestImage", root, "", {240, 240});
    screen->chestImage->GetRectTransform()->SetAnchoredPosition({-760, 200});
    auto content = UIFactory::CreateRect("Content", root, {1200, 600});
    // SetTransformValues parents the pooled rows to this object and the layout group stacks them.
    // LoadChestImage then runs the height controller, because the number of rows differs from
    // chest to chest.
    content->AddComponent<VerticalLayoutGroup>();
    screen->adjustHeightLayoutController = content->AddComponent<AdjustHeightOfVerticalLayout>();
    screen->content = content;
    auto close = PlacedButton("CloseButton", root, Localized("#OK"), {0, -460});
    Ref<ContentChestScreen> self = screen;
    close->onClick.AddPersistentListener(*screen, [self] { self->OnCloseButtonPressed(); });
    // Stays off until Show switches it on.
    root->SetActive(false);
    // Records the screen where other code can reach it. Without a SceneReferences object the
    // screen is still built, but not recorded.
    if (SceneReferences* refs = FindObjectOfType<SceneReferences>(true).Get())
        refs->contentChestScreen = screen;
}

// The crypt: its screen on a canvas, the cards as 3D objects with colliders
// in a row before its own camera, so a touch picks a card by a ray.
void BuildTreasureCrypt(Transform* parent) {
    // The TreasureCryptUI component sits on the root, which stays active, while the controls,
    // camera and cards hang below Screen, which is hidden at the end. Hiding the crypt therefore
    // does not deactivate its component.
    auto canvas = UIFactory::CreateCanvas("TreasureCrypt", K_CRYPT_ORDER);
    auto root = Ref<GameObject>(canvas->GetGameObject());
    root->GetTransform().SetParent(parent, false);
    auto info = root->AddComponent<ScreenTypeInfo>();
    info->screenType = EScreenType::POP_UP;
    auto crypt = root->AddComponent<TreasureCryptUI>();
    crypt->screenInfo = info;
    Ref<TreasureCryptUI> self = crypt;
    // The back key and the close control both try to close.
    info->onCloseEvent.emplace();
    info->onCloseEvent->AddPersistentListener(*crypt, [self] { self->TryToCloseScreen(); });

    auto screen = UIFactory::CreateStretched("Screen", root);
    crypt->screenContainer = screen;
    // Takes the touches that miss the controls, so none reaches the menu.
    UIFactory::CreateStretched("Background", screen)
        ->AddComponent<Image>()
        ->SetColor({0.03f, 0.03f, 0.05f, 0.85f});
    auto start = PlacedButton("StartButton", screen, Localized("#crypt_start"), {0, -420});
    start->onClick.AddPersistentListener(*crypt, [self] { self->OnStartButtonPress(); });
    crypt->startButton = Ref<GameObject>(start->GetGameObject());
    auto close = PlacedButton("CloseButton", screen, Localized("#crypt_close"), {760, 460});
    close->onClick.AddPersistentListener(*crypt, [self] { self->TryToCloseScreen(); });
    crypt->closeButton = Ref<GameObject>(close->GetGameObject());

    auto buy = UIFactory::CreateRect("BuyPanel", screen, {900, 200});
    // The panel has the same centre as the start button, so showing both would put one over the
    // other. The crypt holds each of them separately.
    RectTransform::Require(*buy)->SetAnchoredPosition({0, -420});
    auto single = PlacedButton("BuySingleButton", buy, Localized("#crypt_buy_one"), {-220, 0});
    single->onClick.AddPersistentListener(*crypt, [self] { self->BuySingleCard(); });
    auto all = PlacedButton("BuyAllButton", buy, Localized("#crypt_buy_all"), {220, 0});
    all->onClick.AddPersistentListener(*crypt, [self] { self->BuyAllCards(); });
    crypt->singleCardCostText = UIFactory::CreateText("SingleCost", buy, "", 32, {200, 50});
    // Each cost shares the x of its button, -220 or 220, and sits 70 above the button's centre;
    // move the two together.
    crypt->singleCardCostText->GetRectTransform()->SetAnchoredPosition({-220, 70});
    crypt->allCardsCostText = UIFactory::CreateText("AllCost", buy, "", 32, {200, 50});
    crypt->allCardsCostText->GetRectTransform()->SetAnchoredPosition({220, 70});
    crypt->buyCardsContainer = buy;

    auto cameraObject = GameObject::Create("CryptCamera");
    // As a child of Screen the camera goes inactive with it, and so do the cards.
    cameraObject->GetTransform().SetParent(&screen->GetTransform(), false);
    cameraObject->GetTransform().SetLocalPosition({0, 0, -K_CAMERA_DISTANCE});
    auto camera = cameraObject->AddComponent<Camera>();
    camera->SetFieldOfView(40.0f);
    auto picker = cameraObject->AddComponent<TreasureCryptRaycastHelper>();
    picker->guiCamera = camera;
    picker->treasureCryptUI = crypt;
    crypt->treasureCryptRaycastHelper = picker;

    auto cards = GameObject::Create("Cards");
    cards->GetTransform().SetParent(&screen->GetTransform(), false);
    cards->GetTransform().SetLocalPosition({0, 0, 0});
    // This animator belongs to the parent of the cards and so can move the row as a whole; each
    // card also gets an animator of its own below.
    crypt->anim = cards->AddComponent<Anim::Animator>(
        Anim::AnimatorController::Load(ChestScreens::K_CRYPT_ANIMATOR));
    cards->AddComponent<TreasureCryptAnimEventHelper>()->treasureCryptUI = crypt;
    // Loaded once before the loop and handed to every card's animator.
    auto cardController = Anim::AnimatorController::Load(ChestScreens::K_CARD_ANIMATOR);
    for (int i = 0; i < K_CRYPT_CARDS; ++i) {
        auto object = GameObject::Create("Card" + std::to_string(i));
        object->GetTransform().SetParent(&cards->GetTransform(), false);
        // Centres the row on x 0. Six cards give (i - 2.5) * 2, so they stand at -5, -3, -1, 1, 3
        // and 5. The divisor must stay a float: an integer division would give 2 and shift the row
        // to -4 through 6.
        const float x = (static_cast<float>(i) - (K_CRYPT_CARDS - 1) / 2.0f) * K_CARD_SPACING;
        object->GetTransform().SetLocalPosition({x, 0, 0});
        object->AddComponent<BoxCollider>()->SetSize({1.6f, 2.4f, 0.1f});
        auto card = object->AddComponent<TreasureCryptCard>();
        card->anim = object->AddComponent<Anim::Animator>(cardController);
        auto front = GameObject::Create("Front");
        front->GetTransform().SetParent(&object->GetTransform(), false);
        auto tile = Prefabs::Instantiate(ItemTemplates::K_STACKABLE_TILE, &front->GetTransform());
        // Without a tile the card is still built, with an empty reference in place of the item.
        card->stackableItem =
            tile ? tile->GetComponent<StackableItemButton>() : Ref<StackableItemButton>();
        auto back = GameObject::Create("Back");
        back->GetTransform().SetParent(&object->GetTransform(), false);
        // Only the back is switched off, so a card starts with its front showing.
        back->SetActive(false);
        card->frontImage = front;
        card->backImage = back;
        // The list runs from left to right, and a card's place in it is the number in its object's
        // name.
        crypt->cardsList.push_back(card);
    }
    // Hidden last, when the whole tree below it is in place.
    screen->SetActive(false);
}

}  // namespace

// Builds the chest under the given parent and returns references to its parts. The configurations
// are sized to K_CHEST_LOOKS, so SetAsChest accepts 0 to 5 and records the index even while the
// entries hold no meshes; with an empty list it would return early and CurrentChest would stay at
// -1.
ChestScreens::ChestModel ChestScreens::BuildChestModel(Transform& parent) {
    ChestModel model;
    model.object = GameObject::Create("Chest3D");
    model.object->GetTransform().SetParent(&parent, false);
    model.chest = model.object->AddComponent<ConfigurableChest>();
    // The meshes and materials are the art's, the indexes are ours.
    model.chest->chestConfigurations.resize(K_CHEST_LOOKS);
    model.animator = model.object->AddComponent<Anim::Animator>(
        Anim::AnimatorController::Load(K_CHEST_ANIMATOR));
    // Gets the same animator as the returned model, so scene bindings and the screen drive one and
    // the same.
    model.object->AddComponent<ChestAnimation>()->animator = model.animator;
    return model;
}

void ChestScreens::Build(Transform* parent) {
    // Lives to the end of Build and so spans all three builders.
    ConstructionScope scope;
    BuildContentChestScreen(parent);
    BuildOpenChestScreen(parent);
    BuildTreasureCrypt(parent);
}

}  // namespace Korvane
