/*
 * Offers to open a chat with a character or to block that character. ShowWindow stores the target
 * and lays out the buttons; the button handlers then act on the stored id, and blocking first goes
 * through a yes/no question.
 */
#include "menu/chat/ChatInteractionWindow.h"

#include "connection/ConnectionManager.h"
#include "connection/CoreManager.h"
#include "foundation/localization/LocalizationManager.h"
#include "foundation/ui/PopUpUI.h"
#include "foundation/ui/SceneReferences.h"
#include "foundation/ui/YesNoBoxUI.h"
#include "foundation/util/RichText.h"
#include "foundation/util/TextReplace.h"
#include "menu/chat/ChatMenuLink.h"
#include "menu/chat/ChatText.h"
#include "menu/chat/ChatUI.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"

namespace Korvane {
namespace {

// Moves the button onto a marker object; if either is unset the button stays where it is.
void PlaceAt(const Platform::Ref<Platform::GameObject>& button,
             const Platform::Ref<Platform::GameObject>& place) {
    if (button && place)
        button->GetTransform().SetPosition(place->GetTransform().GetPosition());
}

}  // namespace

void ChatInteractionWindow::OnEnable() {
    ScreenContract::AnnounceShown(screenInfo);
}

void ChatInteractionWindow::ShowWindow(const std::string& id, const std::string& name,
                                       bool showOpenChatButton, bool showBlockButton) {
    // The name is stored raw and neutralised at each display, here for the title and again in the
    // block question.
    characterId = id;
    characterName = name;
    if (title)
        title->SetText(RichText::Neutralise(name));
    Show();
    SetPositions(showOpenChatButton, showBlockButton);
}

void ChatInteractionWindow::Show() {
    if (ownCanvas)
        ownCanvas->GetGameObject().SetActive(true);
}

// Hands the closing to ScreenContract; ownCanvas is not switched off here.
void ChatInteractionWindow::Close() {
    ScreenContract::RequestClose();
}

// Both flags put chat left and block right, and a single button goes to the centre. With (false,
// true), as a private entry passes, only block shows; (false, false) gives the same result.
void ChatInteractionWindow::SetPositions(bool showOpenChatButton, bool showBlockButton) {
    if (showOpenChatButton && showBlockButton) {
        if (openChatGO)
            openChatGO->SetActive(true);
        if (blockGO)
            blockGO->SetActive(true);
        PlaceAt(openChatGO, leftPos);
        PlaceAt(blockGO, rightPos);
    } else if (showOpenChatButton) {
        if (openChatGO)
            openChatGO->SetActive(true);
        if (blockGO)
            blockGO->SetActive(false);
        PlaceAt(openChatGO, centerPos);
    } else {
        // Without the open-chat button the block button is always offered.
        if (openChatGO)
            openChatGO->SetActive(false);
        if (blockGO)
            blockGO->SetActive(true);
        PlaceAt(blockGO, centerPos);
    }
}

void ChatInteractionWindow::OnOpenChatButtonPress() {
    // The window closes first, then the conversation is chosen, then the chat button's action
    // runs; that last step runs even without a ChatUI.
    Close();
    if (ChatUI* chat = ChatUI::Instance())
        chat->CreateOrOpenPrivateChat(characterId);
    ChatMenuLink::OnChatButtonPressed();
}

void ChatInteractionWindow::OnBlockButtonPress() {
    using Localization::LocalizationManager;
    SceneReferences* refs = SceneReferences::Instance();
    // Without the question box nothing happens, so no block is sent unconfirmed.
    if (!refs || !refs->yesNoBox)
        return;
    Platform::Ref<ChatInteractionWindow> self(*this);
    // The "@" in the localized text is where the name goes: a text like "Block @?" with the name
    // Rok reads "Block Rok?".
    refs->yesNoBox->Show(
        LocalizationManager::GetLocalizedValue("#notice"),
        Replaced(LocalizationManager::GetLocalizedValue("#block_confirmation"), "@",
                 RichText::Neutralise(characterName)),
        [self] {
            if (self)
                self->ConfirmBlockCharacter();
        },
        nullptr);
}

// Sends the block and leaves the conversation list alone; a private entry hides itself when
// CoreManager::OnCharacterBlocked names its character. The id is read now, when the answer
// arrives, not when the button was pressed.
void ChatInteractionWindow::ConfirmBlockCharacter() {
    Close();
    if (ConnectionManager* connection = ConnectionManager::Instance()) {
        if (CoreManager* core = connection->GetCoreManager())
            core->C_BlockCharacter(characterId);
    }
}

void ChatInteractionWindow::AppendUIState(std::string& line) const {
    Platform::UIState::Field(line, "character", characterId);
}

}  // namespace Korvane
