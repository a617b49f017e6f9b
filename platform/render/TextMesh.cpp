/*
 * Estimates the size of a text by counting characters and lines, without any font data. Em turns
 * the size settings into world units, and both measuring methods multiply by it.
 */
#include "platform/render/TextMesh.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/ui/Utf8.h"

namespace Platform {

void TextMesh::SetCharacterSize(float size) {
    if (!std::isfinite(size) || size < 0.0f) {
        Log::Warning("Render", "TextMesh: invalid character size refused");
        return;
    }
    m_characterSize = size;
}

void TextMesh::SetFontSize(int size) {
    m_fontSize = std::clamp(size, 0, 1000);
}

void TextMesh::SetLineSpacing(float spacing) {
    if (std::isfinite(spacing))
        m_lineSpacing = std::clamp(spacing, 0.0f, 100.0f);
}

float TextMesh::Em() const {
    const float font = m_fontSize > 0 ? static_cast<float>(m_fontSize) / kFontOwnSize : 1.0f;
    // A mirrored object has a negative scale, hence the absolute value. Character size 1 with font
    // size 26 and scale 1 gives 1 * 26 / 13 = 2.
    const float scale = IsAlive() ? std::abs(GetTransform().GetLossyScale().x) : 1.0f;
    return m_characterSize * font * scale;
}

float TextMesh::MeasureWidth(std::string_view text) const {
    size_t widest = 0;
    size_t start = 0;
    // Counts code points, not bytes, line by line: "ab\ncde" is 3 wide, times 0.5 times Em. The <=
    // lets an empty last line through and still ends the loop.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        widest = std::max(widest, Utf8::CountCodePoints(text.substr(start, end - start)));
        start = end + 1;
    }
    return static_cast<float>(widest) * kAdvancePerCharacterSize * Em();
}

glm::vec2 TextMesh::GetRenderedSize() const {
    // Without this an empty text would count as one line high.
    if (m_text.empty())
        return {0.0f, 0.0f};
    const float lines = static_cast<float>(std::count(m_text.begin(), m_text.end(), '\n') + 1);
    return {MeasureWidth(m_text), lines * Em() * m_lineSpacing};
}

}  // namespace Platform
