#pragma once
// The pop-up on another player, shared by the chat lines, the private
// entries and the arena's rows: open a private chat with the player, or
// block them. The title is the player's name as the server sent it, shown
// as typed.

#include <string>

#include "foundation/ui/ScreenTypeInfo.h"
#include "platform/core/Component.h"
#include "platform/ui/UIState.h"

namespace Platform {
class Canvas;
class Text;
}  // namespace Platform

namespace Korvane {

class ChatInteractionWindow : public Platform::Component, public Platform::IUIStateReporter {
public:
    Platform::Ref<Platform::Canvas> ownCanvas;
    Platform::Ref<Platform::Text> title;
    Platform::Ref<Platform::GameObject> openChatGO;
    Platform::Ref<Platform::GameObject> blockGO;
    Platform::Ref<Platform::GameObject> banGO;
    Platform::Ref<Platform::GameObject> leftPos;
    Platform::Ref<Platform::GameObject> rightPos;
    Platform::Ref<Platform::GameObject> centerPos;
    std::string characterId;
    std::string characterName;
    Platform::Ref<ScreenTypeInfo> screenInfo;

    void ShowWindow(const std::string& id, const std::string& name, bool showOpenChatButton,
                    bool showBlockButton);
    void Show();
    void Close();
    void OnOpenChatButtonPress();
    void OnBlockButtonPress();
    void ConfirmBlockCharacter();
    void OnBanButtonPress() {}
    void SetPositions(bool showOpenChatButton, bool showBlockButton);

    void AppendUIState(std::string& line) const override;

protected:
    void OnEnable() override;
};

}  // namespace Korvane
