/*
 * Takes a new name from the input field through confirmation to the server and back. Typed or
 * pasted text is cleaned first, SendChangeName checks it and asks, and ConfirmSendChangeName locks
 * the input and opens m_wait around the petition. The answer arrives through the CoreManager
 * event, which is heard only while the pop-up is enabled. It either closes the pop-up or gives the
 * input back with the error message. Any other end of the wait gives the input back through onEnd.
 */
#include "menu/settings/ChangeNameUI.h"

#include <vector>

#include "connection/ConnectionManager.h"
#include "connection/CoreManager.h"
#include "foundation/data/CharacterManager.h"
#include "foundation/data/GlobalInfo.h"
#include "foundation/localization/LocalizationManager.h"
#include "foundation/localization/Localized.h"
#include "foundation/ui/MessageBox.h"
#include "foundation/ui/PopUpUI.h"
#include "foundation/ui/SceneReferences.h"
#include "foundation/ui/SetShown.h"
#include "foundation/ui/WaitingUI.h"
#include "foundation/ui/YesNoBoxUI.h"
#include "foundation/util/Utils.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Utf8.h"

namespace Korvane {
namespace {

constexpr const char* K_TAG = "ChangeNameUI";

void ShowOverlay(bool shown) {
    if (WaitingUI* overlay = WaitingUI::GetInstance())
        overlay->ShowWaitingUI(shown);
}

}  // namespace

// ValidateChar returns 0 for a character to drop. Dropped characters do not use up the limit,
// which counts code points and not bytes: "a#bcd" with "#" forbidden and limit 3 gives "abc".
// Decoding first keeps a multi-byte character from being cut in half.
std::string ChangeNameUI::CleanName(std::string_view text, std::string_view forbidden, int limit) {
    std::vector<char32_t> kept;
    for (char32_t c : Platform::Utf8::Decode(text)) {
        if (limit > 0 && static_cast<int>(kept.size()) >= limit)
            break;
        if (Utils::ValidateChar(forbidden, c) != 0)
            kept.push_back(c);
    }
    return Platform::Utf8::Encode(kept);
}

void ChangeNameUI::Awake() {
    m_wait.owner = Platform::Ref<Platform::Component>(*this);
    m_wait.blockers = {loading};
    m_wait.showOverlay = true;
    m_wait.timeoutSeconds = K_ANSWER_WAIT_SECONDS;
    // An answer is left to UpdateChangeNameInfo, which knows whether the name was accepted. For
    // every other end the input must be unlocked here, or the player could not try again; only the
    // time-out also shows a message.
    m_wait.onEnd = [this](ServerWait::EEnd end) {
        if (end == ServerWait::EEnd::ANSWER)
            return;
        GiveInputBack();
        if (end == ServerWait::EEnd::TIMEOUT) {
            Platform::Log::Warning(K_TAG, "no answer to the name change");
            MessageBox::ShowMessageBox(Localized("#ERROR"), Localized("#server_no_answer"),
                                       Localized("#OK"), EColor::RED);
        }
    };
    const GlobalInfo& info = GlobalInfo::GetInstance();
    m_forbidden = info.NotValidNameCharacters;
    m_limit = info.MaxCharacterNameLimit;
    Platform::InputField* input = m_nameInput.Get();
    if (!input)
        return;
    input->SetCharacterLimit(m_limit > 0 ? m_limit : 0);
    // The forbidden set is copied into the callback, so the check does not depend on this
    // component still existing.
    input->onValidateInput = [forbidden = m_forbidden](const std::string&, int, char32_t c) {
        return Utils::ValidateChar(forbidden, c);
    };
    // A paste arrives whole, past the per-character check.
    const Platform::Ref<ChangeNameUI> self(*this);
    input->onValueChanged.AddPersistentListener(*this, [self](const std::string&) {
        if (ChangeNameUI* popup = self.Get())
            popup->OnInputChanged();
    });
}

void ChangeNameUI::OnInputChanged() {
    Platform::InputField* input = m_nameInput.Get();
    if (!input || m_cleaning)
        return;
    const std::string clean = CleanName(input->GetText(), m_forbidden, m_limit);
    if (clean != input->GetText()) {
        // While the flag is set, a change event raised by the write-back returns at once, so
        // cleaning cannot call itself again.
        m_cleaning = true;
        input->SetTextWithoutNotify(clean);
        m_cleaning = false;
    }
    CheckInputNotEmpty();
}

void ChangeNameUI::Show() {
    GetGameObject().SetActive(true);
    if (Platform::Button* send = sendButton.Get())
        send->GetGameObject().SetActive(true);
    if (Platform::InputField* input = m_nameInput.Get()) {
        input->SetInteractable(true);
        // The text is cleared without an event, so CheckInputNotEmpty has to be called by hand
        // below to grey out the send button. The earlier lines undo the lock that a successful
        // change leaves behind.
        input->SetTextWithoutNotify("");
    }
    SetShown(loading, false);
    SetShown(errorNameTakenMessage, false);
    CheckInputNotEmpty();
}

void ChangeNameUI::OnEnable() {
    ScreenContract::AnnounceShown(screenInfo);
    const Platform::Ref<ChangeNameUI> self(*this);
    // The returned id is kept because OnDisable needs it to remove exactly this listener; without
    // the removal each reopening would add another one.
    m_petitionListener = CoreManager::OnChangeNamePetitionUpdated.Add([self](bool success) {
        if (ChangeNameUI* popup = self.Get())
            popup->UpdateChangeNameInfo(success);
    });
    CheckInputNotEmpty();
}

void ChangeNameUI::OnDisable() {
    CoreManager::OnChangeNamePetitionUpdated.Remove(m_petitionListener);
    m_petitionListener = 0;
}

void ChangeNameUI::CheckInputNotEmpty() {
    const Platform::InputField* input = m_nameInput.Get();
    if (Platform::Button* send = sendButton.Get())
        send->SetInteractable(input && !input->GetText().empty());
}

void ChangeNameUI::SendChangeName() {
    const Platform::InputField* input = m_nameInput.Get();
    if (!input)
        return;
    // An unchanged name is turned away before the question is asked, so no petition is spent on
    // it.
    if (input->GetText() == CharacterManager::Player.NameVisible) {
        MessageBox::ShowMessageBox(Localized("#notice"), Localized("#choose_different_name"),
                                   Localized("#OK"), EColor::BLUE);
        return;
    }
    SceneReferences* refs = SceneReferences::Instance();
    YesNoBoxUI* box = refs ? refs->yesNoBox.Get() : nullptr;
    if (!box) {
        Platform::Log::Warning(K_TAG, "no yes/no box to confirm the new name");
        return;
    }
    const Platform::Ref<ChangeNameUI> self(*this);
    box->Show(
        Localized("#notice"), Localized("#confirm_change_name"),
        [self] {
            if (ChangeNameUI* popup = self.Get())
                popup->ConfirmSendChangeName();
        },
        [] {});
}

void ChangeNameUI::ConfirmSendChangeName() {
    Platform::InputField* input = m_nameInput.Get();
    ConnectionManager* manager = ConnectionManager::Instance();
    CoreManager* core = manager ? manager->GetCoreManager() : nullptr;
    // An open wait means a petition is still on its way, so a second confirmation is ignored.
    if (!input || !core || m_wait.IsOpen())
        return;
    const std::string name = input->GetText();
    input->SetInteractable(false);
    if (Platform::Button* send = sendButton.Get())
        send->GetGameObject().SetActive(false);
    SetShown(errorNameTakenMessage, false);
    // The lambda captures locals by reference, so it has to run before this method returns. If
    // Begin reports false, no wait will unlock the input, so that is done here.
    if (!m_wait.Begin([&] {
            core->C_ChangeNamePetition(name);
            return true;
        }))
        GiveInputBack();
}

void ChangeNameUI::GiveInputBack() {
    if (Platform::InputField* input = m_nameInput.Get())
        input->SetInteractable(true);
    if (Platform::Button* send = sendButton.Get())
        send->GetGameObject().SetActive(true);
}

void ChangeNameUI::UpdateChangeNameInfo(bool success) {
    // A late answer still applies: the server has taken or refused the name.
    m_wait.Answer();
    ShowOverlay(false);
    SetShown(loading, false);
    if (!success) {
        GiveInputBack();
        SetShown(errorNameTakenMessage, true);
        return;
    }
    Close();
}

void ChangeNameUI::Close() {
    ScreenContract::RequestClose();
}

}  // namespace Korvane
