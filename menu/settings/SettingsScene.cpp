/*
 * Builds the settings screen with its seven tabs, the name-change pop-up and the rating prompt
 * entirely in code, and returns handles to them. Build runs one builder per page; each creates the
 * widgets, stores them in the fields of the page's component and connects presses to that
 * component's methods. The listeners hold handles that are resolved at press time, so a press on a
 * destroyed target does nothing. Order matters: the name pop-up comes before the account page and
 * the settings component before the rating prompt, because the later one keeps a handle to the
 * earlier.
 */
#include "menu/settings/SettingsScene.h"

#include <string>

#include "connection/ScreenWidgets.h"
#include "foundation/localization/LocalizationManager.h"
#include "foundation/localization/LocalizedUIText.h"
#include "foundation/ui/CheckboxItem.h"
#include "foundation/ui/GradientColor.h"
#include "foundation/ui/SceneReferences.h"
#include "foundation/ui/ScreenTypeInfo.h"
#include "foundation/ui/TabButton.h"
#include "foundation/ui/TabsSystem.h"
#include "menu/debug/DebugPanelScene.h"
#include "menu/settings/ChangeNameUI.h"
#include "menu/settings/LanguageButton.h"
#include "menu/settings/RateScreenUI.h"
#include "menu/settings/SettingsNotificationInfoPopUp.h"
#include "menu/settings/SettingsSection.h"
#include "menu/settings/SettingsSectionAccount.h"
#include "menu/settings/SettingsSectionAudio.h"
#include "menu/settings/SettingsSectionGeneral.h"
#include "menu/settings/SettingsSectionSupportButton.h"
#include "menu/settings/SettingsSupport.h"
#include "menu/settings/SettingsSupportScreens.h"
#include "menu/settings/SettingsUI.h"
#include "platform/core/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/Prefabs.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIFactory.h"

namespace Korvane::SettingsScene {
namespace {

using namespace Platform;
using Localization::Language;

// The pop-ups get the higher order so that they lie over the settings, which can be open beneath
// them.
constexpr int K_SETTINGS_ORDER = 40;
constexpr int K_POPUP_ORDER = 60;
constexpr const char* K_BUTTON = "GUIUtils/ButtonBlue";

// Does nothing for an object without a RectTransform.
void Place(const Ref<GameObject>& object, glm::vec2 at) {
    if (RectTransform* rect = UIFactory::RectOf(object))
        rect->SetAnchoredPosition(at);
}

// Makes a button that calls a method without arguments on target. The target is dereferenced here
// as the listener's owner, so the component must exist before its buttons are made. The listener
// itself keeps only the handle and the method pointer and checks the handle at each press.
template <class T>
Ref<Button> Press(const Ref<GameObject>& parent, std::string name, std::string key, glm::vec2 at,
                  const Ref<T>& target, void (T::*method)(), glm::vec2 size = {320, 90}) {
    return ScreenWidgets::ActionButton(
        parent, std::move(name), K_BUTTON, std::move(key), at, *target,
        [target, method] {
            if (T* t = target.Get())
                (t->*method)();
        },
        size);
}

// Returns the label's object, not the text component, because callers switch it on and off. Within
// this namespace the plain name Text means this function, which is why the component type is
// written Platform::Text below.
Ref<GameObject> Text(const Ref<GameObject>& parent, std::string name, std::string key, glm::vec2 at,
                     glm::vec2 size = {700, 60}) {
    return Ref<GameObject>(
        ScreenWidgets::Label(parent, std::move(name), std::move(key), 30, size, at)
            ->GetGameObject());
}

// A row the player taps; the box in it only shows the state, so the row's
// press flips it and then tells the page, in that order.
Ref<CheckboxItem> Checkbox(const Ref<GameObject>& parent, std::string name, std::string key,
                           glm::vec2 at, const Ref<SettingsSectionGeneral>& page) {
    auto rowImage = UIFactory::CreateImage(std::move(name), parent, "GUI/CheckboxRow", {700, 80});
    Ref<GameObject> row(rowImage->GetGameObject());
    Place(row, at);
    // The button sits on the row and not on the box, so the full 700 x 80 area takes the press.
    auto button = row->AddComponent<Button>();
    auto boxImage = UIFactory::CreateImage("Box", row, "GUI/CheckboxOff", {60, 60});
    Ref<GameObject> boxObject(boxImage->GetGameObject());
    Place(boxObject, {-300, 0});
    auto box = boxObject->AddComponent<CheckboxItem>();
    box->m_checkboxImage = boxImage;
    box->m_stateImages = {"GUI/CheckboxOff", "GUI/CheckboxOn"};
    box->m_text = ScreenWidgets::Label(row, "Label", std::move(key), 30, {560, 60}, {40, 0});
    // All three checkboxes of the page share one handler, so the pressed box is passed along to
    // tell them apart. If either the page or the box is gone, the press is ignored.
    button->onClick.AddPersistentListener(*page, [page, box] {
        SettingsSectionGeneral* p = page.Get();
        CheckboxItem* b = box.Get();
        if (p && b)
            p->OnCheckboxPressed(*b);
    });
    return box;
}

Ref<Slider> VolumeSlider(const Ref<GameObject>& parent, std::string name, std::string key,
                         glm::vec2 at, const Ref<SettingsSectionAudio>& page,
                         void (SettingsSectionAudio::*set)(float)) {
    // This line must stay ahead of the CreateRect call: it copies name for the label, and the next
    // line moves name away. For "MusicSlider" the label is "MusicSliderLabel", placed 50 above the
    // slider.
    Text(parent, name + "Label", std::move(key), at + glm::vec2{0, 50});
    auto object = UIFactory::CreateRect(std::move(name), parent, {600, 40});
    Place(object, at);
    auto slider = object->AddComponent<Slider>();
    // The range is set before the listener is attached, so setting it cannot call the page's
    // setter. The setters therefore receive values from 0 to 1.
    slider->SetMinValue(0);
    slider->SetMaxValue(1);
    slider->onValueChanged.AddPersistentListener(*page, [page, set](float value) {
        if (SettingsSectionAudio* p = page.Get())
            (p->*set)(value);
    });
    return slider;
}

// The pop-ups leave previous empty; only the settings screen itself passes the screen it was
// given.
Ref<ScreenTypeInfo> ScreenInfo(GameObject& object, EScreenType type,
                               const Ref<ScreenTypeInfo>& previous = {}) {
    auto info = object.AddComponent<ScreenTypeInfo>();
    info->screenType = type;
    info->previousScreen = previous;
    return info;
}

// Fills the General page. The canvas root is needed besides the page because the information
// window hangs under the whole settings canvas and not under the tab.
void BuildGeneral(const Ref<GameObject>& page, const Ref<SettingsSectionGeneral>& general,
                  const Ref<GameObject>& canvasRoot) {
    // The chat checkbox has a section object of its own, so it can be hidden without touching the
    // other two rows.
    auto chat = UIFactory::CreateRect("ChatSection", page, {800, 100});
    Place(chat, {0, 300});
    general->chatSectionGO = chat;
    general->chatNotificationsCheck =
        Checkbox(chat, "ChatNotifications", "#chat_notifications", {0, 0}, general);
    general->arenaNotificationsCheck =
        Checkbox(page, "ArenaNotifications", "#arena_notifications", {0, 200}, general);
    general->showChatCheck = Checkbox(page, "ShowChat", "#show_chat", {0, 100}, general);
    Press(page, "UnblockButton", "#unblock_all_characters", {-200, -20}, general,
          &SettingsSectionGeneral::UnblockAllCharacters);
    general->successUnblockText = Text(page, "SuccessUnblockText", "#unblock_success", {200, -20});
    // Starts hidden, since it reports the success of an action not yet taken.
    general->successUnblockText->SetActive(false);

    auto subscription = UIFactory::CreateRect("SubscriptionSection", page, {800, 200});
    Place(subscription, {0, -200});
    general->subscriptionSectionGO = subscription;
    general->cancelSubscriptionButton =
        Press(subscription, "CancelSubscriptionButton", "#cancel_subscription", {0, 40}, general,
              &SettingsSectionGeneral::TryCancelXsollaSubscription);
    // The loading and success texts share the place {0, -40}, so only one of them should be active
    // at a time. Neither is switched off here; the whole section is, so whoever shows the section
    // must also set these two.
    general->cancelSubscriptionLoading =
        Text(subscription, "CancelSubscriptionLoading", "#loading", {0, -40});
    general->cancelSubscriptionSuccessText =
        Text(subscription, "CancelSubscriptionSuccessText", "#subscription_cancelled", {0, -40});
    subscription->SetActive(false);

    // The notifications information, over the settings.
    auto window = ScreenWidgets::ScreenCanvas("NotificationsInfo", K_POPUP_ORDER, canvasRoot);
    Ref<GameObject> windowRoot(window->GetGameObject());
    auto popup = windowRoot->AddComponent<SettingsNotificationInfoPopUp>();
    // The component's fields are filled and the window is switched off again below, so it is ready
    // for its first opening.
    popup->screenInfo = ScreenInfo(*windowRoot, EScreenType::POP_UP);
    Text(windowRoot, "Text", "#notifications_info", {0, 100}, {900, 300});
    Press(windowRoot, "CloseButton", "#OK", {0, -250}, popup,
          &SettingsNotificationInfoPopUp::Close);
    windowRoot->SetActive(false);
    general->notificationsMoreInfoWindow = windowRoot;
    // The action is a lambda because it shows an object instead of calling a page method. The page
    // is still the listener's owner, while the window is captured by its own handle.
    ScreenWidgets::ActionButton(page, "NotificationsInfoButton", K_BUTTON, "?", {400, 250},
                                *general,
                                [windowRoot] {
                                    if (GameObject* w = windowRoot.Get())
                                        w->SetActive(true);
                                },
                                {80, 80});
}

// Three sliders, 200 apart, each tied to its own setter. No starting value is set here, so the
// sliders do not show the saved volumes until something else writes them.
void BuildAudio(const Ref<GameObject>& page, const Ref<SettingsSectionAudio>& audio) {
    audio->musicSlider = VolumeSlider(page, "MusicSlider", "#music_volume", {0, 200}, audio,
                                      &SettingsSectionAudio::SetMusicVolume);
    audio->guiSlider = VolumeSlider(page, "GUISlider", "#gui_volume", {0, 0}, audio,
                                    &SettingsSectionAudio::SetGUIVolume);
    audio->combatFXSlider = VolumeSlider(page, "CombatFXSlider", "#combat_fx_volume", {0, -200},
                                         audio, &SettingsSectionAudio::SetCombatFXVolume);
}

// Needs the finished name pop-up, since the change button captures its handle now; an empty handle
// would leave that button without effect.
void BuildAccount(const Ref<GameObject>& page, const Ref<SettingsSectionAccount>& account,
                  const Ref<ChangeNameUI>& changeName) {
    auto name = ScreenWidgets::Label(page, "Name", "", 34, {600, 60}, {-150, 330});
    name->SetRichText(true);
    account->m_nameText = name;
    ScreenWidgets::ActionButton(page, "ChangeNameButton", K_BUTTON, "#change_name", {350, 330},
                                *account,
                                [changeName] {
                                    if (ChangeNameUI* popup = changeName.Get())
                                        popup->Show();
                                },
                                {260, 80});
    account->m_idText = ScreenWidgets::Label(page, "Id", "", 28, {600, 50}, {-150, 250});
    Press(page, "CopyIdButton", "#copy", {350, 250}, account,
          &SettingsSectionAccount::CopyIdToClipboard, {260, 80});

    // This row and the "NewEmail" row below both lie at {0, 130}, one for the stored address and
    // one for typing a new one. They overlap, so the account component has to keep just one of
    // them active.
    auto current = UIFactory::CreateRect("CurrentEmail", page, {900, 100});
    Place(current, {0, 130});
    account->m_currentEmail = current;
    account->m_currentEmailText =
        ScreenWidgets::Label(current, "Email", "", 30, {600, 60}, {-150, 0});
    Press(current, "ChangeEmailButton", "#change", {350, 0}, account,
          &SettingsSectionAccount::OnChangeEmailButtonPressed, {260, 80});

    auto fresh = UIFactory::CreateRect("NewEmail", page, {900, 100});
    Place(fresh, {0, 130});
    account->m_newEmail = fresh;
    auto input = ScreenWidgets::Input(fresh, "EmailInput", {-150, 0},
                                      InputField::ContentType::EmailAddress, {600, 80});
    account->m_emailInput = input;
    // Every edit of the address is reported to the account component; the text itself is not
    // passed on, so the component has to read it from m_emailInput.
    input->onValueChanged.AddPersistentListener(*account, [account](const std::string&) {
        if (SettingsSectionAccount* a = account.Get())
            a->OnEmailInputValueChanged();
    });
    // Save is a child of the page and not of the "NewEmail" row, so hiding that row does not hide
    // it. That is why its object gets a handle of its own on the next line.
    account->m_saveButton = Press(page, "SaveButton", "#save", {350, 130}, account,
                                  &SettingsSectionAccount::OnSendButtonPressed, {260, 80});
    account->m_saveButtonGO = Ref<GameObject>(account->m_saveButton->GetGameObject());

    auto info = ScreenWidgets::Label(page, "Info", "", 28, {900, 50}, {0, 50});
    info->GetGameObject().AddComponent<GradientColor>();
    account->m_infoText = info;

    Press(page, "LogoutButton", "#logout", {-250, -200}, account,
          &SettingsSectionAccount::OnLogoutButtonPressed);
    Press(page, "DeleteAccountButton", "#delete_account", {250, -200}, account,
          &SettingsSectionAccount::TryDeleteAccount);
}

// Adding a language means adding an entry here; the position follows from its place in the list.
// The ten entries fill five rows.
void BuildLanguages(const Ref<GameObject>& page) {
    struct Entry {
        const char* name;
        Language language;
    };
    const Entry entries[] = {
        {"English", Language::English},   {"Spanish", Language::Spanish},
        {"French", Language::French},     {"German", Language::German},
        {"Italian", Language::Italian},   {"Portuguese", Language::Portuguese},
        {"Chinese", Language::Chinese},   {"Russian", Language::Russian},
        {"Japanese", Language::Japanese}, {"Korean", Language::Korean},
    };
    int i = 0;
    for (const Entry& e : entries) {
        // Even indexes go left and odd ones right, and the integer division i / 2 gives the row.
        // Index 0 lies at {-220, 320}, index 1 at {220, 320} and index 9 at {220, -200}, as 320 -
        // 130 * 4 is -200.
        const glm::vec2 at{i % 2 == 0 ? -220.0f : 220.0f,
                           320.0f - 130.0f * static_cast<float>(i / 2)};
        // The caption is left empty because LanguageButton::Start writes the language's display
        // name into m_text, which is found among the button's children below.
        auto button = UIFactory::CreateButton(e.name, page, K_BUTTON, "", {400, 100});
        Ref<GameObject> object(button->GetGameObject());
        Place(object, at);
        auto language = object->AddComponent<LanguageButton>();
        language->m_language = e.language;
        language->m_text = object->GetComponentInChildren<Platform::Text>(true);
        button->onClick.AddPersistentListener(*language, [language] {
            if (LanguageButton* l = language.Get())
                l->OnClick();
        });
        ++i;
    }
}

// A text whose key is set by code (the tree's and the screens' keys).
Ref<Localization::LocalizedUIText> KeyText(const Ref<GameObject>& parent, std::string name,
                                           glm::vec2 at, glm::vec2 size = {900, 60}) {
    auto text = UIFactory::CreateText(std::move(name), parent, "", 30, size);
    Place(Ref<GameObject>(text->GetGameObject()), at);
    return text->GetGameObject().AddComponent<Localization::LocalizedUIText>();
}

// Registers a recipe under the template name and makes no button yet. The function gets the new
// root object and adds everything to it, so it must not rely on anything from the page being
// built. BuildSupport calls this first, so the template is known before the support page can ask
// for it.
void RegisterSupportButton() {
    Prefabs::Register(std::string(SettingsSupport::K_SUPPORT_BUTTON_TEMPLATE),
                      [](GameObject& root) {
                          Ref<GameObject> object(root);
                          auto image = root.AddComponent<Image>();
                          image->SetSprite(K_BUTTON);
                          if (RectTransform* rect = UIFactory::RectOf(object))
                              rect->SetSizeDelta({800, 90});
                          auto button = root.AddComponent<Button>();
                          auto line = root.AddComponent<SettingsSectionSupportButton>();
                          line->localizedText = KeyText(object, "Text", {0, 0}, {780, 80});
                          button->onClick.AddPersistentListener(*line, [line] {
                              if (SettingsSectionSupportButton* l = line.Get())
                                  l->Click();
                          });
                      });
}

// Builds the support page as five alternative parts: the section list, loading, confirmation, free
// text and mail. Each is stored in SettingsSupport, which the back buttons call to return to the
// first section.
void BuildSupport(const Ref<GameObject>& page, const Ref<SettingsSupport>& support) {
    RegisterSupportButton();
    auto pool = UIFactory::CreateRect("Pool", page, {10, 10});
    // Inactive from the start, so that lines parked under it stay out of sight.
    pool->SetActive(false);
    support->poolHolder = Ref<Transform>(pool->GetTransform());
    support->versionText = ScreenWidgets::Label(page, "Version", "", 26, {600, 40}, {600, -370});

    auto sections = UIFactory::CreateRect("Sections", page, {1700, 760});
    support->sectionsScreen = sections;
    support->sectionTitle = KeyText(sections, "Title", {0, 330});
    auto holder = UIFactory::CreateRect("Lines", sections, {900, 600});
    Place(holder, {0, -40});
    // The layout stacks the holder's children with a gap of 10. The back button is one of these
    // children, so its {0, 0} is only a starting value and its place among its siblings decides
    // where it appears.
    auto layout = holder->AddComponent<VerticalLayoutGroup>();
    layout->spacing = 10;
    support->sectionHolder = Ref<Transform>(holder->GetTransform());
    support->backButton = Ref<Transform>(
        Press(holder, "BackButton", "#BACK", {0, 0}, support, &SettingsSupport::ShowFirstSection)
            ->GetTransform());

    support->loadingScreen = Text(page, "Loading", "#loading", {0, 0});

    auto confirmation = UIFactory::CreateRect("Confirmation", page, {1700, 760});
    auto confirm = confirmation->AddComponent<SettingsSupportConfirmationScreen>();
    confirm->localizedTitleText = KeyText(confirmation, "Title", {0, 250});
    confirm->localizedText = KeyText(confirmation, "Text", {0, 100}, {1200, 200});
    // The rate and OK buttons share the place {0, -200}, so only one should be active at a time.
    // Rate calls the confirmation screen itself, whereas OK calls the support page, which owns the
    // way back.
    confirm->rateButton =
        Ref<GameObject>(Press(confirmation, "RateButton", "#rate_now", {0, -200}, confirm,
                              &SettingsSupportConfirmationScreen::GoToStorePage)
                            ->GetGameObject());
    confirm->okButton = Ref<GameObject>(Press(confirmation, "OkButton", "#OK", {0, -200}, support,
                                              &SettingsSupport::ShowFirstSection)
                                            ->GetGameObject());
    support->confirmationScreen = confirm;

    auto freeText = UIFactory::CreateRect("FreeText", page, {1700, 760});
    auto free = freeText->AddComponent<SettingsSupportSendFreeFeedbackScreen>();
    free->localizedText = KeyText(freeText, "Text", {0, 250});
    free->inputField = ScreenWidgets::Input(freeText, "Input", {0, 50},
                                            InputField::ContentType::Standard, {1200, 250});
    // Lets the player write feedback over several lines; the field is also made 250 high for that.
    free->inputField->SetLineType(InputField::LineType::MultiLineNewline);
    Press(freeText, "SendButton", "#send", {200, -250}, free,
          &SettingsSupportSendFreeFeedbackScreen::OnButtonPress);
    Press(freeText, "BackButton", "#BACK", {-200, -250}, support,
          &SettingsSupport::ShowFirstSection);
    support->freeTextScreen = free;

    auto mail = UIFactory::CreateRect("SendEmail", page, {1700, 760});
    auto mailScreen = mail->AddComponent<SettingsSupportSendEmailScreen>();
    mailScreen->localizedText = KeyText(mail, "Text", {0, 150}, {1200, 200});
    Press(mail, "SendButton", "#support_mail", {200, -200}, mailScreen,
          &SettingsSupportSendEmailScreen::OnPressButton);
    Press(mail, "BackButton", "#BACK", {-200, -200}, support, &SettingsSupport::ShowFirstSection);
    support->sendEmailScreen = mailScreen;

    // All five parts start off, so the component decides which one is seen first. The version
    // label is not in the list and stays visible with each of them.
    for (const Ref<GameObject>& part :
         {sections, support->loadingScreen, confirmation, freeText, mail})
        part->SetActive(false);
}

// The canvas has no parent, unlike the notifications window, so the prompt can appear while the
// settings are closed. The settings handle is kept for the no button, which opens them on the
// support tab.
Ref<RateScreenUI> BuildRatePrompt(const Ref<SettingsUI>& settings) {
    auto canvas = ScreenWidgets::ScreenCanvas("RateScreenCanvas", K_POPUP_ORDER);
    Ref<GameObject> root(canvas->GetGameObject());
    // Switched off before RateScreenUI is added, because its OnEnable announces the screen and
    // should run only when the prompt is really shown.
    root->SetActive(false);
    auto rate = root->AddComponent<RateScreenUI>();
    rate->m_canvas = canvas;
    rate->screenInfo = ScreenInfo(*root, EScreenType::POP_UP);
    rate->settingsUI = settings;

    auto info = ScreenWidgets::Panel(root, "InfoPanel", {1000, 600});
    Text(info, "Text", "#rate_question", {0, 150}, {900, 200});
    Press(info, "YesButton", "#YES", {250, -200}, rate, &RateScreenUI::OnYesButtonClick, {260, 90});
    Press(info, "NoButton", "#NO", {-250, -200}, rate, &RateScreenUI::OnNoButtonClick, {260, 90});
    Press(info, "LaterButton", "#later", {0, -200}, rate, &RateScreenUI::OnLaterButtonClick,
          {200, 90});
    rate->m_infoPanel = info;

    auto offer = ScreenWidgets::Panel(root, "RatePanel", {1000, 600});
    Text(offer, "Text", "#rate_offer", {0, 150}, {900, 200});
    Press(offer, "RateButton", "#rate_now", {250, -200}, rate, &RateScreenUI::RateApp, {260, 90});
    Press(offer, "LaterButton", "#later", {-250, -200}, rate, &RateScreenUI::OnLaterButtonClick,
          {260, 90});
    rate->m_ratePanel = offer;

    auto mail = ScreenWidgets::Panel(root, "EmailPanel", {1000, 600});
    Text(mail, "Text", "#rate_feedback_offer", {0, 150}, {900, 200});
    Press(mail, "SendButton", "#support_mail", {250, -200}, rate, &RateScreenUI::SendFeedbackEmail,
          {260, 90});
    Press(mail, "LaterButton", "#later", {-250, -200}, rate, &RateScreenUI::OnLaterButtonClick,
          {260, 90});
    rate->m_emailPanel = mail;
    // Only the question panel stays active, the same state that ShowCanvas restores.
    offer->SetActive(false);
    mail->SetActive(false);
    return rate;
}

// Also publishes the pop-up in refs, through which code outside the settings can reach it. Like
// the rating prompt, it has a canvas without a parent.
Ref<ChangeNameUI> BuildChangeName(SceneReferences& refs) {
    auto canvas = ScreenWidgets::ScreenCanvas("ChangeNameCanvas", K_POPUP_ORDER);
    Ref<GameObject> root(canvas->GetGameObject());
    root->SetActive(false);
    auto panel = ScreenWidgets::Panel(root, "Panel", {1000, 600});
    auto popup = root->AddComponent<ChangeNameUI>();
    popup->screenInfo = ScreenInfo(*root, EScreenType::POP_UP);
    ScreenWidgets::Label(panel, "Title", "#change_name", 40, {900, 70}, {0, 220});
    // The input has to be stored before the first activation: ChangeNameUI::Awake sets the limit
    // and the character checks on it and skips them all if the field is empty.
    popup->m_nameInput =
        ScreenWidgets::Input(panel, "NameInput", {0, 80}, InputField::ContentType::Standard);
    popup->errorNameTakenMessage = Text(panel, "NameTaken", "#name_taken", {0, 0});
    popup->errorNameTakenMessage->SetActive(false);
    popup->loading = Text(panel, "Loading", "#loading", {0, -100});
    popup->loading->SetActive(false);
    popup->sendButton = Press(panel, "SendButton", "#change_name", {150, -200}, popup,
                              &ChangeNameUI::SendChangeName);
    Press(panel, "CloseButton", "#close", {-250, -200}, popup, &ChangeNameUI::Close, {200, 90});
    const Ref<ChangeNameUI> handle = popup;
    // This listener only updates the send button. The cleaning of pasted text is a second listener
    // that ChangeNameUI adds to the same event in Awake.
    popup->m_nameInput->onValueChanged.AddPersistentListener(*popup, [handle](const std::string&) {
        if (ChangeNameUI* p = handle.Get())
            p->CheckInputNotEmpty();
    });
    refs.changeNameUI = popup;
    return popup;
}

}  // namespace

// Everything is created inactive: the three canvases are switched off as soon as they exist, and
// the caller shows them through the returned handles. The scope object must live until the end of
// the function, so it has to stay a named local.
Objects Build(SceneReferences& refs, const Ref<ScreenTypeInfo>& previous) {
    // Complete before any Awake, as a scene's objects are.
    ConstructionScope scope;
    Objects out;
    out.changeName = BuildChangeName(refs);

    auto canvas = ScreenWidgets::ScreenCanvas("SettingsCanvas", K_SETTINGS_ORDER);
    Ref<GameObject> root(canvas->GetGameObject());
    root->SetActive(false);
    out.canvas = canvas;
    auto settings = root->AddComponent<SettingsUI>();
    out.screen = settings;
    // The one screen here of the base type, and the one that records where the player came from.
    settings->screenInfo = ScreenInfo(*root, EScreenType::BASE_SCREEN, previous);
    settings->titleText = ScreenWidgets::Label(root, "Title", "#SETTINGS", 48, {800, 80}, {0, 480});
    // Replaces the text set by Label with the same entry in capitals.
    settings->titleText->SetText(Localization::LocalizationManager::GetLocalizedValue(
        "#SETTINGS", Localization::ChangeCase::Uppercase));
    settings->closeButton = Ref<GameObject>(Press(root, "CloseButton", "#close", {820, 480},
                                                  settings, &SettingsUI::CloseSettings, {160, 80})
                                                ->GetGameObject());
    Press(root, "SupportMailButton", "#support_mail", {-600, -470}, settings,
          &SettingsUI::OnSupportButtonPressed);
    Press(root, "CommunityButton", "#community", {600, -470}, settings,
          &SettingsUI::OnDiscordButtonPressed);

    auto bar = UIFactory::CreateRect("Tabs", root, {1700, 100});
    Place(bar, {0, 380});
    auto tabs = bar->AddComponent<TabsSystem>();
    // The tab buttons do not overlap, so the selected one need not be moved to the front.
    tabs->putTabButtonTopWhenSelected = false;
    settings->tabsSystem = tabs;
    auto pages = UIFactory::CreateRect("Pages", root, {1700, 800});
    Place(pages, {0, -40});

    // Index 0 opens by default, 5 is the support tab.
    const char* names[] = {"General", "Audio",   "Account", "Language",
                           "Credits", "Support", "Quality"};
    const char* labels[] = {"#general", "#audio",   "#account", "#language",
                            "#credits", "#support", "#quality"};
    // Seven tabs 240 apart are centred on the bar: the first is at -720 and the last at -720 + 6 *
    // 240 = 720. At a width of 230 this leaves gaps of 10 and a total of 1670 within the bar's
    // 1700. Another tab would need new numbers.
    float x = -720.0f;
    for (int i = 0; i < 7; ++i, x += 240.0f) {
        auto button =
            UIFactory::CreateButton(std::string(names[i]) + "Tab", bar, "GUI/Tab", "", {230, 90});
        Place(Ref<GameObject>(button->GetGameObject()), {x, 0});
        if (auto label = button->GetGameObject().GetComponentInChildren<Platform::Text>(true))
            label->SetText(Localization::LocalizationManager::GetLocalizedValue(labels[i]));
        auto tab = button->GetGameObject().AddComponent<TabButton>();
        tab->ownButton = button;
        tab->selectedSprite = "GUI/TabSelected";
        tab->unselectedSprite = "GUI/Tab";
        tab->imageToChange = button->GetGameObject().GetComponent<Image>();
        // The index is captured by value, so each button keeps its own; a reference would point at
        // a loop variable that no longer exists.
        button->onClick.AddPersistentListener(*settings, [tabs, i] {
            if (TabsSystem* t = tabs.Get())
                t->SetButtonAsSelected(i);
        });
        // Button and section are matched by position. Each case below must therefore push exactly
        // one section, or all later tabs would open the wrong page.
        tabs->tabButtons.push_back(tab);

        auto page = UIFactory::CreateRect(names[i], pages, {1700, 800});
        // Pages start hidden and lie on top of one another in the same area, so only the selected
        // one may be active.
        page->SetActive(false);
        // The case numbers follow the order of names and labels above; moving a tab means changing
        // all three together.
        switch (i) {
            case 0: {
                auto general = page->AddComponent<SettingsSectionGeneral>();
                settings->settingsGeneral = general;
                BuildGeneral(page, general, root);
                tabs->sections.push_back(general);
                break;
            }
            case 1: {
                auto audio = page->AddComponent<SettingsSectionAudio>();
                BuildAudio(page, audio);
                tabs->sections.push_back(audio);
                break;
            }
            case 2: {
                auto account = page->AddComponent<SettingsSectionAccount>();
                settings->settingsAccount = account;
                BuildAccount(page, account, out.changeName);
                tabs->sections.push_back(account);
                break;
            }
            // The language buttons act on their own, so the section component is added without any
            // fields to fill.
            case 3:
                BuildLanguages(page);
                tabs->sections.push_back(page->AddComponent<ChangeLanguageUI>());
                break;
            case 4:
                tabs->sections.push_back(page->AddComponent<SettingsSectionCredits>());
#ifdef KORVANE_DEBUG
                // The developer panel opens from the credits in debug builds.
                DebugPanelScene::Build(page);
#endif
                break;
            case 5: {
                auto support = page->AddComponent<SettingsSupport>();
                BuildSupport(page, support);
                tabs->sections.push_back(support);
                break;
            }
            // Only index 6, the quality page, arrives here; a new tab without its own case would
            // silently become a second quality page.
            default:
                tabs->sections.push_back(page->AddComponent<SettingsSectionQuality>());
                break;
        }
    }
    // Comes last because it needs the settings component, which did not exist when the name pop-up
    // was built.
    out.rate = BuildRatePrompt(settings);
    return out;
}

}  // namespace Korvane::SettingsScene
