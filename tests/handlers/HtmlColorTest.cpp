// The HTML colour reader the forge rim colours go through.

#include <array>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "platform/ui/HtmlColor.h"

namespace HandlerTest {
namespace {

struct ColorCase {
    const char* text;
    std::optional<std::array<int, 4>> rgba;  // bytes; nothing: not a colour
};

TEST(HtmlColorTest, ReadsTheHtmlFormsAndNothingElse) {
    // The short forms double each digit: "#F80" is FF 88 00, so 255, 136, 0. Four digits carry an
    // alpha as well, which is why "#FF80" is no cut-off "#FF8000" but FF FF 88 00, yellowish with
    // alpha 0. Five, seven or nine digits fit no form.
    const ColorCase cases[] = {
        {"#FF8000", {{255, 128, 0, 255}}},
        {"#ff8000", {{255, 128, 0, 255}}},
        {"#00FF0080", {{0, 255, 0, 128}}},
        {"#F80", {{255, 136, 0, 255}}},
        {"#F808", {{255, 136, 0, 136}}},
        {"#000000", {{0, 0, 0, 255}}},
        {"red", {{255, 0, 0, 255}}},
        {"Teal", {{0, 128, 128, 255}}},
        {"GREY", {{128, 128, 128, 255}}},
        {"", std::nullopt},
        {"#", std::nullopt},
        {"#FF80", {{255, 255, 136, 0}}},
        {"#FF800", std::nullopt},
        {"#FF80000", std::nullopt},
        {"#FF8000FF0", std::nullopt},
        {"#GG8000", std::nullopt},
        {"FF8000", std::nullopt},
        {" #FF8000", std::nullopt},
        {"#FF8000 ", std::nullopt},
        {"rgb(255,0,0)", std::nullopt},
        {"reddish", std::nullopt},
        {"#-F8000", std::nullopt},
    };
    for (const ColorCase& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.text + "\"");
        const std::optional<Platform::Color> color = Platform::HtmlColor::TryParse(c.text);
        // Must be an ASSERT: after it, a colour that was read implies c.rgba holds a value, so the
        // dereferences below are valid.
        ASSERT_EQ(color.has_value(), c.rgba.has_value());
        if (!color)
            continue;
        EXPECT_FLOAT_EQ(color->r, (*c.rgba)[0] / 255.0f);
        EXPECT_FLOAT_EQ(color->g, (*c.rgba)[1] / 255.0f);
        EXPECT_FLOAT_EQ(color->b, (*c.rgba)[2] / 255.0f);
        EXPECT_FLOAT_EQ(color->a, (*c.rgba)[3] / 255.0f);
    }
}

// The strings are joined at run time because a plain literal would end at the nul when converted.
// The first has seven characters, the length of "#RRGGBB", so a check of the length alone would
// let it through.
TEST(HtmlColorTest, TextWithANulInsideIsNotAColour) {
    const std::string hex = std::string("#FF") + '\0' + "000";
    const std::string name = std::string("red") + '\0';
    EXPECT_FALSE(Platform::HtmlColor::TryParse(hex).has_value());
    EXPECT_FALSE(Platform::HtmlColor::TryParse(name).has_value());
}

}  // namespace
}  // namespace HandlerTest
