// Control characters escaped so a text stays on one line; quotes only where
// the text stands between them.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/TextEscape.h"

namespace Platform {
namespace {

TEST(TextEscape, ControlCharactersAndBackslashesOnOneLineQuotesOnlyWhenAsked) {
    struct Case {
        std::string text, plain, quoted;
    };
    const std::vector<Case> cases = {
        {"plain", "plain", "plain"},
        {"a\nb\r\tc", "a\\nb\\r\\tc", "a\\nb\\r\\tc"},
        {"back\\slash", "back\\\\slash", "back\\\\slash"},
        {"say \"hi\"", "say \"hi\"", "say \\\"hi\\\""},
        {"\\n", "\\\\n", "\\\\n"},  // an escape already written is not mistaken for one
        {"", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(EscapeText(c.text), c.plain) << c.text;
        EXPECT_EQ(EscapeText(c.text, EEscapeQuotes::Yes), c.quoted) << c.text;
    }
}

}  // namespace
}  // namespace Platform
