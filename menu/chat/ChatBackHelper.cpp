/*
 * Reports the chat panel's opening to the screen contract and the chat menu link, and its closing
 * to the link.
 */
#include "menu/chat/ChatBackHelper.h"

#include "foundation/ui/PopUpUI.h"
#include "menu/chat/ChatMenuLink.h"

namespace Korvane {

void ChatBackHelper::OnEnable() {
    ScreenContract::AnnounceShown(screenInfo);
    ChatMenuLink::OnChatPanelShown();
}

void ChatBackHelper::OnDisable() {
    ChatMenuLink::OnChatPanelHidden();
}

}  // namespace Korvane
