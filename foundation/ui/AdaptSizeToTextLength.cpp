/*
 * Adds up one advance per character of a text, line breaks excepted, and either returns the sum or
 * logs it for the text currently displayed.
 */
#include "foundation/ui/AdaptSizeToTextLength.h"

#include "platform/core/Log.h"
#include "platform/ui/UIState.h"
#include "platform/ui/Utf8.h"

namespace Korvane {

using namespace Platform;

namespace {
constexpr const char* kTag = "AdaptSizeToTextLength";
}

float AdaptSizeToTextLength::GetSizeOfWord(std::string_view word) {
    if (!m_chatText)
        return 0.0f;
    Log::Debug(kTag, "font size " + std::to_string(m_chatText->GetFontSize()));
    float width = 0.0f;
    std::string_view rest = word;
    while (!rest.empty()) {
        // PopFront shortens rest by one code point, which is what ends the loop; a multi-byte
        // character counts once, not once per byte.
        const char32_t c = Utf8::PopFront(rest);
        if (c != U'\n' && c != U'\r')
            width += m_chatText->GetCharacterAdvance();
    }
    return width;
}

void AdaptSizeToTextLength::Test() {
    if (!m_chatText)
        return;
    Log::Info(kTag, "width " + UIState::Number(GetSizeOfWord(m_chatText->GetDisplayedText())));
}

}  // namespace Korvane
