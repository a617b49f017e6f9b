#include "foundation/util/MessageBoxHook.h"

#include "platform/core/Log.h"

namespace Korvane {
namespace {

MessageBoxHook::Handler& Installed() {
    static MessageBoxHook::Handler handler;
    return handler;
}

}  // namespace

void MessageBoxHook::SetHandler(Handler handler) {
    Installed() = std::move(handler);
}

bool MessageBoxHook::HasHandler() {
    return static_cast<bool>(Installed());
}

void MessageBoxHook::Show(const MessageBoxRequest& request) {
    // A copy, so a handler that replaces itself while it runs stays alive.
    Handler handler = Installed();
    if (!handler) {
        Platform::Log::Info("MessageBox",
                            "no dialogs to show \"" + request.title + "\": " + request.text);
        return;
    }
    handler(request);
}

}  // namespace Korvane
