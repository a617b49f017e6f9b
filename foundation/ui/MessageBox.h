#pragma once
// The one-button message box every subsystem uses to tell the player
// something ("#ERROR" and the server's message, a notice, a reward).
//
//   MessageBox::ShowMessageBox(LocalizationManager::GetLocalizedValue("#ERROR"), text,
//                              LocalizationManager::GetLocalizedValue("#OK"), EColor::BLUE,
//                              [](const std::any& p) { ... }, param);
//
// Each call makes a new box from the template "GUIUtils/MessageBox" at the
// top level of the current scene; it is pushed on the screen stack at once.
// A press of its button closes the top of the stack first and then runs the
// action with its parameter, so the action may open another dialog. The box
// pops in: scale 0.85, tweened by 1.17 over 0.5 s with a bounce-out (it
// settles at 0.9945 of its size). Several boxes can be open; messageBox is
// the one shown last. Texts arrive localized.

#include <any>
#include <functional>
#include <string>
#include <string_view>

#include "foundation/util/EColor.h"
#include "platform/core/Object.h"

namespace Korvane {

class MessageBoxUI;

class MessageBox {
public:
    static constexpr std::string_view K_TEMPLATE = "GUIUtils/MessageBox";
    static constexpr float K_START_SCALE = 0.85f;
    static constexpr float K_SCALE_FACTOR = 1.17f;
    static constexpr float K_POP_SECONDS = 0.5f;

    using ButtonAction = std::function<void(const std::any& param)>;

    // Set while a box is shown, cleared when one is disabled; the fight
    // ignores the back key meanwhile.
    static inline bool s_isMessageBoxActive = false;
    static inline Platform::Ref<MessageBoxUI> messageBox;

    // The new box, or null when it could not be made (logged; the flag is
    // then cleared again).
    static Platform::Ref<MessageBoxUI> ShowMessageBox(
        std::string title, std::string text, std::string buttonText, EColor color = EColor::BLUE,
        ButtonAction buttonAction = nullptr, std::any actionParam = {}, float delay = 0.0f);
    // Closes the top screen through the last box; nothing when no box is left.
    static void CloseMessageBox();
};

}  // namespace Korvane
