/*
 * Leads the player through two panels, first the address and then the code, with one server
 * command behind each action button. A press attaches a handler to a static event of CoreManager
 * and sends the command; the reply detaches the handler and then either moves on or shows the
 * error and gives the button back. Both steps share m_userEmail, taken from the input at the first
 * request and sent again with the code. A handler id of 0 means that no reply is awaited.
 */
#include "connection/recovery/RecoveryUI.h"

#include <algorithm>
#include <string>

#include <nlohmann/json.hpp>

#include "connection/ConnectionManager.h"
#include "connection/CoreManager.h"
#include "connection/ScreenWidgets.h"
#include "connection/notifications/AnalyticsManager.h"
#include "foundation/localization/LocalizationManager.h"
#include "foundation/localization/ServerErrorText.h"
#include "foundation/settings/GameState.h"
#include "foundation/ui/GradientColor.h"
#include "foundation/ui/SetShown.h"
#include "foundation/util/TextColorUtils.h"
#include "platform/core/Log.h"
#include "platform/core/Loose.h"
#include "platform/core/Time.h"
#include "platform/core/Trace.h"
#include "platform/core/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIFactory.h"
#include "platform/ui/Utf8.h"

namespace Korvane {
namespace {

using namespace Platform;

constexpr const char* K_TAG = "RecoveryUI";
constexpr std::string_view K_RECOVERY_CODE_EVENT = "FTUE_Click Recovery Code";

// Compares the characters directly. Unlike std::isspace it depends on no locale, and it accepts
// the negative char values that bytes of UTF-8 text can have.
bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// Cuts the view at both ends and copies once at the end: " 12 34\n" becomes "12 34", with the
// inner blank kept. Text made only of blanks becomes empty.
std::string Trimmed(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return std::string(text);
}

// The server's "error_type": "" on success. A reply without it (or with
// something that is no text) cannot be a success, so it reads as the
// generic error.
std::string ErrorTypeOf(const nlohmann::ordered_json& reply) {
    const auto* value = Loose::Find(reply, "error_type");
    if (!value || value->is_null() || value->is_structured())
        return "#ERR_GENERIC";
    return Loose::ToText(*value);
}

// One "recovery" trace line per step the player sees; never the code.
void TraceStep(std::string_view step, std::string_view error = {}) {
    if (!Trace::Active())
        return;
    nlohmann::ordered_json fields;
    fields["step"] = step;
    // The "error" field is left out when there is none, so its presence alone marks a failed step.
    if (!error.empty())
        fields["error"] = error;
    Trace::Emit("recovery", fields);
}

// Sets text and colour together, because the same line shows confirmations in white and errors in
// red; changing the text alone would keep the colour of the message before it.
void SetMessage(const Ref<Text>& line, std::string shown, EColor gradient) {
    Text* text = line.Get();
    if (!text)
        return;
    text->SetText(std::move(shown));
    auto effect = text->GetGameObject().GetComponent<GradientColor>();
    TextColorUtils::SetTextGradientColor(effect.Get(), gradient);
}

// One step of the screen: a panel with its title bar, an input, the action
// button and the message line, plus a close button in the corner.
struct StepView {
    Ref<GameObject> root;
    Ref<RectTransform> titleBar;
    Ref<Text> title;
    Ref<InputField> input;
    Ref<Button> action;
    Ref<Text> info;
};

// Both steps come from this one layout and differ only in names, keys, input type and callbacks.
// The returned view is temporary: Create copies its references into the screen's fields, which the
// other methods use.
StepView BuildStep(RecoveryUI& screen, const Ref<GameObject>& parent, const char* name,
                   const char* titleKey, InputField::ContentType inputType, const char* actionName,
                   const char* actionKey, std::function<void()> onAction,
                   std::function<void()> onClose) {
    StepView step;
    step.root = ScreenWidgets::Panel(parent, name, {1000, 620});
    // The bar starts at the minimum width; ModifyTitleSize later widens it to suit the title.
    auto bar = UIFactory::CreateImage("TitleBar", step.root, "GUIUtils/TitleBar",
                                      {RecoveryUI::K_BACKGROUND_MIN_WIDTH, 90});
    bar->GetRectTransform()->SetAnchoredPosition({0, 265});
    step.titleBar = Ref<RectTransform>(bar->GetRectTransform());
    step.title = ScreenWidgets::Label(Ref<GameObject>(bar->GetGameObject()), "Title", titleKey, 44,
                                      {900, 80}, {0, 0});
    step.input = ScreenWidgets::Input(step.root, "Input", {0, 90}, inputType);
    step.action = ScreenWidgets::ActionButton(step.root, actionName, "GUIUtils/ButtonBlue",
                                              actionKey, {0, -60}, screen, std::move(onAction));
    step.info = ScreenWidgets::Label(step.root, "Info", "", 30, {900, 80}, {0, -200});
    // SetMessage looks this component up on the line to colour it.
    step.info->GetGameObject().AddComponent<GradientColor>();
    ScreenWidgets::ActionButton(step.root, "CloseButton", "GUIUtils/ButtonClose", "X", {450, 265},
                                screen, std::move(onClose), {90, 90});
    return step;
}

}  // namespace

Ref<RecoveryUI> RecoveryUI::Create(const Ref<GameObject>& parent) {
    auto holder = UIFactory::CreateStretched("RecoveryUI", parent);
    if (!holder)
        return {};
    // Built inactive, so Awake sees the finished screen.
    holder->SetActive(false);
    auto screen = holder->AddComponent<RecoveryUI>();
    RecoveryUI& self = *screen;
    // The button callbacks copy this reference, since they run long after Create and its local
    // variables are gone.
    Ref<RecoveryUI> handle = screen;

    // The outer object carries the component and stays active, while Show and Hide switch this
    // inner one. Hiding the outer object instead would disable the component, and OnDisable would
    // then stop its routines.
    auto root = UIFactory::CreateStretched("Recovery", holder);
    self.m_recovery = root;

    StepView email = BuildStep(
        self, root, "EmailRecovery", "#RECOVER_ACCOUNT", InputField::ContentType::EmailAddress,
        "SendEmailButton", "#SEND_EMAIL", [handle] { handle->OnSendRecoverEmailButtonPressed(); },
        [handle] { handle->OnCloseEmailButtonPressed(); });
    self.m_emailRecovery = email.root;
    self.m_emailTitle = email.titleBar;
    self.m_emailTitleText = email.title;
    self.m_emailInput = email.input;
    self.m_sendEmailButton = email.action;
    self.m_emailInfoText = email.info;

    // The code is this request's password: masked like one, so it never
    // shows in a dump of the screen.
    StepView code = BuildStep(
        self, root, "CodeRecovery", "#RECOVERY_CODE", InputField::ContentType::Password,
        "RecoverButton", "#RECOVER", [handle] { handle->OnCheckRecoveryCodeButtonPressed(); },
        [handle] { handle->OnCloseCodeButtonPressed(); });
    self.m_codeRecovery = code.root;
    self.m_codeTitle = code.titleBar;
    self.m_codeTitleText = code.title;
    self.m_codeInput = code.input;
    self.m_recoverButton = code.action;
    self.m_codeInfoText = code.info;

    // Placed at the same spot as the action buttons, so it stands where the send button was while
    // that one is hidden. Its parent is the root, not a step, so it does not vanish with either
    // panel.
    auto wheel = UIFactory::CreateImage("LoadingWheel", root, "GUIUtils/LoadingWheel", {96, 96});
    wheel->GetRectTransform()->SetAnchoredPosition({0, -60});
    wheel->SetRaycastTarget(false);
    self.m_loadingWheel = Ref<Transform>(wheel->GetTransform());
    wheel->GetGameObject().SetActive(false);
    // Everything Awake touches has been assigned by now. Activating earlier would leave the root
    // visible, because Awake would find no m_recovery to hide.
    holder->SetActive(true);
    return screen;
}

void RecoveryUI::Awake() {
    SetShown(m_recovery, false);
    ClearEmailInfoText();
    ClearCodeInfoText();
}

void RecoveryUI::OnDisable() {
    // Routines outlive a disabled component; this one's end with it.
    StopAllRoutines();
}

// The events are static and outlive this screen, so handlers still attached have to be taken off
// here.
void RecoveryUI::OnDestroy() {
    DetachSendPassword();
    DetachGetUser();
}

void RecoveryUI::Update() {
    // The test covers the parents too, so a wheel under a hidden root does not turn. The angle is
    // 300 times the fixed step: with a step of 0.02 s that is 6 degrees per frame.
    Transform* wheel = m_loadingWheel.Get();
    if (!wheel || !wheel->GetGameObject().ActiveInHierarchy())
        return;
    // A constant angle per frame, as the wheel always turned, whatever the frame time.
    wheel->Rotate({0.0f, 0.0f, -K_WHEEL_DEGREES * Time::FixedDeltaTime()});
}

// Starts at the address step, whatever step was showing before, and brings back the send button
// that a request may have hidden. Text already in the inputs is kept.
void RecoveryUI::Show() {
    SetShown(m_recovery, true);
    SetShown(m_emailRecovery, true);
    SetShown(m_codeRecovery, false);
    if (Button* send = m_sendEmailButton.Get())
        send->GetGameObject().SetActive(true);
    SetWheelShown(false);
    TraceStep("email");
    // A routine needs an active component to run on; without one the titles are fitted at once.
    if (IsActiveAndEnabled())
        StartRoutine(ModifyTitleSizeNextFrame());
    else
        ModifyTitleSize();
}

// If the component is disabled within this one frame, OnDisable ends the routine and the fit does
// not take place.
Routine RecoveryUI::ModifyTitleSizeNextFrame() {
    co_await NextFrame{};
    ModifyTitleSize();
}

// The exit after a successful recovery; the close buttons hide just their own step. The play
// options go and the connecting indicator appears because the sign-in is carrying on with the
// returned account.
void RecoveryUI::Hide() {
    SetShown(m_recovery, false);
    SetShown(m_emailRecovery, false);
    SetShown(m_codeRecovery, false);
    SetShown(playOptionButtonsGO, false);
    SetShown(connectingGO, true);
}

// Counts code points, not bytes, so an accented letter stored in two bytes adds one letter width.
// With the default values a title of 20 characters gives 570 + 12 * 20 = 810.
float RecoveryUI::GetTextLength(std::string_view text) const {
    return m_backgroundMinWidth + m_letterWidth * static_cast<float>(Utf8::CountCodePoints(text));
}

void RecoveryUI::ModifyTitleSize() {
    auto fit = [this](const Ref<RectTransform>& bar, const Ref<Text>& title) {
        RectTransform* rect = bar.Get();
        if (!rect)
            return;
        // A missing title counts as empty text, which gives the bar its minimum width.
        const std::string shown = title ? title->GetDisplayedText() : std::string();
        // The maximum matters when m_letterWidth is set below zero; otherwise the computed length
        // already includes the minimum. The bar's height is left as it is.
        const float width = std::max(m_backgroundMinWidth, GetTextLength(shown));
        rect->SetSizeDelta({width, rect->GetSizeDelta().y});
    };
    fit(m_emailTitle, m_emailTitleText);
    fit(m_codeTitle, m_codeTitleText);
}

void RecoveryUI::ClearEmailInfoText() {
    if (Text* text = m_emailInfoText.Get())
        text->SetText("");
}

void RecoveryUI::ClearCodeInfoText() {
    if (Text* text = m_codeInfoText.Get())
        text->SetText("");
}

void RecoveryUI::SetWheelShown(bool shown) {
    if (Transform* wheel = m_loadingWheel.Get())
        wheel->GetGameObject().SetActive(shown);
}

void RecoveryUI::OnSendRecoverEmailButtonPressed() {
    ClearEmailInfoText();
    // Kept in a field because the second request sends the address again, together with the code.
    m_userEmail = m_emailInput ? m_emailInput->GetText() : std::string();
    // Removing an earlier handler first means that a repeated request leaves one handler attached,
    // so a reply is not processed twice.
    DetachSendPassword();
    const Ref<RecoveryUI> self(*this);
    // Attached before the command is sent, so the reply finds its listener. The callback goes
    // through the reference and does nothing once the screen is gone.
    m_sendPasswordHandler = CoreManager::SendPasswordByEmailDone.Add([self](const Json& reply) {
        if (RecoveryUI* screen = self.Get())
            screen->OnSendPasswordByEmailDone(reply);
    });
    ConnectionManager* manager = ConnectionManager::GetInstance();
    if (CoreManager* core = manager ? manager->GetCoreManager() : nullptr)
        core->C_SendPasswordByEmail(m_userEmail);
    else
        Log::Error(K_TAG, "no connection to ask for a recovery code");
    // With the button hidden, no second request can be pressed while one is pending. An error
    // reply, closing the step or a new Show brings it back.
    if (Button* send = m_sendEmailButton.Get())
        send->GetGameObject().SetActive(false);
    SetWheelShown(true);
}

void RecoveryUI::OnSendPasswordByEmailDone(const Json& inputDic) {
    // Detached first, so that this handler serves one reply and later ones on the shared event do
    // not move the screen.
    DetachSendPassword();
    const std::string errorType = ErrorTypeOf(inputDic);
    if (errorType.empty()) {
        ClearEmailInfoText();
        SetShown(m_emailRecovery, false);
        SetShown(m_codeRecovery, true);
        SetWheelShown(false);
        SetMessage(m_codeInfoText,
                   Localization::LocalizationManager::GetLocalizedValue("#EMAIL_SENT"),
                   EColor::WHITE);
        // The code panel was hidden when Show had the titles fitted, so they are fitted again now
        // that it is visible.
        ModifyTitleSize();
        TraceStep("code");
        return;
    }
    // On an error the address step stays open with its input intact, so the player can correct the
    // address and send again.
    if (Button* send = m_sendEmailButton.Get())
        send->GetGameObject().SetActive(true);
    SetWheelShown(false);
    SetMessage(m_emailInfoText, ServerErrorText(errorType), EColor::RED);
    TraceStep("email", errorType);
}

void RecoveryUI::OnCheckRecoveryCodeButtonPressed() {
    // The flag lives in GameState, so the analytics event goes out on the first press and not on
    // later ones, even from a newly built screen.
    if (!GameState::GetClickRecoveryCodeFirstTime()) {
        AnalyticsManager::ShowNewDesignEvent(K_RECOVERY_CODE_EVENT);
        GameState::SetClickRecoveryCodeFirstTime(true);
    }
    // A code pasted from a mail can bring blanks or a line break along, and these would be sent as
    // part of the password.
    const std::string code = Trimmed(m_codeInput ? m_codeInput->GetText() : std::string());
    DetachGetUser();
    const Ref<RecoveryUI> self(*this);
    // Follows the same pattern as the address request: old handler off, new one on, then the
    // command.
    m_getUserHandler = CoreManager::GetUserDone.Add([self](const Json& reply) {
        if (RecoveryUI* screen = self.Get())
            screen->OnGetUserDone(reply);
    });
    ConnectionManager* manager = ConnectionManager::GetInstance();
    if (CoreManager* core = manager ? manager->GetCoreManager() : nullptr)
        core->C_GetUser(m_userEmail, code);
    else
        Log::Error(K_TAG, "no connection to check a recovery code");
    // Disabled here, not hidden as the send button is. It stays so until an error reply or the
    // close button enables it again.
    if (Button* recover = m_recoverButton.Get())
        recover->SetInteractable(false);
}

void RecoveryUI::OnGetUserDone(const Json& inputDic) {
    DetachGetUser();
    const std::string errorType = ErrorTypeOf(inputDic);
    if (errorType.empty()) {
        // The address is stored only after the server has accepted the code, so a failed attempt
        // leaves the saved one alone.
        GameState::SetUserEmail(m_userEmail);
        if (Button* recover = m_recoverButton.Get())
            recover->SetInteractable(false);
        SetMessage(m_codeInfoText,
                   Localization::LocalizationManager::GetLocalizedValue("#USER_RECOVERED"),
                   EColor::WHITE);
        TraceStep("recovered");
        // The sign-in logs in with the returned account meanwhile.
        if (IsActiveAndEnabled())
            StartRoutine(HideLater());
        else
            Hide();
        return;
    }
    // After a rejected code the step stays open and the button works again, so another code can be
    // tried without asking for a new mail.
    if (Button* recover = m_recoverButton.Get())
        recover->SetInteractable(true);
    SetWheelShown(false);
    SetMessage(m_codeInfoText, ServerErrorText(errorType), EColor::RED);
    TraceStep("code", errorType);
}

// Leaves the success message on screen for half a second. Disabling the component during that time
// stops the routine, and Hide is then not called from here.
Routine RecoveryUI::HideLater() {
    co_await WaitForSeconds(K_HIDE_DELAY_SECONDS);
    Hide();
}

void RecoveryUI::OnCloseEmailButtonPressed() {
    // A reply still owed must not reopen the step the player just left.
    DetachSendPassword();
    if (InputField* input = m_emailInput.Get())
        input->SetText("");
    ClearEmailInfoText();
    SetShown(m_emailRecovery, false);
    SetWheelShown(false);
    // Undoes what a pending request did to the button, so the step is ready for use the next time
    // it is shown.
    if (Button* send = m_sendEmailButton.Get()) {
        send->GetGameObject().SetActive(true);
        send->SetInteractable(true);
    }
}

// Leaves the code step without returning to the address step; Show begins there again. Detaching
// first keeps a late reply from storing the address or starting HideLater.
void RecoveryUI::OnCloseCodeButtonPressed() {
    DetachGetUser();
    if (InputField* input = m_codeInput.Get())
        input->SetText("");
    ClearCodeInfoText();
    SetShown(m_codeRecovery, false);
    SetWheelShown(false);
    if (Button* recover = m_recoverButton.Get())
        recover->SetInteractable(true);
}

// Does nothing when no handler is attached, so callers need not check first. The id goes back to 0
// after removal, which is also what IsWaitingForEmail reads.
void RecoveryUI::DetachSendPassword() {
    if (m_sendPasswordHandler == 0)
        return;
    CoreManager::SendPasswordByEmailDone.Remove(m_sendPasswordHandler);
    m_sendPasswordHandler = 0;
}

// Works on its own id, so ending the wait for the account leaves a pending address request alone.
void RecoveryUI::DetachGetUser() {
    if (m_getUserHandler == 0)
        return;
    CoreManager::GetUserDone.Remove(m_getUserHandler);
    m_getUserHandler = 0;
}

}  // namespace Korvane
