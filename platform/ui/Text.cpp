/*
 * Turns a string, with or without rich text tags, into lines and then into one quad per visible
 * character. ParseRichText splits the markup into styled runs, GetDisplayedText joins their plain
 * text, GetLines breaks that at newlines and at the rectangle's width, and OnPopulateMesh places
 * the result by alignment. Measuring uses one fixed advance per code point, taken from the
 * component's font size, so wrapping, preferred sizes and quads agree with each other.
 */
#include "platform/ui/Text.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/ui/RectTransform.h"
#include "platform/ui/Utf8.h"

namespace Platform {
namespace {

// Compares only the name, so "/color" and "size=20" both match. Text such as "< 3" has an empty
// name before the space and is not taken for a tag.
bool IsKnownTag(std::string_view tag) {
    // tag is what sits between '<' and '>'.
    if (!tag.empty() && tag.front() == '/')
        tag.remove_prefix(1);
    const size_t end = tag.find_first_of("= ");
    const std::string_view name = tag.substr(0, end);
    static constexpr std::array<std::string_view, 6> kNames{"b",    "i",        "color",
                                                            "size", "material", "quad"};
    return std::find(kNames.begin(), kNames.end(), name) != kNames.end();
}

// The pieces are views into the argument, so the caller must keep that string alive while using
// them. There is always at least one line, and a trailing newline adds an empty one.
std::vector<std::string_view> SplitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    size_t start = 0;
    while (true) {
        const size_t nl = text.find('\n', start);
        if (nl == std::string_view::npos) {
            lines.push_back(text.substr(start));
            return lines;
        }
        lines.push_back(text.substr(start, nl - start));
        start = nl + 1;
    }
}

}  // namespace

void Text::SetFontSize(int size) {
    Change(m_fontSize, std::clamp(size, 1, 1000));
}

void Text::SetLineSpacing(float spacing) {
    if (std::isfinite(spacing))
        Change(m_lineSpacing, std::clamp(spacing, 0.0f, 100.0f));
}

// Walks the text once, collecting literal stretches and changing the style at each known tag.
// Colors and sizes are stacks, so closing an inner tag returns to the outer one; bold and italic
// are depth counters. For "a<b>b</b>" the result is a plain run "a" and a bold run "b".
std::vector<TextRun> Text::ParseRichText(std::string_view text) {
    static constexpr std::string_view kNoParse = "<noparse>";
    static constexpr std::string_view kNoParseEnd = "</noparse>";
    std::vector<TextRun> runs;
    std::vector<std::string_view> colors;
    std::vector<int> sizes;
    int bold = 0;
    int italic = 0;
    TextRun current;
    const auto style = [&] {
        TextRun run;
        run.color = colors.empty() ? std::string() : std::string(colors.back());
        // Zero stands for no size tag in force.
        run.size = sizes.empty() ? 0 : sizes.back();
        run.bold = bold > 0;
        run.italic = italic > 0;
        return run;
    };
    const auto append = [&](std::string_view piece) {
        TextRun wanted = style();
        // A new run starts only when the style differs from the last one, so "a<b></b>b" yields a
        // single run "ab".
        if (runs.empty() || runs.back().color != wanted.color || runs.back().size != wanted.size ||
            runs.back().bold != wanted.bold || runs.back().italic != wanted.italic) {
            runs.push_back(std::move(wanted));
        }
        runs.back().text.append(piece);
    };
    const auto applyTag = [&](std::string_view tag) {
        // Reading the first character needs a non-empty tag, which the main loop checks before
        // calling.
        const bool closing = tag.front() == '/';
        if (closing)
            tag.remove_prefix(1);
        const size_t end = tag.find_first_of("= ");
        const std::string_view name = tag.substr(0, end);
        std::string_view value =
            end == std::string_view::npos ? std::string_view() : tag.substr(end + 1);
        if (name == "b") {
            // A stray closing tag stops at zero; a negative depth would swallow the next opening
            // tag.
            bold = closing ? std::max(0, bold - 1) : bold + 1;
        } else if (name == "i") {
            italic = closing ? std::max(0, italic - 1) : italic + 1;
        } else if (name == "color") {
            if (closing) {
                if (!colors.empty())
                    colors.pop_back();
            } else {
                // At least two characters are required, so a lone quote is not taken as both the
                // opening and the closing one.
                if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
                    value = value.substr(1, value.size() - 2);
                colors.push_back(value);
            }
        } else if (name == "size") {
            if (closing) {
                if (!sizes.empty())
                    sizes.pop_back();
            } else {
                int size = 0;
                for (const char c : value) {
                    if (c < '0' || c > '9')
                        break;
                    // Reads leading digits only: "20px" gives 20 and "abc" gives 0. The cap keeps
                    // the next multiplication by ten within int however many digits follow.
                    size = std::min(size * 10 + (c - '0'), 100000);
                }
                sizes.push_back(size);
            }
        }
    };
    size_t i = 0;
    size_t literalStart = 0;
    const auto flush = [&](size_t upTo) {
        if (upTo > literalStart)
            append(text.substr(literalStart, upTo - literalStart));
    };
    while (i < text.size()) {
        if (text[i] != '<') {
            ++i;
            continue;
        }
        // Checked before ordinary tags because the content is copied as it stands: a "<b>" inside
        // is shown, not applied. Without a closing tag the rest of the text is literal.
        if (text.substr(i, kNoParse.size()) == kNoParse) {
            flush(i);
            const size_t contentStart = i + kNoParse.size();
            const size_t close = text.find(kNoParseEnd, contentStart);
            const size_t contentEnd = close == std::string_view::npos ? text.size() : close;
            if (contentEnd > contentStart)
                append(text.substr(contentStart, contentEnd - contentStart));
            i = close == std::string_view::npos ? text.size() : close + kNoParseEnd.size();
            literalStart = i;
            continue;
        }
        const size_t close = text.find('>', i + 1);
        if (close != std::string_view::npos && close > i + 1 &&
            IsKnownTag(text.substr(i + 1, close - i - 1))) {
            // The text before the tag must be emitted first, while the old style is still in
            // force.
            flush(i);
            applyTag(text.substr(i + 1, close - i - 1));
            i = close + 1;
            literalStart = i;
            continue;
        }
        // Steps over just this '<', not to the '>' that was found. In "1 < 2 <b>x" the first '<'
        // pairs with the '>' of the bold tag and is rejected, and the scan still reaches "<b>"
        // itself.
        ++i;
    }
    flush(text.size());
    return runs;
}

std::string Text::StripRichText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const TextRun& run : ParseRichText(text)) out += run.text;
    return out;
}

std::string Text::GetDisplayedText() const {
    return m_richText ? StripRichText(m_text) : m_text;
}

// Expects text without tags, since each code point counts, and counts characters rather than
// bytes.
float Text::MeasureWidth(std::string_view plain) const {
    return static_cast<float>(Utf8::CountCodePoints(plain)) * static_cast<float>(m_fontSize) *
           kAdvancePerFontSize;
}

float Text::GetCharacterAdvance() const {
    return static_cast<float>(m_fontSize) * kAdvancePerFontSize;
}

float Text::GetLineHeight() const {
    return static_cast<float>(m_fontSize) * kLineHeightPerFontSize * m_lineSpacing;
}

int Text::CountCharactersFitting(std::string_view plain, float width) const {
    // Written as a negation so that NaN is turned away along with negative widths.
    if (!(width >= 0.0f))
        return 0;
    const float advance = GetCharacterAdvance();
    const size_t count = Utf8::CountCodePoints(plain);
    const double fitting = std::floor(static_cast<double>(width) / advance);
    // The smaller number is taken in double before the cast, because a huge or infinite width
    // would not fit an int. With an advance of 10, a width of 35 fits 3 characters.
    return static_cast<int>(std::min(static_cast<double>(count), fitting));
}

void Text::OnPopulateMesh(std::vector<UIVertex>& vertices) const {
    const RectTransform* rect = GetRectTransform();
    if (!rect)
        return;
    const Rect area = rect->GetRect();
    const std::vector<std::string> lines = GetLines();
    const float advance = GetCharacterAdvance();
    const float lineHeight = GetLineHeight();
    const float glyphHeight = static_cast<float>(m_fontSize);
    const float total = lineHeight * static_cast<float>(lines.size());
    // The alignment value encodes a three by three grid: 5 gives row 1 and column 2, which is
    // middle and right.
    const int row = static_cast<int>(m_alignment) / 3;
    const int column = static_cast<int>(m_alignment) % 3;
    // The upper edge of the first line. The block hangs down from it, so the middle row starts
    // half the total height above the centre and the bottom row a full height above the lower
    // edge.
    float top = area.YMax();
    if (row == 1)
        top = area.y + area.height * 0.5f + total * 0.5f;
    else if (row == 2)
        top = area.YMin() + total;
    const Color32 color = ToColor32(GetVisibleColor());
    for (const std::string& line : lines) {
        const float width = MeasureWidth(line);
        float x = area.XMin();
        if (column == 1)
            x = area.x + (area.width - width) * 0.5f;
        else if (column == 2)
            x = area.XMax() - width;
        // Centres the glyph in its line: a line height of 24 and a glyph of 20 leave 2 above and 2
        // below.
        const float glyphTop = top - (lineHeight - glyphHeight) * 0.5f;
        std::string_view rest = line;
        while (!rest.empty()) {
            const char32_t c = Utf8::PopFront(rest);
            // Blanks take up their advance but add no quad.
            if (c != U' ' && c != U'\t')
                AddQuad(vertices, Rect{x, glyphTop - glyphHeight, advance, glyphHeight}, color);
            x += advance;
        }
        top -= lineHeight;
    }
}

std::vector<std::string> Text::GetLines() const {
    const std::string shown = GetDisplayedText();
    std::vector<std::string> out;
    float width = 0.0f;
    if (auto rect = GetGameObject().GetComponent<RectTransform>())
        width = rect->GetRect().width;
    // Without a rectangle, or with one of no width, only newlines break the text.
    const bool wrap = m_horizontalOverflow == HorizontalOverflow::Wrap && width > 0.0f;
    for (std::string_view line : SplitLines(shown)) {
        if (!wrap || MeasureWidth(line) <= width) {
            out.emplace_back(line);
            continue;
        }
        // Greedy word wrap; a word wider than the line gets a line of its own.
        std::string current;
        size_t pos = 0;
        // The end position itself is included, so a trailing space still yields a last empty word
        // and is kept. After the last word pos passes the end and the loop stops.
        while (pos <= line.size()) {
            size_t space = line.find(' ', pos);
            if (space == std::string_view::npos)
                space = line.size();
            const std::string_view word = line.substr(pos, space - pos);
            // Nothing is joined to an empty line, so leading spaces vanish from a line that needs
            // wrapping.
            const std::string candidate =
                current.empty() ? std::string(word) : current + " " + std::string(word);
            // With room for 7 characters, "one two three" fills a line with "one two"; adding
            // "three" would make 13, so it starts the next. The test for an empty line keeps an
            // overlong first word from pushing a blank line ahead of it.
            if (!current.empty() && MeasureWidth(candidate) > width) {
                out.push_back(current);
                current = std::string(word);
            } else {
                current = candidate;
            }
            pos = space + 1;
        }
        out.push_back(current);
    }
    return out;
}

// Measures the lines as split by newlines only, so the result does not depend on the current width
// or on wrapping.
float Text::GetPreferredWidth() const {
    float widest = 0.0f;
    const std::string shown = GetDisplayedText();
    for (std::string_view line : SplitLines(shown)) widest = std::max(widest, MeasureWidth(line));
    return widest;
}

float Text::GetPreferredHeight() const {
    // Needed because GetLines returns one empty line for an empty text, which would count as a
    // full line height.
    if (m_text.empty())
        return 0.0f;
    // Counts wrapped lines, so the rectangle's width must be settled before this height is used.
    return static_cast<float>(GetLines().size()) * GetLineHeight();
}

}  // namespace Platform
