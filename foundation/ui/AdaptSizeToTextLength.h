#pragma once
// Measures a chat text in glyph units (a development aid): the sum of the
// glyph widths of a word's characters in the text's font at its size.
// Line breaks have no glyph and add nothing.

#include <string_view>

#include "platform/core/Component.h"
#include "platform/ui/Text.h"

namespace Korvane {

class AdaptSizeToTextLength : public Platform::Component {
public:
    Platform::Ref<Platform::Text> m_chatText;

    // 0 without a chat text.
    float GetSizeOfWord(std::string_view word);
    // Logs the width of the chat text's current text.
    void Test();
};

}  // namespace Korvane
