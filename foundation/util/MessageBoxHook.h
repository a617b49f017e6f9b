#pragma once
// The seam through which shared helpers show a one-button message box.
//
// The helpers sit below the dialogs in the build, so they cannot call
// MessageBox themselves: the dialogs install a handler here when they start
// (MessageBoxHook::SetHandler) and every request goes to it. Without a handler
// the request is logged and nothing is shown. Texts arrive localized, as the
// dialogs expect.

#include <functional>
#include <string>

#include "foundation/util/EColor.h"

namespace Korvane {

struct MessageBoxRequest {
    std::string title;
    std::string text;
    std::string buttonText;
    EColor color = EColor::BLUE;
    // Runs after the box closed; may be empty.
    std::function<void()> buttonAction;
};

class MessageBoxHook {
public:
    using Handler = std::function<void(const MessageBoxRequest& request)>;

    // nullptr removes the handler.
    static void SetHandler(Handler handler);
    static bool HasHandler();
    static void Show(const MessageBoxRequest& request);
};

}  // namespace Korvane
