/*
 * Fits a text on enable or on a Fit call, in one of two ways that both leave it alone while its
 * rendered width is within the limit. Breaking splits the text at its own line breaks, runs
 * WrapLine on each piece and sets the joined result. WrapLine adds up the widths of single
 * characters, which CharacterWidth measures once and keeps. Shrinking lowers the character size
 * until the rendered width fits.
 */
#include "foundation/ui/TextMeshWrapping.h"

#include <cmath>

#include "platform/core/Log.h"
#include "platform/ui/Utf8.h"

namespace Korvane {

using namespace Platform;

namespace {
constexpr const char* kTag = "TextMeshWrapping";
constexpr float kScaleStep = 0.01f;
}  // namespace

void TextMeshWrapping::OnEnable() {
    m_textMesh = GetComponent<TextMesh>();
    Fit();
}

void TextMeshWrapping::Fit() {
    if (!m_textMesh)
        m_textMesh = GetComponent<TextMesh>();
    if (!m_textMesh)
        return;
    // Written as a negated test so that NaN is refused as well as zero and negatives.
    if (!(m_maxWidth > 0.0f) || !std::isfinite(m_maxWidth)) {
        Log::Warning(kTag, "\"" + GetGameObject().GetName() + "\": the width must be positive");
        return;
    }
    if (m_wrappingMode == EWrappingMode::SCALE)
        ScaleToWidth();
    else
        FitToWidth();
}

void TextMeshWrapping::FitToWidth() {
    if (!m_textMesh || !(m_textMesh->GetRenderedWidth() > m_maxWidth))
        return;
    const std::string text = m_textMesh->GetText();
    std::string wrapped;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        wrapped += WrapLine(std::string_view(text).substr(start, end - start), m_maxWidth);
        wrapped.push_back('\n');
        start = end + 1;
    }
    m_textMesh->SetText(std::move(wrapped));
}

void TextMeshWrapping::ScaleToWidth() {
    if (!m_textMesh)
        return;
    float size = m_textMesh->GetCharacterSize();
    const float width = m_textMesh->GetRenderedWidth();
    if (!(width > m_maxWidth))
        return;
    // The width is proportional to the size: a walk of more than a thousand
    // steps starts a few steps above where it would end instead.
    const float perSize = size > 0.0f ? width / size : 0.0f;
    // For example size 20, width 60 and limit 15 give perSize 3 and fitting 5: that is 1500 steps
    // of 0.01, so the walk starts at 5.05.
    if (perSize > 0.0f) {
        const float fitting = m_maxWidth / perSize;
        if ((size - fitting) / kScaleStep > 1000.0f) {
            size = fitting + 5.0f * kScaleStep;
            m_textMesh->SetCharacterSize(size);
        }
    }
    // The rendered width is read again after each change; the step limit ends the loop even if the
    // text never fits.
    for (int steps = 0; steps < 2000 && size > 0.0f && m_textMesh->GetRenderedWidth() > m_maxWidth;
         ++steps) {
        size = std::max(0.0f, size - kScaleStep);
        m_textMesh->SetCharacterSize(size);
    }
}

float TextMeshWrapping::CharacterWidth(char32_t c) {
    auto found = m_characterWidths.find(c);
    if (found != m_characterWidths.end())
        return found->second;
    std::string alone;
    Utf8::Append(alone, c);
    const float width = m_textMesh ? m_textMesh->MeasureWidth(alone) : 0.0f;
    m_characterWidths.emplace(c, width);
    return width;
}

std::string TextMeshWrapping::WrapLine(std::string_view line, float width) {
    if (width == 0.0f || line.empty())
        return std::string(line);
    if (!m_textMesh)
        m_textMesh = GetComponent<TextMesh>();
    const std::vector<char32_t> chars = Utf8::Decode(line);
    std::string result;
    std::string word;
    float wordWidth = 0.0f;
    bool wordHasSpace = false;
    float lineWidth = 0.0f;
    auto endWord = [&] {
        lineWidth += wordWidth;
        // With width 10 and characters 1 wide, "aaaa bbbb cc" reaches 4, then 9, then 12: the
        // space before cc becomes the break, and the new line starts at 3, the replaced space
        // still counted. wordHasSpace guarantees that word[0] is that space.
        if (lineWidth >= width && wordHasSpace) {
            word[0] = '\n';
            lineWidth = wordWidth;
        }
        result += word;
        word.clear();
        wordWidth = 0.0f;
        wordHasSpace = false;
    };
    for (size_t i = 0; i < chars.size(); ++i) {
        const char32_t c = chars[i];
        if (c == U' ') {
            endWord();
            word = " ";
            wordWidth = CharacterWidth(c);
            wordHasSpace = true;
            continue;
        }
        Utf8::Append(word, c);
        wordWidth += CharacterWidth(c);
        // No space follows the last word, so it is closed here.
        if (i + 1 == chars.size())
            endWord();
    }
    // A trailing space (or a line of spaces) ends with the space word still open: dropped.
    return result;
}

}  // namespace Korvane
