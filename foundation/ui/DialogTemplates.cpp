/*
 * Builds the shared dialogs in code and registers one builder per template key. A dialog's builder
 * sets up the root's canvas and sorting order, lays background, panel, empty labels and buttons
 * over it, and hands references to the parts to the dialog's view component. Siblings draw in the
 * order they are created, so the background has to come before the panel. Register must run before
 * CreateSceneDialogs, which instantiates four of the templates by key and stores their views in
 * the scene's references.
 */
#include "foundation/ui/DialogTemplates.h"

#include "foundation/localization/LocalizationManager.h"
#include "foundation/localization/LocalizedUIText.h"
#include "foundation/ui/ConfigurableButton.h"
#include "foundation/ui/GradientColor.h"
#include "foundation/ui/InfoBoxUI.h"
#include "foundation/ui/MessageBox.h"
#include "foundation/ui/MessageBoxLoadingWheelUI.h"
#include "foundation/ui/MessageBoxUI.h"
#include "foundation/ui/SceneReferences.h"
#include "foundation/ui/ScreenTypeInfo.h"
#include "foundation/ui/TwoOptionsUI.h"
#include "foundation/ui/WaitingUI.h"
#include "foundation/ui/YesNoBoxUI.h"
#include "foundation/util/TextColorUtils.h"
#include "platform/core/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/Prefabs.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIFactory.h"

namespace Korvane {
namespace {

using namespace Platform;

// Shared by Register, Unregister and CreateSceneDialogs, which must agree on them; the keys of the
// information rows and the waiting overlay belong to InfoBoxUI and WaitingUI.
constexpr const char* kMessageBox = "GUIUtils/MessageBox";
constexpr const char* kYesNoBox = "GUIUtils/YesNoBox";
constexpr const char* kNewMessageBox = "GUIUtils/NewMessageBox";
constexpr const char* kTwoOptions = "GUIUtils/TwoOptions";
constexpr const char* kInfoBox = "GUIUtils/InfoBox";
constexpr const char* kWheelBox = "GUIUtils/MessageBoxLoadingWheel";

// An alpha of 0.6 lets 40% of the screen below show through.
constexpr Color kDim{0.0f, 0.0f, 0.0f, 0.6f};
constexpr Color kTitleColor{1.0f, 0.86f, 0.55f, 1.0f};
constexpr Color kTextColor{0.93f, 0.93f, 0.93f, 1.0f};

// A dialog root: its own canvas drawn over the screens, covering the parent.
Canvas& DialogRoot(GameObject& root, int order) {
    RectTransform::Require(root)->Stretch();
    auto canvas = root.AddComponent<Canvas>();
    canvas->SetSortingOrder(order);
    // Without the override, a canvas nested under another one would sort with its parent and
    // ignore the order.
    canvas->SetOverrideSorting(true);
    return *canvas;
}

// The dimmed background: it takes every touch aimed at the screens below.
void Dim(GameObject& root) {
    UIFactory::CreateStretched("Background", Ref<GameObject>(root))
        ->AddComponent<Image>()
        ->SetColor(kDim);
}

Ref<GameObject> Panel(GameObject& parent, const char* name, glm::vec2 size) {
    return Ref<GameObject>(
        UIFactory::CreateImage(name, Ref<GameObject>(parent), "GUIUtils/Panel", size)
            ->GetGameObject());
}

// The label starts empty. The offset at has y growing upwards, so titles take a positive y and the
// buttons along the bottom a negative one.
Ref<Text> Label(const Ref<GameObject>& parent, const char* name, int fontSize, glm::vec2 size,
                glm::vec2 at, Color color) {
    auto text = UIFactory::CreateText(name, parent, "", fontSize, size);
    text->GetRectTransform()->SetAnchoredPosition(at);
    text->SetColor(color);
    return text;
}

// A button with a label localized from key; the label carries a gradient.
Ref<Button> DialogButton(const Ref<GameObject>& parent, const char* name, const char* sprite,
                         const char* key, glm::vec2 at, EColor gradient) {
    auto button = UIFactory::CreateButton(name, parent, sprite, "", {300, 90});
    UIFactory::RectOf(Ref<GameObject>(button->GetGameObject()))->SetAnchoredPosition(at);
    // The search includes inactive children; if it finds no label, the button is returned without
    // gradient and text.
    if (auto label = button->GetGameObject().GetComponentInChildren<Text>(true)) {
        GameObject& labelObject = label->GetGameObject();
        auto effect = labelObject.AddComponent<GradientColor>();
        TextColorUtils::SetTextGradientColor(effect.Get(), gradient);
        // The text is set at once, and the key stays on the label's LocalizedUIText. A null key
        // leaves the label blank and without that component.
        if (key) {
            label->SetText(Localization::LocalizationManager::GetLocalizedValue(key));
            labelObject.AddComponent<Localization::LocalizedUIText>()->localizationKey = key;
        }
    }
    return button;
}

Ref<ScreenTypeInfo> PopUpInfo(GameObject& object) {
    auto info = object.AddComponent<ScreenTypeInfo>();
    info->screenType = EScreenType::POP_UP;
    return info;
}

// The view sits on the box here, while the other dialogs have it on the root. The root is left
// active, since this box is made for a message and not kept hidden in the scene.
void BuildMessageBox(GameObject& root) {
    DialogRoot(root, DialogTemplates::K_MESSAGE_BOX_ORDER);
    Dim(root);                                  // child 0
    auto box = Panel(root, "Box", {900, 520});  // child 1: the box
    auto view = box->AddComponent<MessageBoxUI>();
    view->screenInfo = PopUpInfo(*box);
    view->m_title = Label(box, "Title", 44, {820, 70}, {0, 190}, kTitleColor);
    view->m_text = Label(box, "Text", 32, {820, 260}, {0, 20}, kTextColor);

    // Both backgrounds stretch over the same 320 by 100 rect, so a change of colour means
    // activating one and deactivating the other; blue is the one active at first. The label is
    // created after them to be drawn on top.
    auto button = UIFactory::CreateRect("Button", box, {320, 100});
    UIFactory::RectOf(button)->SetAnchoredPosition({0, -170});
    auto blue = UIFactory::CreateImage("BlueButton", button, "GUIUtils/ButtonBlue", {0, 0});
    UIFactory::RectOf(Ref<GameObject>(blue->GetGameObject()))->Stretch();
    auto red = UIFactory::CreateImage("RedButton", button, "GUIUtils/ButtonRed", {0, 0});
    UIFactory::RectOf(Ref<GameObject>(red->GetGameObject()))->Stretch();
    red->GetGameObject().SetActive(false);
    auto label = UIFactory::CreateText("Text", button, "", 36);
    UIFactory::RectOf(Ref<GameObject>(label->GetGameObject()))->Stretch();
    label->SetRaycastTarget(false);
    label->GetGameObject().AddComponent<GradientColor>();
    auto click = button->AddComponent<Button>();
    click->SetTargetGraphic(blue.Get());

    view->m_button = click;
    view->m_blueButton = blue;
    view->m_redButton = red;
    view->m_buttonText = label;
}

void BuildYesNoBox(GameObject& root) {
    DialogRoot(root, DialogTemplates::K_DIALOG_ORDER);
    Dim(root);
    auto view = root.AddComponent<YesNoBoxUI>();
    view->screenInfo = PopUpInfo(root);
    auto panel = Panel(root, "Panel", {900, 520});
    view->titleText = Label(panel, "Title", 44, {820, 70}, {0, 190}, kTitleColor);
    view->questionText = Label(panel, "Question", 32, {820, 260}, {0, 20}, kTextColor);
    // The listeners outlive this function, so they capture the reference by value.
    Ref<YesNoBoxUI> self = view;
    // The two buttons are 300 wide with their positions 360 apart, which leaves a gap of 60
    // between them.
    auto yes = DialogButton(panel, "YesButton", "GUIUtils/ButtonGreen", "#YES", {-180, -170},
                            EColor::GREEN);
    yes->onClick.AddPersistentListener(*view, [self] { self->OnYesPressed(); });
    auto no =
        DialogButton(panel, "NoButton", "GUIUtils/ButtonRed", "#NO", {180, -170}, EColor::RED);
    no->onClick.AddPersistentListener(*view, [self] { self->OnNoPressed(); });
    // Deactivated last, once the view and its listeners are in place; the dialog then stays hidden
    // until it is shown.
    root.SetActive(false);
}

// Laid out as the yes/no box but with one button in the middle. Its press goes to OnYesPressed, so
// the single action takes the place of the yes answer.
void BuildNewMessageBox(GameObject& root) {
    DialogRoot(root, DialogTemplates::K_DIALOG_ORDER);
    Dim(root);
    auto view = root.AddComponent<NewMessageBoxUI>();
    view->screenInfo = PopUpInfo(root);
    auto panel = Panel(root, "Panel", {900, 520});
    view->titleText = Label(panel, "Title", 44, {820, 70}, {0, 190}, kTitleColor);
    view->questionText = Label(panel, "Question", 32, {820, 260}, {0, 20}, kTextColor);
    Ref<NewMessageBoxUI> self = view;
    auto ok =
        DialogButton(panel, "OkButton", "GUIUtils/ButtonBlue", "#OK", {0, -170}, EColor::BLUE);
    ok->onClick.AddPersistentListener(*view, [self] { self->OnYesPressed(); });
    root.SetActive(false);
}

// Stacks three stretched backgrounds, of which only the blue one starts active, and adds the label
// after them so that it is drawn on top. The returned component knows all its parts, but has no
// text and no listener yet.
Ref<ConfigurableButton> OptionButton(const Ref<GameObject>& parent, const char* name,
                                     glm::vec2 at) {
    auto object = UIFactory::CreateRect(name, parent, {320, 100});
    UIFactory::RectOf(object)->SetAnchoredPosition(at);
    auto background = [&](const char* childName, const char* sprite) {
        auto image = UIFactory::CreateImage(childName, object, sprite, {0, 0});
        UIFactory::RectOf(Ref<GameObject>(image->GetGameObject()))->Stretch();
        return Ref<GameObject>(image->GetGameObject());
    };
    auto config = object->AddComponent<ConfigurableButton>();
    config->blueBackground = background("BlueBackground", "GUIUtils/ButtonBlue");
    config->yellowBackground = background("YellowBackground", "GUIUtils/ButtonYellow");
    config->greenBackground = background("GreenBackground", "GUIUtils/ButtonGreen");
    config->yellowBackground->SetActive(false);
    config->greenBackground->SetActive(false);
    auto label = UIFactory::CreateText("Text", object, "", 36);
    UIFactory::RectOf(Ref<GameObject>(label->GetGameObject()))->Stretch();
    label->SetRaycastTarget(false);
    config->text = label;
    config->ownButton = object->AddComponent<Button>();
    // Turns off the button's own change of look between states; the active background alone
    // decides how it looks.
    config->ownButton->SetTransition(Selectable::Transition::None);
    return config;
}

void BuildTwoOptions(GameObject& root) {
    Canvas& canvas = DialogRoot(root, DialogTemplates::K_TWO_OPTIONS_ORDER);
    // Hidden by the disabled canvas while the root stays active, unlike the dialogs that
    // deactivate their root. The view gets the canvas so that it can switch it.
    canvas.SetEnabled(false);
    Dim(root);
    auto view = root.AddComponent<TwoOptionsUI>();
    view->canvas = Ref<Canvas>(canvas);
    auto container = Panel(root, "Container", {1000, 560});
    view->containerTransform = container->GetComponent<RectTransform>();
    view->title = Label(container, "Title", 44, {920, 70}, {0, 210}, kTitleColor);
    view->text = Label(container, "Text", 32, {920, 280}, {0, 30}, kTextColor);
    view->leftButton = OptionButton(container, "LeftButton", {-200, -190});
    view->rightButton = OptionButton(container, "RightButton", {200, -190});
}

void BuildInfoBox(GameObject& root) {
    DialogRoot(root, DialogTemplates::K_DIALOG_ORDER);
    Dim(root);
    auto view = root.AddComponent<InfoBoxUI>();
    view->screenInfo = PopUpInfo(root);
    auto panel = Panel(root, "Panel", {1000, 800});
    view->mainTitleText = Label(panel, "MainTitle", 44, {920, 70}, {0, 340}, kTitleColor);
    auto content = UIFactory::CreateRect("Content", panel, {920, 560});
    auto* rect = UIFactory::RectOf(content);
    // Pinned by its top edge 110 below the panel's top, so the list grows downwards. In the
    // 800-high panel that is 290 above the centre, 15 below the title, whose lower edge is at 340
    // - 35 = 305. A height of 560 ends at -270, just above the close button's upper edge at -330 +
    // 45 = -285.
    rect->SetAnchors({0.5f, 1.0f}, {0.5f, 1.0f});
    rect->SetPivot({0.5f, 1.0f});
    rect->SetAnchoredPosition({0, -110});
    auto list = content->AddComponent<VerticalLayoutGroup>();
    list->spacing = 12;
    list->childControlHeight = true;
    list->childForceExpandHeight = false;
    // The height follows the preferred height of the rows and their spacing, so the 560 given
    // above holds only until the first layout.
    content->AddComponent<ContentSizeFitter>()->verticalFit =
        ContentSizeFitter::FitMode::PreferredSize;
    view->content = content;
    Ref<InfoBoxUI> self = view;
    auto close =
        DialogButton(panel, "CloseButton", "GUIUtils/ButtonBlue", "#OK", {0, -330}, EColor::BLUE);
    close->onClick.AddPersistentListener(*view, [self] { self->Hide(); });
    root.SetActive(false);
}

// A row goes inside a box's content, so it has no canvas or background of its own; its width of
// 920 matches the content's.
void BuildInfoTitleRow(GameObject& root) {
    RectTransform::Require(root)->SetSizeDelta({920, 60});
    auto text = UIFactory::CreateText("Text", Ref<GameObject>(root), "", 36, {920, 60});
    text->GetRectTransform()->Stretch();
    text->SetColor(kTitleColor);
}

void BuildInfoRow(GameObject& root) {
    RectTransform::Require(root)->SetSizeDelta({920, 48});
    auto layout = root.AddComponent<InfoBoxTextLayout>();
    auto mark = UIFactory::CreateImage("Mark", Ref<GameObject>(root), "GUIUtils/Bullet", {24, 24});
    auto* markRect = mark->GetRectTransform();
    markRect->SetAnchors({0.0f, 0.5f}, {0.0f, 0.5f});
    markRect->SetAnchoredPosition({20, 0});
    auto text = UIFactory::CreateText("Text", Ref<GameObject>(root), "", 30, {860, 48});
    text->SetAlignment(TextAnchor::MiddleLeft);
    text->SetColor(kTextColor);
    auto* textRect = text->GetRectTransform();
    // Anchored to both sides, 60 narrower than the row and shifted right by 30: in a row 920 wide
    // the text runs from 60 to 920, clear of the mark, which spans 8 to 32.
    textRect->SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    textRect->SetSizeDelta({-60, 0});
    textRect->SetAnchoredPosition({30, 0});
    layout->mark = Ref<GameObject>(mark->GetGameObject());
    layout->infoText = text;
}

// Offers nothing to press, so this box can only be closed from code.
void BuildWheelBox(GameObject& root) {
    Canvas& canvas = DialogRoot(root, DialogTemplates::K_DIALOG_ORDER);
    Dim(root);
    auto view = root.AddComponent<MessageBoxLoadingWheelUI>();
    view->screenInfo = PopUpInfo(root);
    view->canvas = Ref<Canvas>(canvas);
    auto panel = Panel(root, "Panel", {900, 520});
    view->m_title = Label(panel, "Title", 44, {820, 70}, {0, 190}, kTitleColor);
    view->m_text = Label(panel, "Text", 32, {820, 200}, {0, 40}, kTextColor);
    auto wheel = UIFactory::CreateImage("Wheel", panel, "GUIUtils/Wheel", {110, 110});
    wheel->GetRectTransform()->SetAnchoredPosition({0, -160});
    wheel->SetRaycastTarget(false);
    view->loadingWheel = Ref<GameObject>(wheel->GetGameObject());
    root.SetActive(false);
}

void BuildWaitingUI(GameObject& root) {
    Canvas& canvas = DialogRoot(root, DialogTemplates::K_WAITING_ORDER);
    canvas.SetEnabled(false);
    auto blocker = UIFactory::CreateStretched("Blocker", Ref<GameObject>(root));
    // Lighter than the background Dim makes, 0.45 against 0.6, but it covers the whole screen in
    // the same way once the canvas is enabled.
    blocker->AddComponent<Image>()->SetColor({0.0f, 0.0f, 0.0f, 0.45f});
    auto spinner =
        UIFactory::CreateImage("Loading", Ref<GameObject>(root), "GUIUtils/Spinner", {140, 140});
    spinner->SetRaycastTarget(false);
    auto view = root.AddComponent<WaitingUI>();
    view->waitingCanvas = Ref<Canvas>(canvas);
    view->loadingGO = Ref<GameObject>(spinner->GetGameObject());
    view->m_speed = -270.0f;  // clockwise
}

}  // namespace

void DialogTemplates::Register() {
    Prefabs::Register(kMessageBox, BuildMessageBox);
    Prefabs::Register(kYesNoBox, BuildYesNoBox);
    Prefabs::Register(kNewMessageBox, BuildNewMessageBox);
    Prefabs::Register(kTwoOptions, BuildTwoOptions);
    Prefabs::Register(kInfoBox, BuildInfoBox);
    Prefabs::Register(InfoBoxUI::K_TITLE_ROW_TEMPLATE, BuildInfoTitleRow);
    Prefabs::Register(InfoBoxUI::K_INFO_ROW_TEMPLATE, BuildInfoRow);
    Prefabs::Register(kWheelBox, BuildWheelBox);
    Prefabs::Register(std::string(WaitingUI::K_TEMPLATE), BuildWaitingUI);
}

// Must name the same keys as Register: eight go through the loop and the overlay's follows on its
// own, nine in all.
void DialogTemplates::Unregister() {
    for (const char* key :
         {kMessageBox, kYesNoBox, kNewMessageBox, kTwoOptions, kInfoBox,
          InfoBoxUI::K_TITLE_ROW_TEMPLATE, InfoBoxUI::K_INFO_ROW_TEMPLATE, kWheelBox})
        Prefabs::Unregister(key);
    Prefabs::Unregister(WaitingUI::K_TEMPLATE);
}

// A template that cannot be instantiated leaves its reference as it was. A second call makes four
// more dialogs and points refs at the new ones. The one-button box, the two-option box and the
// waiting overlay are not made here.
void DialogTemplates::CreateSceneDialogs(SceneReferences& refs, Transform* parent) {
    if (auto o = Prefabs::Instantiate(kYesNoBox, parent))
        refs.yesNoBox = o->GetComponent<YesNoBoxUI>();
    if (auto o = Prefabs::Instantiate(kNewMessageBox, parent))
        refs.newMessageBox = o->GetComponent<NewMessageBoxUI>();
    if (auto o = Prefabs::Instantiate(kInfoBox, parent))
        refs.infoBoxUI = o->GetComponent<InfoBoxUI>();
    if (auto o = Prefabs::Instantiate(kWheelBox, parent))
        refs.messageBoxLoadingWheel = o->GetComponent<MessageBoxLoadingWheelUI>();
}

}  // namespace Korvane
