/*
 * Builds the chat's objects in code: templates for the lines and conversation entries, the chat
 * window, and the pop-up on a player. Both Build overloads go through BuildWindow, which registers
 * the templates, assembles the window under an inactive root and stores the pop-up in
 * SceneReferences. One overload then adds a chat button, badge and preview of its own, while the
 * other borrows those of the main menu. Each wakes the root last, so ChatUI becomes active with
 * its references already set. Listeners hold a Ref to their target and test it before use.
 */
#include "menu/chat/ChatScene.h"

#include "connection/ScreenWidgets.h"
#include "foundation/ui/ContentFitterRefresh.h"
#include "foundation/ui/NotificationCircle.h"
#include "foundation/ui/PopUpUI.h"
#include "foundation/ui/SceneReferences.h"
#include "foundation/ui/ScreenTypeInfo.h"
#include "menu/DownMenuUI.h"
#include "menu/DropDownMenuUI.h"
#include "menu/MainMenuUI.h"
#include "menu/chat/ChatBackHelper.h"
#include "menu/chat/ChatConversationChannel.h"
#include "menu/chat/ChatConversationPrivate.h"
#include "menu/chat/ChatInteractionWindow.h"
#include "menu/chat/ChatLanguageChannels.h"
#include "menu/chat/ChatLine.h"
#include "menu/chat/ChatMenuLink.h"
#include "menu/chat/ChatUI.h"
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

using Platform::GameObject;
using Platform::Ref;
using Platform::UIFactory::CreateImage;
using Platform::UIFactory::CreateRect;
using Platform::UIFactory::CreateText;
using Platform::UIFactory::RectOf;

// Besides sizing the templates, the line size is also that of the message list, and the entry size
// that of the language button.
constexpr glm::vec2 K_LINE_SIZE{1100, 56};
constexpr glm::vec2 K_ENTRY_SIZE{380, 80};

void At(const Ref<GameObject>& object, glm::vec2 position) {
    RectOf(object)->SetAnchoredPosition(position);
}

// Builds one holder for a single digit and a wider one, 56 against 44, for two, each with its own
// text. SetNumber comes after the circle's fields are assigned, so the badge starts from 0 with
// its parts in place.
Ref<NotificationCircle> MakeBadge(const Ref<GameObject>& parent, glm::vec2 at) {
    auto badge = CreateRect("NotificationCircle", parent, {44, 44});
    At(badge, at);
    auto circle = badge->AddComponent<NotificationCircle>();
    circle->singleDigitGO =
        Ref<GameObject>(CreateImage("Single", badge, "GUI/Badge", {44, 44})->GetGameObject());
    circle->doubleDigitGO =
        Ref<GameObject>(CreateImage("Double", badge, "GUI/Badge", {56, 44})->GetGameObject());
    circle->whiteCircle =
        Ref<GameObject>(CreateImage("Circle", badge, "GUI/BadgeCircle", {44, 44})->GetGameObject());
    circle->singleNumberText = CreateText("Number", circle->singleDigitGO, "", 28, {44, 44});
    circle->doubleNumberText = CreateText("Number", circle->doubleDigitGO, "", 28, {56, 44});
    // The numbers do not catch touches themselves, so they do not stand in the way of the button
    // the badge sits on.
    circle->singleNumberText->SetRaycastTarget(false);
    circle->doubleNumberText->SetRaycastTarget(false);
    circle->SetNumber(0);
    return circle;
}

// A press on the object calls action while owner lives.
template <class Owner, class F>
void OnPress(const Ref<GameObject>& object, Owner& owner, F action) {
    // An object that already has a Button keeps it and gains a listener, as the language button
    // does; a plain image, such as the chat button, gets a new one.
    auto button = object->GetComponent<Platform::Button>();
    if (!button)
        button = object->AddComponent<Platform::Button>();
    Ref<Owner> kept(owner);
    button->onClick.AddPersistentListener(owner, [kept, action] {
        if (kept)
            action(*kept);
    });
}

// Makes one chat line on the given root. The texts and the icon ignore touches, so a press
// anywhere on the line reaches the clear image and the single Button on the root.
void BuildLine(GameObject& root) {
    Ref<GameObject> self(root);
    root.AddComponent<Platform::RectTransform>()->SetSizeDelta(K_LINE_SIZE);
    // A clear image so the whole line takes a press.
    root.AddComponent<Platform::Image>()->SetColor({0, 0, 0, 0});
    auto line = root.AddComponent<ChatLine>();
    // Places are measured from the line's middle. The time, 160 wide at -470, starts at the left
    // edge, -550; the message, 880 wide at 90, runs from -350 to 530; the rank icon sits between
    // them at -375.
    auto time = CreateText("Time", self, "", 26, {160, 56});
    At(Ref<GameObject>(time->GetGameObject()), {-470, 0});
    time->SetRaycastTarget(false);
    auto message = CreateText("Message", self, "", 26, {880, 56});
    At(Ref<GameObject>(message->GetGameObject()), {90, 0});
    message->SetRaycastTarget(false);
    auto rank = CreateImage("RankIcon", self, "GUI/RankIcon", {40, 40});
    At(Ref<GameObject>(rank->GetGameObject()), {-375, 0});
    rank->SetRaycastTarget(false);
    line->timeText = time;
    line->messageText = message;
    line->rankIcon = Ref<GameObject>(rank->GetGameObject());
    // Hidden until SetValues finds a rank above 0.
    line->rankIcon->SetActive(false);
    OnPress(self, *line, [](ChatLine& l) { l.OnChatLinePressed(); });
}

// The part private and channel entries have in common. The entry component must be on the root
// already, because its unselectedSprite gives the image its first look and its fields receive the
// parts made here.
void BuildEntry(GameObject& root, ChatConversation& entry) {
    Ref<GameObject> self(root);
    root.AddComponent<Platform::RectTransform>()->SetSizeDelta(K_ENTRY_SIZE);
    auto image = root.AddComponent<Platform::Image>();
    image->SetSprite(entry.unselectedSprite);
    entry.imageToChange = image;
    entry.conversationNameText = CreateText("Name", self, "", 28, {300, 70});
    entry.conversationNameText->SetRaycastTarget(false);
    entry.notificationCircle = MakeBadge(self, {165, 25});
    OnPress(self, entry, [](ChatConversation& e) { e.OnChatPressed(true); });
}

// Adds a close button to the common entry. At 165, -15 and 50 square it reaches exactly to the
// entry's right and lower edges, 190 and -40, below the badge in the upper right.
void BuildPrivateEntry(GameObject& root) {
    auto entry = root.AddComponent<ChatConversationPrivate>();
    BuildEntry(root, *entry);
    auto close = Platform::UIFactory::CreateButton("CloseButton", Ref<GameObject>(root),
                                                   "GUI/CloseSmall", "", {50, 50});
    At(Ref<GameObject>(close->GetGameObject()), {165, -15});
    entry->closeButton = Ref<GameObject>(close->GetGameObject());
    // The lambda needs the private type, as OnCloseConversationPress is called on it, so the entry
    // is caught here and not through BuildEntry's base reference.
    Ref<ChatConversationPrivate> kept(entry);
    close->onClick.AddPersistentListener(*entry, [kept] {
        if (kept)
            kept->OnCloseConversationPress();
    });
}

void BuildChannelEntry(GameObject& root) {
    auto entry = root.AddComponent<ChatConversationChannel>();
    BuildEntry(root, *entry);
}

Ref<GameObject> VerticalList(const Ref<GameObject>& parent, std::string name, glm::vec2 size,
                             glm::vec2 at, float spacing) {
    auto list = CreateRect(std::move(name), parent, size);
    At(list, at);
    // The pivot at the top middle makes the given position the list's upper edge. "Conversations",
    // 700 high at 330, therefore reaches from 330 down to -370.
    RectOf(list)->SetPivot({0.5f, 1.0f});
    auto layout = list->AddComponent<Platform::VerticalLayoutGroup>();
    layout->spacing = spacing;
    // Children keep the size they were built with; the layout only stacks them with the given
    // spacing.
    layout->childControlHeight = false;
    layout->childControlWidth = false;
    layout->childForceExpandHeight = false;
    layout->childForceExpandWidth = false;
    return list;
}

// Builds the pop-up on a canvas of its own and returns it still inactive. Lines and entries do not
// each own one: they share this window through SceneReferences.
Ref<ChatInteractionWindow> BuildInteractionWindow() {
    auto canvas =
        Platform::UIFactory::CreateCanvas("ChatInteractionWindow", ChatScene::K_POP_UP_ORDER);
    Ref<GameObject> root(canvas->GetGameObject());
    // Built hidden: the window announces itself as a screen whenever it is enabled.
    root->SetActive(false);
    // The dimmed background takes every touch outside the panel.
    Platform::UIFactory::CreateStretched("Background", root)
        ->AddComponent<Platform::Image>()
        ->SetColor({0, 0, 0, 0.6f});
    auto panel = ScreenWidgets::Panel(root, "Panel", {760, 420});
    auto window = root->AddComponent<ChatInteractionWindow>();
    window->ownCanvas = canvas;
    // The screen info is attached and marked as a pop-up while the root is inactive, so it is
    // complete before the window is first enabled.
    auto info = root->AddComponent<ScreenTypeInfo>();
    info->screenType = EScreenType::POP_UP;
    window->screenInfo = info;
    window->title = CreateText("Title", panel, "", 40, {700, 70});
    At(Ref<GameObject>(window->title->GetGameObject()), {0, 140});
    // Empty rects that mark places for the buttons. The left and right ones match where the
    // open-chat and block buttons are built, -180 and 180 at -80, and the centre one lies halfway
    // between.
    window->leftPos = CreateRect("LeftPos", panel, {10, 10});
    At(window->leftPos, {-180, -80});
    window->rightPos = CreateRect("RightPos", panel, {10, 10});
    At(window->rightPos, {180, -80});
    window->centerPos = CreateRect("CenterPos", panel, {10, 10});
    At(window->centerPos, {0, -80});
    // The button's object is kept, not the button, so the window can show, hide or move it as a
    // whole.
    window->openChatGO =
        Ref<GameObject>(ScreenWidgets::ActionButton(panel, "OpenChatButton", "GUI/ButtonBlue",
                                                    "#chat_open_chat", {-180, -80}, *window,
                                                    [w = Ref<ChatInteractionWindow>(window)] {
                                                        if (w)
                                                            w->OnOpenChatButtonPress();
                                                    })
                            ->GetGameObject());
    window->blockGO =
        Ref<GameObject>(ScreenWidgets::ActionButton(panel, "BlockButton", "GUI/ButtonRed",
                                                    "#chat_block", {180, -80}, *window,
                                                    [w = Ref<ChatInteractionWindow>(window)] {
                                                        if (w)
                                                            w->OnBlockButtonPress();
                                                    })
                            ->GetGameObject());
    window->banGO =
        Ref<GameObject>(ScreenWidgets::ActionButton(panel, "BanButton", "GUI/ButtonGrey",
                                                    "#chat_ban", {0, 60}, *window,
                                                    [w = Ref<ChatInteractionWindow>(window)] {
                                                        if (w)
                                                            w->OnBanButtonPress();
                                                    })
                            ->GetGameObject());
    window->banGO->SetActive(false);
    // 60 square at 340, 170, this leaves 10 units to the panel's right and upper edges, which lie
    // at 380 and 210.
    ScreenWidgets::ActionButton(panel, "CloseButton", "GUI/CloseSmall", "", {340, 170}, *window,
                                [w = Ref<ChatInteractionWindow>(window)] {
                                    if (w)
                                        w->Close();
                                },
                                {60, 60});
    return window;
}

}  // namespace

// Must run before a template is instantiated by name. BuildWindow calls it first, so the preview
// in Build and the prefab names given to ChatUI can rely on it.
void ChatScene::RegisterTemplates() {
    Platform::Prefabs::Register(K_LINE_TEMPLATE, BuildLine);
    Platform::Prefabs::Register(K_PRIVATE_TEMPLATE, BuildPrivateEntry);
    Platform::Prefabs::Register(K_CHANNEL_TEMPLATE, BuildChannelEntry);
}

// The form without a main menu: the chat brings its own button, badge and preview line, placed
// directly under the chat's root so that they stay when the panel is hidden.
Ref<ChatUI> ChatScene::Build(SceneReferences& refs) {
    Ref<ChatUI> chat = BuildWindow(refs);
    Ref<GameObject> root(chat->GetGameObject());

    // A bottom-bar chat button with its badge, and a preview line, of its own.
    auto chatButton = CreateImage("ChatButton", root, "GUI/ChatButton", {140, 120});
    // Anchored to the lower right corner. With a size of 140 by 120, the offset of -110, 80 leaves
    // 40 units to the right edge and 20 below.
    RectOf(Ref<GameObject>(chatButton->GetGameObject()))->SetAnchors({1, 0}, {1, 0});
    At(Ref<GameObject>(chatButton->GetGameObject()), {-110, 80});
    chat->chatButton = Ref<GameObject>(chatButton->GetGameObject());
    // The badge is a child of the button, so it disappears with it while the panel is open and
    // comes back with it.
    chat->chatNotificationCircle = MakeBadge(chat->chatButton, {55, 45});
    // The press goes through ChatMenuLink and not straight to OpenChat, so the check for a
    // character class applies. The chat is passed as owner for its lifetime alone.
    OnPress(chat->chatButton, *chat, [](ChatUI&) { ChatMenuLink::OnChatButtonPressed(); });
    // The preview is an ordinary line from the template, hung 160 below the top edge. Without its
    // tag it reads "author: text".
    if (auto preview = Platform::Prefabs::Instantiate(K_LINE_TEMPLATE, &root->GetTransform())) {
        preview->SetName("ChatPreview");
        RectOf(preview)->SetAnchors({0.5f, 1}, {0.5f, 1});
        At(preview, {0, -160});
        chat->chatPreview = preview->GetComponent<ChatLine>();
        chat->chatPreview->showTag = false;
        // The preview only shows; a press opens nothing.
        if (auto button = preview->GetComponent<Platform::Button>())
            button->SetInteractable(false);
    }
    root->SetActive(true);
    return chat;
}

// The form with a main menu: no button or badge is created, and ChatUI refers to the bar's own. A
// menu without a bottom bar or a top menu leaves the matching references unset, and ChatMenuLink
// then skips them.
Ref<ChatUI> ChatScene::Build(SceneReferences& refs, MainMenuUI& menu) {
    Ref<ChatUI> chat = BuildWindow(refs);
    menu.chatContainer = chat->chatContainer;
    if (DownMenuUI* down = menu.m_downMenuUI.Get()) {
        chat->chatButton = down->m_chatButton;
        chat->chatNotificationCircle = down->chatNotificationCircle;
        chat->settingsButton = down->m_settingsButton;
        chat->backButton = down->m_backButton;
        // Setting this hook is what makes ChatMenuLink::OnChatButtonPressed hand presses to the
        // bar. The hook belongs to the bar and may outlast the chat, hence the test at each call.
        down->openChat = [chat] {
            if (chat)
                chat->OpenChat();
        };
    }
    if (DropDownMenuUI* top = menu.m_dropDownMenuUI.Get()) {
        if (GameObject* preview = top->m_chatPreviewGO.Get()) {
            // The line is added to the menu's existing preview object and gets a message text but
            // no time text or rank icon; ChatLine tests both before use, so those parts are simply
            // left out.
            auto line = preview->AddComponent<ChatLine>();
            line->showTag = false;
            line->messageText = preview->GetComponentInChildren<Platform::Text>(true);
            chat->chatPreview = line;
        }
    }
    // Comes last, when the menu's buttons and preview are already connected.
    chat->GetGameObject().SetActive(true);
    return chat;
}

// Returns the window with its root still inactive. The caller must finish the button, badge and
// preview references and then activate the root; until then ChatUI does not wake.
Ref<ChatUI> ChatScene::BuildWindow(SceneReferences& refs) {
    RegisterTemplates();
    auto canvas = Platform::UIFactory::CreateCanvas("ChatCanvas", K_CHAT_ORDER);
    Ref<GameObject> root(canvas->GetGameObject());
    // Made inactive: the window wakes once every part of it is in place.
    root->SetActive(false);
    auto chat = root->AddComponent<ChatUI>();
    // These hold template names, the same ones RegisterTemplates has just registered, not objects.
    chat->chatLinePrefab = K_LINE_TEMPLATE;
    chat->chatConversationPrivatePrefab = K_PRIVATE_TEMPLATE;
    chat->chatConversationChannelPrefab = K_CHANNEL_TEMPLATE;

    // The panel, over everything but the bottom bar.
    auto panel = CreateRect("ChatPanel", root, {1920, 940});
    // 940 high and centred at 70, the panel spans -400 to 540 around the canvas's middle, which
    // leaves the strip below -400 to the bottom bar.
    At(panel, {0, 70});
    panel->AddComponent<Platform::Image>()->SetColor({0.05f, 0.05f, 0.08f, 0.95f});
    auto panelInfo = panel->AddComponent<ScreenTypeInfo>();
    panelInfo->screenType = EScreenType::POP_UP;
    // The back helper shares the panel's own screen info, so both speak of the same screen.
    panel->AddComponent<ChatBackHelper>()->screenInfo = panelInfo;
    chat->chatContainer = panel;

    chat->chatTitle = CreateText("Title", panel, "", 40, {900, 70});
    At(Ref<GameObject>(chat->chatTitle->GetGameObject()), {170, 420});
    // Closing is requested through ScreenContract and not done on the panel directly, which is why
    // the action ignores the chat.
    ScreenWidgets::ActionButton(panel, "CloseButton", "GUI/CloseSmall", "", {900, 420}, *chat,
                                [] { ScreenContract::RequestClose(); }, {80, 80});

    // Left column: the language button, its channel list, the private entries.
    auto languages = Platform::UIFactory::CreateButton("LanguageChannels", panel,
                                                       "GUI/ChatLanguage", "", K_ENTRY_SIZE);
    At(Ref<GameObject>(languages->GetGameObject()), {-720, 380});
    auto languageButton = languages->GetGameObject().AddComponent<ChatLanguageChannels>();
    languageButton->imageToChange = languages->GetGameObject().GetComponent<Platform::Image>();
    languageButton->channelName =
        languages->GetGameObject().GetComponentInChildren<Platform::Text>(true);
    // Goes through OnPress, which finds the Button that CreateButton made and adds the listener to
    // it.
    OnPress(Ref<GameObject>(languages->GetGameObject()), *languageButton,
            [](ChatLanguageChannels& l) { l.OnButtonPresed(); });
    chat->languageChannelsButton = languageButton;

    chat->chatPrivateParentTransform =
        VerticalList(panel, "Conversations", {380, 700}, {-720, 330}, 8);
    auto languagesWindow = CreateImage("LanguagesWindow", panel, "GUI/Panel", {400, 600});
    At(Ref<GameObject>(languagesWindow->GetGameObject()), {-300, 60});
    languageButton->languagesWindow = Ref<GameObject>(languagesWindow->GetGameObject());
    // The channels hang inside the languages window, so hiding the window hides them too. 580 high
    // from 290, the list leaves 10 units above and below in the 600 high window.
    chat->chatChannelParentTransform =
        VerticalList(languageButton->languagesWindow, "Channels", {380, 580}, {0, 290}, 8);
    // Starts closed, in keeping with showLanguagesWindow being true at first: the next press on
    // the selected button opens it.
    languageButton->languagesWindow->SetActive(false);

    // The lines.
    auto messages = VerticalList(panel, "Messages", K_LINE_SIZE, {170, 340}, 4);
    // The list is as high as one line; its pivot at the top lets further lines follow downwards
    // from 340.
    chat->messagesContent = messages;
    chat->contentFitterRefresh = messages->AddComponent<ContentFitterRefresh>();
    chat->m_sampleText = CreateRect("SampleText", panel, {10, 10});
    At(chat->m_sampleText, {170, 340});
    chat->loadingWheel = Ref<GameObject>(
        CreateImage("LoadingWheel", panel, "GUI/LoadingWheel", {80, 80})->GetGameObject());
    At(chat->loadingWheel, {170, 0});
    // The pool is inactive, so lines parked under it do not show. It hangs from the root and not
    // from the panel, apart from the lines on display.
    auto pool = CreateRect("LinePool", root, {10, 10});
    pool->SetActive(false);
    chat->chatLinePoolTransform = pool;

    // The send controls, and their greyed copies below the chat level.
    chat->m_inputText = ScreenWidgets::Input(
        panel, "InputField", {40, -400}, Platform::InputField::ContentType::Standard, {1100, 90});
    // Has the place and size of the real input field, so either can stand in for the other. It is
    // a button, so a press on it still reaches ChatUI, whereas the greyed send button is a bare
    // image without a listener.
    auto inactiveInput = ScreenWidgets::ActionButton(panel, "InactiveInputField",
                                                     "GUI/InputFieldGrey", "", {40, -400}, *chat,
                                                     [c = Ref<ChatUI>(chat)] {
                                                         if (c)
                                                             c->OnInactiveInputFieldPress();
                                                     },
                                                     {1100, 90});
    chat->m_inactiveInputText = Ref<GameObject>(inactiveInput->GetGameObject());
    chat->activeSendButton =
        Ref<GameObject>(ScreenWidgets::ActionButton(panel, "SendButton", "GUI/ButtonGreen",
                                                    "#chat_send", {780, -400}, *chat,
                                                    [c = Ref<ChatUI>(chat)] {
                                                        if (c)
                                                            c->OnSendButtonPressed();
                                                    },
                                                    {260, 90})
                            ->GetGameObject());
    auto inactiveSend = CreateImage("SendButtonInactive", panel, "GUI/ButtonGrey", {260, 90});
    At(Ref<GameObject>(inactiveSend->GetGameObject()), {780, -400});
    chat->inactiveSendButton = Ref<GameObject>(inactiveSend->GetGameObject());
    // The window starts with the working controls on show and the greyed copies hidden.
    chat->m_inactiveInputText->SetActive(false);
    chat->inactiveSendButton->SetActive(false);
    // The panel has its own active state: waking the root starts ChatUI and leaves the panel
    // closed until the chat is opened.
    panel->SetActive(false);

    // Stored where ChatLine::OnChatLinePressed looks it up; without it a press on a line does
    // nothing.
    refs.chatInteractionWindow = BuildInteractionWindow();
    return chat;
}

}  // namespace Korvane
