// Texts that cut, wrap, shrink and measure themselves, and the gradient on
// the glyph quads of a text's mesh.

#include <gmock/gmock.h>

#include "foundation/ui/AdaptSizeToTextLength.h"
#include "foundation/ui/GradientColor.h"
#include "foundation/ui/TextMeshWrapping.h"
#include "foundation/ui/TextTruncExt.h"
#include "platform/render/TextMesh.h"
#include "platform/ui/Text.h"
#include "platform/ui/UITree.h"
#include "tests/widgets/WidgetFixture.h"

namespace Korvane::Testing {
namespace {

using namespace Platform;
using ::testing::HasSubstr;

// The labels use font size 40, where a character is 20 wide, so a width can be given in characters
// and the expected cut counted by hand.
class TextWidgetsTest : public WidgetFixture {
protected:
    // A truncating label, 20 units a character, on one line of the width.
    Ref<TextTruncExt> MakeLabel(const std::string& text, float widthInCharacters) {
        auto object = UIFactory::CreateRect("Name", canvas, {widthInCharacters * 20.0f, 60.0f});
        auto label = object->AddComponent<TextTruncExt>();
        label->SetFontSize(40);
        label->SetText(text);
        return label;
    }
};

TEST_F(TextWidgetsTest, TruncationAroundTheEndOfAWord) {
    struct Case {
        const char* text;
        float width;  // in characters
        const char* shown;
    };
    // A text that does not fit keeps the number of characters that fit less four, followed by
    // three dots: with six fitting, 6 - 4 = 2 gives "He...". With three fitting the result would
    // be -1, and the text is left whole.
    const Case cases[] = {
        {"Hello", 6, "Hello"},        // room to spare
        {"Hello", 5, "Hello"},        // exactly as wide: not below 1
        {"Hello", 4, "..."},          // four fit, less four: nothing before the dots
        {"Hello", 3, "Hello"},        // fewer than four fit: never a negative cut
        {"Hello world", 6, "He..."},  // six fit: two, then the dots
        {"Hello world", 5, "H..."},  {"Hello world", 11, "Hello world"}, {"", 4, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " in " + std::to_string(c.width));
        auto label = MakeLabel(c.text, c.width);
        // The cut does not show up in SetText itself but as frames run, so the text is read only
        // after some steps.
        Step();
        Step();
        Step();
        EXPECT_EQ(label->GetText(), c.shown);
        // Every case makes another object called Name under the same canvas, so the old one is
        // destroyed and a frame run before the next.
        Destroy(Ref<GameObject>(label->GetGameObject()));
        Step();
    }
}

// The cut text replaces the label's own text, as GetText returns it, so the label has to tell a
// newly set text from its own cut. Ten characters fit here, which leaves 10 - 4 = 6 for "Brakka".
TEST_F(TextWidgetsTest, ATextThatFitsIsNotReplacedByAnEarlierCut) {
    auto label = MakeLabel("Brakka the Unbroken", 10);
    Step();
    Step();
    EXPECT_EQ(label->GetText(), "Brakka...");
    EXPECT_THAT(UITree::Dump(), HasSubstr("Canvas/Name Text \"Brakka...\" active=1 "
                                          "interactable=1 truncated=1"));
    // The new text fits, so it must stay as set, and the truncated flag of the previous text must
    // be cleared.
    label->SetText("Ulf");
    Step();
    Step();
    EXPECT_EQ(label->GetText(), "Ulf");
    EXPECT_THAT(UITree::Dump(), HasSubstr("truncated=0"));
}

// With one unit to a character, the widths in these tests are plain character counts, spaces
// included.
class WrapLineTest : public WidgetFixture {
protected:
    void SetUp() override {
        WidgetFixture::SetUp();
        auto object = GameObject::Create("Name3D");
        mesh = object->AddComponent<TextMesh>();
        mesh->SetCharacterSize(2.0f);  // every character one unit wide
        wrapping = object->AddComponent<TextMeshWrapping>();
    }
    Ref<TextMesh> mesh;
    Ref<TextMeshWrapping> wrapping;
};

TEST_F(WrapLineTest, WrapLineBreaksWhereALineReachesTheWidth) {
    struct Case {
        const char* line;
        float width;
        const char* wrapped;
    };
    // A word goes to a new line when the line with it would be as wide as the width or wider. At
    // 6, "ab cd" is 5 and stays, but adding " ef" makes 8 and breaks. The first word of a line is
    // never pushed down, so "hello" at width 5 gets no empty line before it.
    const Case cases[] = {
        {"ab cd ef", 6, "ab cd\nef"},   // two words, then one
        {"ab cd ef", 5, "ab\ncd\nef"},  // reaching the width exactly breaks
        {"ab cd ef", 9, "ab cd ef"},
        {"hello world", 6, "hello\nworld"},
        {"hello world", 5, "hello\nworld"},
        {"hi hello", 9, "hi hello"},
        {"hi hello", 8, "hi\nhello"},       // the five-letter word ends the line at 8
        {"unbreakable", 3, "unbreakable"},  // one word wider than the width stays
        {"ab cd ", 20, "ab cd"},            // the trailing space is dropped
        {"", 5, ""},
        {"ab cd", 0, "ab cd"},  // a zero width changes nothing
    };
    for (const auto& c : cases)
        EXPECT_EQ(wrapping->WrapLine(c.line, c.width), c.wrapped) << c.line << " in " << c.width;
}

TEST_F(WrapLineTest, FitBreaksEveryLineOrShrinksTheCharacters) {
    mesh->SetText("ab cd ef\nxy");
    wrapping->m_maxWidth = 5.0f;
    wrapping->Fit();
    // Lines already in the text are wrapped one by one, and each is closed with a newline, the
    // last one too.
    EXPECT_EQ(mesh->GetText(), "ab\ncd\nef\nxy\n");

    // At exactly 5 units the text comes back unchanged, without the closing newline that the
    // wrapped text got.
    mesh->SetText("short");
    wrapping->Fit();
    EXPECT_EQ(mesh->GetText(), "short");

    mesh->SetText("abcdefghij");  // 10 units
    // SCALE leaves the text alone and lowers the character size instead: ten characters at size 2
    // are 10 units wide, so size 1 brings them to the 5 allowed.
    wrapping->m_wrappingMode = TextMeshWrapping::EWrappingMode::SCALE;
    wrapping->Fit();
    EXPECT_LE(mesh->GetRenderedWidth(), 5.0f);
    EXPECT_NEAR(mesh->GetCharacterSize(), 1.0f, 0.011f);

    // The text is now about 5,000,000 units wide. The two bounds below ask for a result that fits
    // but is not shrunk much further than needed.
    mesh->SetCharacterSize(1.0e6f);  // a huge size ends in as few steps
    wrapping->Fit();
    EXPECT_LE(mesh->GetRenderedWidth(), 5.0f);
    EXPECT_GT(mesh->GetRenderedWidth(), 4.9f);
}

// The refusal must leave the text untouched and must also hold for NaN, which compares false with
// everything and would slip past a plain "width <= 0" test.
TEST_F(WrapLineTest, ANonPositiveWidthIsRefusedAndLogged) {
    mesh->SetText("ab cd ef");
    // The hook only collects lines logged while this object lives, so it is made before the first
    // Fit.
    LogCount log;
    for (float width : {0.0f, -3.0f, std::numeric_limits<float>::quiet_NaN()}) {
        wrapping->m_maxWidth = width;
        wrapping->Fit();
    }
    EXPECT_EQ(mesh->GetText(), "ab cd ef");
    EXPECT_TRUE(log.Contains("must be positive"));
}

// At font size 20 a glyph is 10 wide. The widths of all lines are added up, so "ab\ncd" gives 40
// and not the 20 of its widest line.
TEST_F(TextWidgetsTest, WordSizeSumsTheGlyphsOnOneAndManyLines) {
    auto chat = UIFactory::CreateText("Chat", canvas, "", 20);
    auto measure = chat->GetGameObject().AddComponent<AdaptSizeToTextLength>();
    measure->m_chatText = chat;
    EXPECT_FLOAT_EQ(measure->GetSizeOfWord("abc"), 30.0f);
    EXPECT_FLOAT_EQ(measure->GetSizeOfWord("ab\ncd"), 40.0f);
    EXPECT_FLOAT_EQ(measure->GetSizeOfWord(""), 0.0f);
    // These are three code points in five bytes; counting bytes would give 50.
    EXPECT_FLOAT_EQ(measure->GetSizeOfWord("\xC3\xA9t\xC3\xA9"), 30.0f);  // code points, not bytes
    // Without a text to measure by, the size is 0 rather than a failure.
    measure->m_chatText = {};
    EXPECT_FLOAT_EQ(measure->GetSizeOfWord("abc"), 0.0f);
}

// ---------------------------------------------------------------------------
// Gradient

class GradientTest : public WidgetFixture {
protected:
    // Red runs to blue in every test that does not set its own colours. Mode and direction are
    // left at their defaults, which the first test relies on: local and vertical.
    void SetUp() override {
        WidgetFixture::SetUp();
        // Two glyphs of 20 x 40 on one line, from the top-left of a 200 x 100 rectangle.
        text = UIFactory::CreateText("Title", canvas, "ab", 40, {200, 100});
        text->SetAlignment(TextAnchor::UpperLeft);
        gradient = text->GetGameObject().AddComponent<GradientColor>();
        gradient->SetFirstColor({1, 0, 0, 1});
        gradient->SetSecondColor({0, 0, 1, 1});
    }
    static Color32 C(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) { return {r, g, b, a}; }
    Ref<Text> text;
    Ref<GradientColor> gradient;
};

TEST_F(GradientTest, LocalGradientColoursEveryGlyphByItsCorners) {
    const auto mesh = text->GetMesh();
    // Two glyphs of two triangles each, six vertices a glyph.
    ASSERT_EQ(mesh.size(), 12u);
    const Color32 red = C(255, 0, 0), blue = C(0, 0, 255);
    for (size_t i = 0; i < mesh.size(); ++i) {
        // Taken with the left test below, this gives the vertex order of a glyph: 0 and 5 top
        // left, 1 top right, 2 and 3 bottom right, 4 bottom left. The two triangles share the
        // corners that appear twice.
        const bool top = i % 6 == 0 || i % 6 == 1 || i % 6 == 5;
        EXPECT_EQ(mesh[i].color, top ? red : blue) << i;
    }
    gradient->SetGradientDirection(GradientColor::GradientDirection::Horizontal);
    const auto sideways = text->GetMesh();
    for (size_t i = 0; i < sideways.size(); ++i) {
        const bool left = i % 6 == 0 || i % 6 == 4 || i % 6 == 5;
        EXPECT_EQ(sideways[i].color, left ? red : blue) << i;
    }
}

TEST_F(GradientTest, GlobalGradientsSpreadOverTheTextAreaOrTheRectangle) {
    gradient->SetGradientMode(GradientColor::GradientMode::GlobalTextArea);
    gradient->SetGradientDirection(GradientColor::GradientDirection::Horizontal);
    // Glyphs span x -100..-60: the left edge red, the middle (-80) half way, the right blue.
    for (const UIVertex& v : text->GetMesh()) {
        // The positions are whole numbers that a float holds exactly, so == is enough. Half way,
        // 255 x 0.5 = 127.5 is rounded up to 128.
        const Color32 expected = v.position.x == -100.0f  ? C(255, 0, 0)
                                 : v.position.x == -80.0f ? C(128, 0, 128)
                                                          : C(0, 0, 255);
        EXPECT_EQ(v.color, expected) << v.position.x;
    }
    gradient->SetGradientMode(GradientColor::GradientMode::GlobalFullRect);
    // Over the 200-wide rectangle the glyphs' right edge (-60) is only a fifth of the way.
    for (const UIVertex& v : text->GetMesh()) {
        if (v.position.x == -60.0f) {
            // (-60 + 100) / 200 = 0.2, so red is 255 x 0.8 = 204 and blue 255 x 0.2 = 51.
            EXPECT_EQ(v.color, C(204, 0, 51));
        }
    }
}

// Both gradient ends get the same colour, so the result does not depend on where a vertex lies and
// checking the first one is enough. In bytes the text is (128, 255, 255, 128) and the gradient
// (255, 128, 0, 255).
TEST_F(GradientTest, ColourModesAndTheGraphicsAlpha) {
    text->SetColor({0.5f, 1.0f, 1.0f, 0.5f});
    gradient->SetFirstColor({1, 0.5f, 0, 1});
    gradient->SetSecondColor({1, 0.5f, 0, 1});
    struct Case {
        GradientColor::ColorMode mode;
        bool useAlpha;
        Color32 expected;
    };
    // Additive stops at 255 in each channel. Multiply already brings in the text's alpha, 255 x
    // 128 / 255 = 128, so useAlpha applies it a second time and gives 64.
    const Case cases[] = {
        {GradientColor::ColorMode::Override, false, C(255, 128, 0, 255)},
        {GradientColor::ColorMode::Override, true, C(255, 128, 0, 128)},
        {GradientColor::ColorMode::Additive, false, C(255, 255, 255, 255)},
        {GradientColor::ColorMode::Multiply, false, C(128, 128, 0, 128)},
        // (128 x 128) / 255 in integers.
        {GradientColor::ColorMode::Multiply, true, C(128, 128, 0, 64)},
    };
    for (const auto& c : cases) {
        gradient->SetColorMode(c.mode);
        gradient->SetUseGraphicAlpha(c.useAlpha);
        EXPECT_EQ(text->GetMesh()[0].color, c.expected) << static_cast<int>(c.mode) << c.useAlpha;
    }
}

// The gradient has to cope with a mesh without vertices, and a disabled one must leave the text's
// own white.
TEST_F(GradientTest, EmptyTextAndDisabledEffectLeaveTheMeshAlone) {
    text->SetText("");
    EXPECT_TRUE(text->GetMesh().empty());
    text->SetText("a b");
    EXPECT_EQ(text->GetMesh().size(), 12u);  // spaces have no quad
    // The count is taken just before the setter, which must ask for exactly one rebuild; otherwise
    // a new colour would not reach the mesh.
    const int before = text->GetVerticesDirtyCount();
    gradient->SetFirstColor({0, 1, 0, 1});
    EXPECT_EQ(text->GetVerticesDirtyCount(), before + 1);
    gradient->SetEnabled(false);
    EXPECT_EQ(text->GetMesh()[0].color, C(255, 255, 255));
    // The dump still lists the gradient's two colours, as RRGGBBAA, although the effect is
    // disabled.
    EXPECT_THAT(
        UITree::Dump(),
        HasSubstr(
            "Canvas/Title Text \"a b\" active=1 interactable=1 gradient=#00FF00FF>#0000FFFF"));
}

}  // namespace
}  // namespace Korvane::Testing
