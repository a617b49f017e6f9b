#pragma once
// A text on the canvas: the string, rich-text tags (<b>, <i>, <color=...>,
// <size=...>), colour, font size, alignment and overflow. Nothing is drawn,
// so sizes come from a simple fixed-advance metric: every character is half
// the font size wide and a line is 1.2 font sizes high. That is enough for
// layouts, fitters and truncation to behave, and tests can compute it. The
// mesh (Graphic::GetMesh) is a quad per glyph in the same metric.
//
//   auto title = object->AddComponent<Text>("#TITLE");
//   title->SetFontSize(40);
//   title->SetAlignment(TextAnchor::MiddleCenter);
//   title->GetPreferredWidth();   // 40 * 0.5 * characters of the longest line

#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/Graphic.h"
#include "platform/ui/Layout.h"

namespace Platform {

// One stretch of a rich text in one style: what the tags around it set.
// An empty colour or a size of 0 means the text's own.
struct TextRun {
    std::string text;
    std::string color;
    int size = 0;
    bool bold = false;
    bool italic = false;

    bool operator==(const TextRun&) const = default;
};

class Text : public Graphic, public ILayoutElement {
public:
    enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };
    enum class HorizontalOverflow { Wrap, Overflow };
    enum class VerticalOverflow { Truncate, Overflow };

    static constexpr float kAdvancePerFontSize = 0.5f;
    static constexpr float kLineHeightPerFontSize = 1.2f;

    Text() = default;
    explicit Text(std::string text) : m_text(std::move(text)) {}

    const std::string& GetText() const { return m_text; }
    // A setter that changes what the text measures marks its layout for a rebuild.
    void SetText(std::string text) { Change(m_text, std::move(text)); }
    bool GetRichText() const { return m_richText; }
    void SetRichText(bool value) { Change(m_richText, value); }
    int GetFontSize() const { return m_fontSize; }
    // Bounded to 1..1000.
    void SetFontSize(int size);
    const std::string& GetFont() const { return m_font; }
    void SetFont(std::string font) { Change(m_font, std::move(font)); }
    FontStyle GetFontStyle() const { return m_fontStyle; }
    void SetFontStyle(FontStyle style) { Change(m_fontStyle, style); }
    TextAnchor GetAlignment() const { return m_alignment; }
    void SetAlignment(TextAnchor alignment) { Change(m_alignment, alignment); }
    float GetLineSpacing() const { return m_lineSpacing; }
    void SetLineSpacing(float spacing);
    HorizontalOverflow GetHorizontalOverflow() const { return m_horizontalOverflow; }
    void SetHorizontalOverflow(HorizontalOverflow value) { Change(m_horizontalOverflow, value); }
    VerticalOverflow GetVerticalOverflow() const { return m_verticalOverflow; }
    void SetVerticalOverflow(VerticalOverflow value) { Change(m_verticalOverflow, value); }

    // The text as read: rich-text tags removed when rich text is on.
    std::string GetDisplayedText() const;
    // The lines as laid out in the current width (wrapping when set to wrap).
    std::vector<std::string> GetLines() const;

    // Width of the longest line without wrapping, and height of the wrapped lines.
    float GetPreferredWidth() const override;
    float GetPreferredHeight() const override;
    float GetMinWidth() const override { return 0.0f; }
    float GetMinHeight() const override { return 0.0f; }
    // Width of a string in this text's metric (tags are not stripped).
    float MeasureWidth(std::string_view plain) const;
    // Width of one character (every character has the same advance).
    float GetCharacterAdvance() const;
    // How many leading characters of plain fit in width (0 for a width
    // below one character; a non-finite width fits none).
    int CountCharactersFitting(std::string_view plain, float width) const;
    float GetLineHeight() const;

    // Removes the tags a text understands; anything else that looks like a tag stays.
    // Between <noparse> and </noparse> (or the end) everything is shown as typed.
    static std::string StripRichText(std::string_view text);
    // The text cut into runs of one style, in order; neighbouring runs differ in style.
    static std::vector<TextRun> ParseRichText(std::string_view text);

protected:
    // A quad per visible character (spaces have none), lines placed in the
    // rectangle by the alignment, each glyph as wide as its advance and as
    // high as the font size, in the text's visible colour.
    void OnPopulateMesh(std::vector<UIVertex>& vertices) const override;

private:
    template <class T>
    void Change(T& field, T value) {
        if (field == value)
            return;
        field = std::move(value);
        MarkHierarchyChanged();
    }

    std::string m_text;
    std::string m_font = "Default";
    bool m_richText = true;
    int m_fontSize = 14;
    FontStyle m_fontStyle = FontStyle::Normal;
    TextAnchor m_alignment = TextAnchor::UpperLeft;
    float m_lineSpacing = 1.0f;
    HorizontalOverflow m_horizontalOverflow = HorizontalOverflow::Wrap;
    VerticalOverflow m_verticalOverflow = VerticalOverflow::Truncate;
};

}  // namespace Platform
