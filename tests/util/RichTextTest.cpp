// Server text put into our own rich text shows as typed and leaves the
// surrounding styles alone.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/util/RichText.h"
#include "platform/ui/Text.h"

namespace Korvane {
namespace {

using Platform::Text;
using Platform::TextRun;

TEST(RichTextNeutralise, ServerTextShowsAsTypedInsideOurTags) {
    const std::vector<std::string> cases = {
        "plain name",
        "<b>bold?</b>",
        "<size=300>x",
        "</color>",
        "</color><size=300>hi",
        "<color=#FF0000>Admin</color>",
        "<noparse>",
        "</noparse><b>escape</b>",
        "a < b > c",
        "<",
        "<<>>",
        "$ and # stay",
        "",
    };
    for (const std::string& typed : cases) {
        // The typed text sits inside an open colour and an open bold tag. If a typed </color> or
        // <size=300> took effect, it would change the runs checked below or vanish from the
        // stripped text.
        const std::string line =
            "<color=#112233><b>" + RichText::Neutralise(typed) + "</b></color> end";
        EXPECT_EQ(Text::StripRichText(line), typed + " end") << typed;
        const std::vector<TextRun> runs = Text::ParseRichText(line);
        // Empty text leaves no run of its own, so only the trailing part remains.
        if (typed.empty()) {
            ASSERT_EQ(runs.size(), 1u);
        } else {
            ASSERT_EQ(runs.size(), 2u) << typed;
            // The fields are text, colour, size, bold and italic, where size 0 means that no size
            // tag applies.
            EXPECT_EQ(runs[0], (TextRun{typed, "#112233", 0, true, false})) << typed;
        }
        EXPECT_EQ(runs.back(), (TextRun{" end", "", 0, false, false})) << typed;
    }
}

TEST(RichTextNeutralise, LeavesTextWithoutTagsUnchanged) {
    EXPECT_EQ(RichText::Neutralise("Name#1234 $5 > 3"), "Name#1234 $5 > 3");
}

TEST(RichTextParse, TagsNestAndCloseInOrder) {
    // Closing the size brings back size 0 for d but keeps #F00, which is still open around it.
    const auto runs = Text::ParseRichText("a<color=#F00>b<size=30>c</size>d</color><i>e</i>");
    const std::vector<TextRun> expected = {
        {"a", "", 0, false, false},      {"b", "#F00", 0, false, false},
        {"c", "#F00", 30, false, false}, {"d", "#F00", 0, false, false},
        {"e", "", 0, false, true},
    };
    EXPECT_EQ(runs, expected);
}

TEST(RichTextParse, UnknownTagsAndUnclosedNoParseStayLiteral) {
    EXPECT_EQ(Text::StripRichText("<x>y</x>"), "<x>y</x>");
    // The unclosed noparse tag itself disappears, but it holds to the end of the text, so <b>
    // after it stays literal.
    EXPECT_EQ(Text::StripRichText("a<noparse><b>rest"), "a<b>rest");
    // A closing tag of a known kind is dropped even with nothing open, unlike the unknown </x>
    // above.
    EXPECT_EQ(Text::StripRichText("</color>stray"), "stray");
    EXPECT_EQ(Text::StripRichText("<>"), "<>");
}

}  // namespace
}  // namespace Korvane
