/*
 * Keeps one text in a function-local static: SetText replaces it, and GetText returns a reference
 * to it, so later calls change what a caller sees.
 */
#include "platform/services/Clipboard.h"

#include "platform/core/Log.h"

namespace Platform::Clipboard {
namespace {

std::string& Slot() {
    static std::string text;
    return text;
}

}  // namespace

void SetText(std::string_view text) {
    Slot() = std::string(text);
    Log::Info("Clipboard", "copied " + std::to_string(text.size()) + " bytes");
}

const std::string& GetText() {
    return Slot();
}

void Clear() {
    Slot().clear();
}

}  // namespace Platform::Clipboard
