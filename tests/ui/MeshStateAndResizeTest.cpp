// The UI as data beyond layout: graphics' meshes and their modifiers,
// texts' glyph quads and measurement, rectangles telling their size changes,
// and the state fields of the tree dump.

#include <cmath>
#include <limits>
#include <vector>

#include <gmock/gmock.h>

#include "platform/core/Log.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIFactory.h"
#include "platform/ui/UIState.h"
#include "platform/ui/UITree.h"
#include "tests/ui/UITestSupport.h"

namespace Korvane::Testing {
namespace {

using namespace Platform;
using ::testing::ElementsAre;

// Checks what the UI produces as plain data, without drawing it: vertex lists of images and texts,
// counts of size notices, dump lines and pointer positions. The fixture gives each test a new
// canvas object as the parent of what it builds. Small components between the tests act as probes:
// one rewrites a mesh, one counts size notices and can answer them with another resize, one writes
// state fields. The tests change a widget through its setters and read the result back directly,
// except where a layout pass has to run first.
class MeshStateAndResizeTest : public UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        // The tests keep the canvas's object, since that is what the factory calls take as a
        // parent.
        canvas = Ref<GameObject>(UIFactory::CreateCanvas("Canvas")->GetGameObject());
    }
    Ref<GameObject> canvas;
};

// The corners of the quads, as (x, y) per vertex.
std::vector<glm::vec2> Corners(const std::vector<UIVertex>& mesh) {
    std::vector<glm::vec2> out;
    for (const UIVertex& v : mesh) out.emplace_back(v.position.x, v.position.y);
    return out;
}

TEST_F(MeshStateAndResizeTest, AnImageIsOneQuadOverItsRectangleInItsColour) {
    auto image =
        UIFactory::CreateImage("Panel", canvas, "GUI/Panel", {200, 100}, {1.0f, 0.5f, 0.0f, 1.0f});
    const auto mesh = image->GetMesh();
    // Two triangles share the diagonal: top left, top right, bottom right, then bottom right,
    // bottom left, top left. A 200 x 100 rectangle around its centre gives x from -100 to 100 and
    // y from -50 to 50.
    EXPECT_THAT(Corners(mesh),
                ElementsAre(glm::vec2(-100, 50), glm::vec2(100, 50), glm::vec2(100, -50),
                            glm::vec2(100, -50), glm::vec2(-100, -50), glm::vec2(-100, 50)));
    // 0.5 * 255 = 127.5 becomes 128, so channels are rounded and not cut off.
    EXPECT_EQ(mesh[0].color, (Color32{255, 128, 0, 255}));
}

TEST_F(MeshStateAndResizeTest, GlyphQuadsFollowLinesAndAlignment) {
    // Font 20: glyphs 10 wide and 20 high, lines 24 apart; the rectangle is 100 x 100.
    auto text = UIFactory::CreateText("Label", canvas, "ab\nc", 20, {100, 100});
    struct Case {
        TextAnchor anchor;
        glm::vec2 firstTopLeft;  // of "a"
        glm::vec2 lastTopLeft;   // of "c"
    };
    // A 20 high glyph sits in the middle of its 24 high line, 2 below the line's top. Upper left:
    // 50 - 2 = 48, and the next line is 24 lower. Middle: two lines are 48 high, so the block
    // starts at 24 and "a" at 22; each line is centred by its own width, -10 for "ab" and -5 for
    // "c". Lower right: the block starts at -50 + 48 = -2, so "a" is at -4, with x = 50 - 20 = 30.
    const Case cases[] = {
        {TextAnchor::UpperLeft, {-50, 48}, {-50, 24}},
        {TextAnchor::MiddleCenter, {-10, 22}, {-5, -2}},
        {TextAnchor::LowerRight, {30, -4}, {40, -28}},
    };
    for (const auto& c : cases) {
        text->SetAlignment(c.anchor);
        const auto corners = Corners(text->GetMesh());
        // Three glyphs of six vertices; the line break gets no quad. A shorter mesh must stop the
        // test here, because the indexes below would run past its end.
        ASSERT_EQ(corners.size(), 18u);
        EXPECT_EQ(corners[0], c.firstTopLeft) << static_cast<int>(c.anchor);
        EXPECT_EQ(corners[12], c.lastTopLeft) << static_cast<int>(c.anchor);
        EXPECT_EQ(corners[2] - corners[0], glm::vec2(10, -20));
    }
    EXPECT_FLOAT_EQ(text->GetCharacterAdvance(), 10.0f);
    // 35 / 10 is cut to 3 whole characters. The cases after it pin the limits: no more than the
    // text holds, and 0 for a negative or NaN width.
    EXPECT_EQ(text->CountCharactersFitting("abcdef", 35.0f), 3);
    EXPECT_EQ(text->CountCharactersFitting("ab", 1000.0f), 2);
    EXPECT_EQ(text->CountCharactersFitting("ab", -5.0f), 0);
    EXPECT_EQ(text->CountCharactersFitting("ab", std::numeric_limits<float>::quiet_NaN()), 0);
}

class Doubler : public Component, public IMeshModifier {
public:
    void ModifyMesh(std::vector<UIVertex>& vertices) override {
        // Inserting a vector's own range into itself is not allowed, since growing it invalidates
        // the source iterators; hence the copy.
        const auto copy = vertices;
        vertices.insert(vertices.end(), copy.begin(), copy.end());
    }
};

TEST_F(MeshStateAndResizeTest, EnabledModifiersRewriteTheMeshInOrder) {
    auto image = UIFactory::CreateImage("Panel", canvas, "GUI/Panel");
    auto first = image->GetGameObject().AddComponent<Doubler>();
    image->GetGameObject().AddComponent<Doubler>();
    // 6 vertices doubled twice are 24. With one of the two disabled, the second check expects 6 *
    // 2 = 12.
    EXPECT_EQ(image->GetMesh().size(), 24u);
    first->SetEnabled(false);
    EXPECT_EQ(image->GetMesh().size(), 12u);
}

// Counts size notices and can resize its own rectangle from inside one, once to a fixed size or
// without end.
class SizeWatcher : public Component, public IRectTransformDimensionsChangeHandler {
public:
    void OnRectTransformDimensionsChange() override {
        // Counted before the resizing below, so that notices caused by the handler itself are
        // added on top of this one.
        ++calls;
        if (resizeTo)
            GetComponent<RectTransform>()->SetSizeDelta(*resizeTo);
        if (grow)
            GetComponent<RectTransform>()->SetSizeDelta(
                GetComponent<RectTransform>()->GetSizeDelta() + glm::vec2(1, 0));
    }
    int calls = 0;
    std::optional<glm::vec2> resizeTo;
    bool grow = false;
};

TEST_F(MeshStateAndResizeTest, RectanglesTellSizeChangesOnceAndSettle) {
    auto panel = UIFactory::CreateRect("Panel", canvas, {400, 200});
    auto child = UIFactory::CreateStretched("Child", panel);
    auto watcher = child->AddComponent<SizeWatcher>();
    UIFactory::RectOf(child)->SetAnchoredPosition({5, 5});  // moved, not resized
    EXPECT_EQ(watcher->calls, 0);
    UIFactory::RectOf(child)->SetSizeDelta({-20, -20});
    EXPECT_EQ(watcher->calls, 1);
    // The same value again is no change and tells nothing. A handler that sets a fixed size comes
    // to rest through this rule.
    UIFactory::RectOf(child)->SetSizeDelta({-20, -20});
    EXPECT_EQ(watcher->calls, 1);
    // The parent grows: the stretched child hears it when the layout pass refreshes it.
    UIFactory::RectOf(panel)->SetSizeDelta({600, 200});
    Canvas::ForceUpdateCanvases();
    EXPECT_EQ(watcher->calls, 2);

    // A handler that sets its own size: told once more for it, then quiet.
    watcher->resizeTo = glm::vec2(-50, -50);
    // Notice 3 comes from this call, and the handler then sets (-50, -50), which causes notice 4.
    // Setting that value again changes nothing, so it ends there. The stretched child is its
    // parent's size plus the delta: 600 - 50 = 550 and 200 - 50 = 150.
    UIFactory::RectOf(child)->SetSizeDelta({0, 0});
    EXPECT_EQ(watcher->calls, 4);
    EXPECT_EQ(UIFactory::RectOf(child)->GetSize(), glm::vec2(550, 150));

    // One that never settles is cut off and logged.
    watcher->resizeTo.reset();
    watcher->grow = true;
    std::string logged;
    // The hook writes to a local string, so it must be removed before that string goes out of
    // scope.
    const int hook = Log::AddHook(
        [&](LogLevel, std::string_view, std::string_view m) { logged += std::string(m) + "\n"; });
    watcher->calls = 0;
    UIFactory::RectOf(child)->SetSizeDelta({10, 10});
    Log::RemoveHook(hook);
    // Each notice widens the rectangle by 1 and so calls for another; the count shows the chain
    // stopped after four.
    EXPECT_EQ(watcher->calls, 4);
    EXPECT_NE(logged.find("did not settle"), std::string::npos);
}

class Reporter : public Component, public IUIStateReporter {
public:
    // Covers one field of each kind the dump can write, including the awkward values: text with a
    // space, empty text and NaN.
    void AppendUIState(std::string& line) const override {
        UIState::Field(line, "count", 3);
        UIState::Field(line, "share", 0.25f);
        UIState::Field(line, "on", true);
        UIState::Field(line, "name", "two words");
        UIState::Field(line, "empty", "");
        UIState::Field(line, "at", glm::vec2(1.5f, -2));
        UIState::ColorField(line, "tint", {1, 0.5f, 0, 1});
        UIState::Field(line, "bad", std::numeric_limits<float>::quiet_NaN());
    }
};

TEST_F(MeshStateAndResizeTest, WidgetsAppendReadableStateFieldsToTheirDumpLine) {
    auto panel = UIFactory::CreateRect("Panel", canvas);
    panel->AddComponent<Reporter>();
    // Reported fields follow the standard ones, in the order they were appended. Text that is
    // empty or holds a space is quoted, and the colour is written as hex RGBA, where 0.5 becomes
    // 80.
    EXPECT_THAT(
        UITree::DumpLines(),
        ElementsAre("Canvas Canvas \"\" active=1 interactable=1",
                    "Canvas/Panel Rect \"\" active=1 interactable=1 count=3 share=0.25 on=1 "
                    "name=\"two words\" empty=\"\" at=(1.5,-2) tint=#FF8000FF bad=nan"));
}

TEST_F(MeshStateAndResizeTest, APressedPointersPositionIsKnownUntilRelease) {
    glm::vec2 at{0.0f};
    EXPECT_FALSE(EventSystem::GetPointerPosition(0, at));
    EventSystem::PointerDown({100, 100});
    EventSystem::PointerMove({130, 90});
    // The position is the one of the last move, not of the press. ASSERT, because the value
    // checked next is meaningful only if the call filled it in.
    ASSERT_TRUE(EventSystem::GetPointerPosition(0, at));
    EXPECT_EQ(at, glm::vec2(130, 90));
    EventSystem::PointerUp({130, 90});
    EXPECT_FALSE(EventSystem::GetPointerPosition(0, at));
}

}  // namespace
}  // namespace Korvane::Testing
