/*
 * Runs the account tab: it fills in the player's name and id, switches the e-mail block between
 * its two views and puts logout and account deletion behind repeated yes/no questions. Requests go
 * out through the core manager, and e-mail answers come back through two static events that are
 * listened to only while the page is enabled. ConnectionManager::email is the shared state that
 * decides which e-mail view appears. Deletion raises a waiting overlay and starts a timer that
 * takes it down again if it is still up.
 */
#include "menu/settings/SettingsSectionAccount.h"

#include <string>

#include "connection/ConnectionManager.h"
#include "connection/CoreManager.h"
#include "connection/ExistingCoreManager.h"
#include "foundation/data/CharacterManager.h"
#include "foundation/localization/LocalizationManager.h"
#include "foundation/localization/Localized.h"
#include "foundation/localization/ServerErrorText.h"
#include "foundation/ui/GradientColor.h"
#include "foundation/ui/MessageBox.h"
#include "foundation/ui/SceneReferences.h"
#include "foundation/ui/SetShown.h"
#include "foundation/ui/WaitingUI.h"
#include "foundation/ui/YesNoBoxUI.h"
#include "foundation/util/EColor.h"
#include "foundation/util/TextColorUtils.h"
#include "foundation/util/Utils.h"
#include "menu/settings/SettingsUI.h"
#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"

namespace Korvane {
namespace {

constexpr const char* K_TAG = "SettingsSectionAccount";
// Both the success test and the failure text compare against this prefix, so they agree on what
// counts as an error.
constexpr std::string_view K_ERROR_PREFIX = "#ERR_";
constexpr std::string_view K_GENERIC_ERROR = "#ERR_GENERIC";

// Null means there is no scene or no box; callers then drop the action, so nothing is logged out
// or deleted unasked.
YesNoBoxUI* YesNo() {
    SceneReferences* refs = SceneReferences::Instance();
    YesNoBoxUI* box = refs ? refs->yesNoBox.Get() : nullptr;
    if (!box)
        Platform::Log::Warning(K_TAG, "no yes/no box to ask with");
    return box;
}

// Step 2 gives "#delete_account_question_2"; each step up to K_DELETION_CONFIRMATIONS needs its
// own text under such a key.
std::string DeletionQuestion(int step) {
    return "#delete_account_question_" + std::to_string(step);
}

}  // namespace

bool SettingsSectionAccount::IsVerificationSent(std::string_view responseType) {
    if (responseType.empty())
        return false;
    // substr clamps to the length of the text, so an answer shorter than the prefix is compared
    // whole and counts as sent.
    return responseType.substr(0, K_ERROR_PREFIX.size()) != K_ERROR_PREFIX;
}

std::string SettingsSectionAccount::FailureText(std::string_view responseType) {
    if (responseType.substr(0, K_ERROR_PREFIX.size()) == K_ERROR_PREFIX) {
        // An error key this client has no text for reads as the generic one.
        if (std::optional<std::string> text = ServerErrorTextOf(responseType))
            return *text;
    }
    // Reached by an empty answer as well as by an error key without a text.
    return Localized(K_GENERIC_ERROR);
}

// OnEnable leaves the e-mail block alone, so its first view has to be set here.
void SettingsSectionAccount::Awake() {
    ResetEmailView();
}

void SettingsSectionAccount::OnEnable() {
    if (SettingsUI* settings = SettingsUI::GetInstance())
        settings->SetTitleText("#account");
    // The handlers capture a Ref instead of the raw pointer and look the page up on each call, so
    // an event that finds no page does nothing.
    const Platform::Ref<SettingsSectionAccount> self(*this);
    m_setEmailListener = CoreManager::SetEmailDone.Add([self] {
        if (SettingsSectionAccount* page = self.Get())
            page->OnSetEmailDone();
    });
    m_verificationListener =
        CoreManager::SendVerificationEmailDone.Add([self](const std::string& response) {
            if (SettingsSectionAccount* page = self.Get())
                page->OnSendVerificationEmailDone(response);
        });
    const CharacterData& player = CharacterManager::Player;
    if (Platform::Text* name = m_nameText.Get())
        name->SetText(Utils::GetNameWithCodeColor(player.NameVisible));
    if (Platform::Text* id = m_idText.Get())
        id->SetText(player.CharacterId);
}

void SettingsSectionAccount::OnDisable() {
    // Pairs with the Add calls in OnEnable; without it, every reopening would add another listener
    // and one answer would be handled several times.
    CoreManager::SetEmailDone.Remove(m_setEmailListener);
    CoreManager::SendVerificationEmailDone.Remove(m_verificationListener);
    m_setEmailListener = 0;
    m_verificationListener = 0;
    // Clears the last status line and drops an unfinished edit, so the next opening starts from
    // the stored e-mail.
    ResetEmailView();
}

void SettingsSectionAccount::Update() {
    // Checked every frame, so text set from code counts too. A missing input also disables the
    // button, and the address format is not checked here.
    if (Platform::Button* save = m_saveButton.Get()) {
        const Platform::InputField* input = m_emailInput.Get();
        save->SetInteractable(input && !input->GetText().empty());
    }
}

void SettingsSectionAccount::ResetEmailView() {
    SetInfo("", EColor::WHITE);
    ShowCurrentEmail(!ConnectionManager::email.empty());
}

void SettingsSectionAccount::ShowCurrentEmail(bool current) {
    SetShown(m_newEmail, !current);
    SetShown(m_saveButtonGO, !current);
    SetShown(m_currentEmail, current);
    // The label is refreshed only when its view is shown, picking up the address stored at that
    // moment.
    if (current)
        if (Platform::Text* text = m_currentEmailText.Get())
            text->SetText(ConnectionManager::email);
}

void SettingsSectionAccount::SetInfo(const std::string& text, EColor color) {
    Platform::Text* info = m_infoText.Get();
    if (!info)
        return;
    info->SetText(text);
    // Every line sets its colour: a success after a failure must not stay red.
    TextColorUtils::SetTextGradientColor(info->GetGameObject().GetComponent<GradientColor>().Get(),
                                         color);
}

void SettingsSectionAccount::CopyIdToClipboard() {
    Platform::Application::SetClipboardText(CharacterManager::Player.CharacterId);
}

void SettingsSectionAccount::OnChangeEmailButtonPressed() {
    ShowCurrentEmail(false);
    SetInfo("", EColor::WHITE);
    // Starts the edit from the stored address, without raising the input's change event.
    if (Platform::InputField* input = m_emailInput.Get())
        input->SetTextWithoutNotify(ConnectionManager::email);
}

void SettingsSectionAccount::OnEmailInputValueChanged() {
    SetInfo("", EColor::WHITE);
}

void SettingsSectionAccount::OnSendButtonPressed() {
    const Platform::InputField* input = m_emailInput.Get();
    if (!input)
        return;
    // An unchanged address needs no mail, so saving it just returns to the current view.
    if (input->GetText() == ConnectionManager::email) {
        ShowCurrentEmail(true);
        return;
    }
    // Without a core manager nothing is sent and the view stays as it is.
    if (CoreManager* core = ExistingCoreManager())
        core->C_SendVerificationEmail(input->GetText());
}

void SettingsSectionAccount::OnSendVerificationEmailDone(const std::string& responseType) {
    if (!IsVerificationSent(responseType)) {
        SetInfo(FailureText(responseType), EColor::RED);
        return;
    }
    // The input view stays open after this, because the mail is only sent; OnSetEmailDone switches
    // to the current e-mail.
    MessageBox::ShowMessageBox(Localized("#notice"), Localized("#email_verification_sent"),
                               Localized("#OK"), EColor::BLUE);
    SetInfo(Localized("#check_email_verification"), EColor::GREEN);
}

void SettingsSectionAccount::OnSetEmailDone() {
    // Reads ConnectionManager::email, so the new address must be stored before the event is
    // raised.
    ShowCurrentEmail(true);
    SetInfo(Localized("#UPDATED_EMAIL"), EColor::WHITE);
}

void SettingsSectionAccount::OnLogoutButtonPressed() {
    YesNoBoxUI* box = YesNo();
    if (!box)
        return;
    box->Show(
        Localized("#logout_header"), Localized("#logout_confirmation"),
        [] {
            // The box is looked up again when the first yes arrives, and nothing of the page is
            // captured, so logging out does not depend on this tab still existing.
            YesNoBoxUI* second = YesNo();
            if (!second)
                return;
            second->Show(
                Localized("#logout_header"), Localized("#logout_second_confirmation"),
                [] {
                    if (ConnectionManager* manager = ConnectionManager::Instance())
                        manager->Logout();
                },
                [] {});
        },
        [] {});
}

void SettingsSectionAccount::TryDeleteAccount() {
    AskDeletion(1);
}

// Each yes asks the next question: steps 1 and 2 are below 3 and lead to steps 2 and 3, and a yes
// at step 3 deletes. A no at any step ends the chain, and a new attempt starts again from 1.
void SettingsSectionAccount::AskDeletion(int step) {
    YesNoBoxUI* box = YesNo();
    if (!box)
        return;
    const Platform::Ref<SettingsSectionAccount> self(*this);
    box->Show(
        Localized("#delete_account_header"), Localized(DeletionQuestion(step)),
        [self, step] {
            SettingsSectionAccount* page = self.Get();
            if (!page)
                return;
            if (step < K_DELETION_CONFIRMATIONS)
                page->AskDeletion(step + 1);
            else
                page->DeleteAccount();
        },
        [] {});
}

void SettingsSectionAccount::DeleteAccount() {
    CoreManager* core = ExistingCoreManager();
    if (!core) {
        Platform::Log::Warning(K_TAG, "no protocol hub; the account was not deleted");
        return;
    }
    // The overlay goes up before the request, and only once a core manager is known to exist, so
    // the early return above never leaves the screen blocked.
    if (WaitingUI* overlay = WaitingUI::GetInstance())
        overlay->ShowWaitingUI(true);
    core->C_DeleteAccount();
    // The server's answer hides the overlay and signs out; without one the
    // screen is given back after a while, and a late answer still applies.
    StopRoutine(m_deletionWait);
    // Stopping the earlier wait first keeps a single timer; an old one could otherwise hide the
    // overlay of a newer request too early. Real time keeps the wait at 20 seconds even when game
    // time is scaled or paused.
    m_deletionWait = StartRoutine([]() -> Platform::Routine {
        co_await Platform::WaitForSecondsRealtime(K_ANSWER_WAIT_SECONDS);
        WaitingUI* overlay = WaitingUI::GetInstance();
        // A hidden overlay is taken to mean the answer has arrived, so no error is shown.
        if (!overlay || !overlay->IsActive())
            co_return;
        Platform::Log::Warning(K_TAG, "no answer to the account deletion");
        overlay->ShowWaitingUI(false);
        MessageBox::ShowMessageBox(Localized("#ERROR"), Localized("#server_no_answer"),
                                   Localized("#OK"), EColor::RED);
    });
}

}  // namespace Korvane
