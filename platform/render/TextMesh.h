#pragma once
// A text in the 3D scene (names over heads, labels on models). Nothing is
// drawn; its rendered size comes from the same fixed-advance metric as the
// interface texts: every character is half a character size wide and a
// line is one character size high, times the font size over the font's own
// size (13), times the object's scale. Enough for code that fits a text to
// a width by measuring it.
//
//   auto label = object->AddComponent<TextMesh>();
//   label->SetText("Brakka");
//   label->GetRenderedWidth();   // 6 * 0.5 * characterSize

#include <string>
#include <string_view>

#include <glm/vec2.hpp>

#include "platform/core/Component.h"

namespace Platform {

class TextMesh : public Component {
public:
    static constexpr float kAdvancePerCharacterSize = 0.5f;
    static constexpr int kFontOwnSize = 13;

    const std::string& GetText() const { return m_text; }
    void SetText(std::string text) { m_text = std::move(text); }
    float GetCharacterSize() const { return m_characterSize; }
    // Non-finite or negative sizes are refused (logged).
    void SetCharacterSize(float size);
    // 0 takes the font's own size.
    int GetFontSize() const { return m_fontSize; }
    void SetFontSize(int size);
    float GetLineSpacing() const { return m_lineSpacing; }
    void SetLineSpacing(float spacing);

    // The width of a string alone in this text's look, in world units.
    float MeasureWidth(std::string_view text) const;
    // Width of the longest line and height of the lines, in world units.
    glm::vec2 GetRenderedSize() const;
    float GetRenderedWidth() const { return GetRenderedSize().x; }

private:
    float Em() const;

    std::string m_text;
    float m_characterSize = 1.0f;
    int m_fontSize = 0;
    float m_lineSpacing = 1.0f;
};

}  // namespace Platform
