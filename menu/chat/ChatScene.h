#pragma once
// The chat's part of the menu scene: the templates of its lines and
// conversation entries, the chat window with its panel, and the player
// pop-up registered in SceneReferences.
//
//   ChatScene::RegisterTemplates();          // once, before a menu scene is built
//   auto chat = ChatScene::Build(refs);       // inside the menu scene's builder
//
// Build also makes the bottom bar's chat button with its badge and the top
// menu's preview line for the window to drive; a menu that brings its own
// bars hands them to the window instead (ChatMenuLink).

#include "platform/core/GameObject.h"

namespace Korvane {

class ChatUI;
class MainMenuUI;
class SceneReferences;

class ChatScene {
public:
    static constexpr const char* K_LINE_TEMPLATE = "Chat/ChatLine";
    static constexpr const char* K_PRIVATE_TEMPLATE = "Chat/ChatConversationPrivate";
    static constexpr const char* K_CHANNEL_TEMPLATE = "Chat/ChatConversationChannel";
    static constexpr int K_CHAT_ORDER = 40;
    static constexpr int K_POP_UP_ORDER = 60;

    static void RegisterTemplates();
    // The chat window under its own canvas, with a chat button, badge and
    // preview line of its own; the pop-up goes into refs.
    static Platform::Ref<ChatUI> Build(SceneReferences& refs);
    // The chat window driven by the menu's bars: the bottom bar's chat button
    // and badge, the top bar's preview line; its panel is the menu's chat
    // container.
    static Platform::Ref<ChatUI> Build(SceneReferences& refs, MainMenuUI& menu);

private:
    static Platform::Ref<ChatUI> BuildWindow(SceneReferences& refs);
};

}  // namespace Korvane
