// The UI as data: rectangles, layouts, texts, events, selectables, input and
// the tree tools, through the same calls screens and tests use.

#include <cmath>
#include <stdexcept>

#include <gmock/gmock.h>

#include "platform/core/Log.h"
#include "platform/core/Trace.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/Prefabs.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UIFactory.h"
#include "platform/ui/UITree.h"
#include "tests/ui/UITestSupport.h"

namespace Korvane::Testing {
namespace {

using namespace Platform;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

// Returns the canvas object instead of the component, since the factory calls take a parent
// object. A higher order is drawn over a lower one.
Ref<GameObject> CanvasObject(const char* name = "Canvas", int order = 0) {
    auto canvas = UIFactory::CreateCanvas(name, order);
    return Ref<GameObject>(canvas->GetGameObject());
}

class WidgetTest : public UITest {};

// ---------------------------------------------------------------------------
// Rectangles

TEST_F(WidgetTest, RootCanvasIsTheScreenAndChildrenFollowAnchorsPivotAndSize) {
    auto canvas = CanvasObject();
    auto panel = UIFactory::CreateRect("Panel", canvas, {400, 200});
    auto* rect = UIFactory::RectOf(panel);
    rect->SetAnchors({1, 1}, {1, 1});  // top-right corner
    // Anchor and pivot are both the top-right corner, so the offset moves that corner of the
    // panel: (1920 - 20, 1080 - 10) = (1900, 1070). The size then extends left and down, to x 1500
    // and y 870.
    rect->SetPivot({1, 1});
    rect->SetAnchoredPosition({-20, -10});
    const Rect screen = rect->GetScreenRect();
    EXPECT_FLOAT_EQ(screen.XMax(), 1900.0f);
    EXPECT_FLOAT_EQ(screen.YMax(), 1070.0f);
    EXPECT_FLOAT_EQ(screen.width, 400.0f);
    EXPECT_FLOAT_EQ(screen.height, 200.0f);

    auto fill = UIFactory::CreateStretched("Fill", panel);
    // With stretched anchors the size delta is added to the parent's size: 400 - 20 = 380 wide and
    // 200 - 20 = 180 high, centred in the panel. That gives x from 1510 to 1890 and y from 880 to
    // 1060.
    UIFactory::RectOf(fill)->SetSizeDelta({-20, -20});  // 10 inset on each side
    const auto corners = UIFactory::RectOf(fill)->GetWorldCorners();
    EXPECT_FLOAT_EQ(corners[0].x, 1510.0f);  // bottom-left
    EXPECT_FLOAT_EQ(corners[0].y, 880.0f);
    EXPECT_FLOAT_EQ(corners[2].x, 1890.0f);  // top-right
    EXPECT_FLOAT_EQ(corners[2].y, 1060.0f);
}

TEST_F(WidgetTest, ChildKeepsItsAnchoredPlaceWhenTheParentResizes) {
    auto canvas = CanvasObject();
    auto panel = UIFactory::CreateRect("Panel", canvas, {400, 200});
    auto child = UIFactory::CreateRect("Child", panel, {50, 50});
    auto* rect = UIFactory::RectOf(child);
    rect->SetAnchors({0, 1}, {0, 1});
    // The child is 50 by 50 and is placed by its centre, so 25 right and 25 down from the panel's
    // top-left corner puts its edges on the panel's edges.
    rect->SetAnchoredPosition({25, -25});
    // The panel stays centred on (960, 540), so its left edge goes to 560 and its top edge to 740.
    // The child must follow that corner.
    UIFactory::RectOf(panel)->SetSizeDelta({800, 400});
    Canvas::ForceUpdateCanvases();
    const Rect screen = rect->GetScreenRect();
    EXPECT_FLOAT_EQ(screen.XMin(), 960.0f - 400.0f);
    EXPECT_FLOAT_EQ(screen.YMax(), 540.0f + 200.0f);
}

TEST_F(WidgetTest, PositionMovedThroughTheTransformBecomesTheAnchoredPosition) {
    auto canvas = CanvasObject();
    auto panel = UIFactory::CreateRect("Panel", canvas, {100, 100});
    // A move through the plain Transform has to show in the anchored position too, or the two
    // would disagree on where the panel is.
    panel->GetTransform().SetLocalPosition({30, 40, 0});
    EXPECT_EQ(UIFactory::RectOf(panel)->GetAnchoredPosition(), glm::vec2(30, 40));
}

TEST_F(WidgetTest, NonFiniteLayoutValuesAreNeutralised) {
    auto canvas = CanvasObject();
    auto panel = UIFactory::CreateRect("Panel", canvas, {100, 100});
    auto* rect = UIFactory::RectOf(panel);
    // A width that is not a number has to read back finite, and an infinite height is capped. Left
    // in, either one would spread through every size computed from this rectangle.
    rect->SetSizeDelta({NAN, INFINITY});
    rect->SetAnchoredPosition({NAN, 5});
    const Rect r = rect->GetRect();
    EXPECT_TRUE(std::isfinite(r.width));
    EXPECT_LE(r.height, 1.0e7f);
    // Components are handled apart: the broken x becomes 0 while the good y of 5 is kept.
    EXPECT_EQ(rect->GetAnchoredPosition(), glm::vec2(0, 5));
}

// ---------------------------------------------------------------------------
// Layouts

TEST_F(WidgetTest, VerticalLayoutStacksRowsInsidePaddingWithSpacing) {
    auto canvas = CanvasObject();
    auto list = UIFactory::CreateRect("List", canvas, {300, 500});
    auto group = list->AddComponent<VerticalLayoutGroup>();
    // The order is left, right, top, bottom. Rows are therefore 300 - 10 - 10 = 280 wide, and the
    // first one starts 20 below the top.
    group->padding = {10, 10, 20, 20};
    group->spacing = 5;
    // The group leaves row heights alone, so each row keeps its own 40. Widths are still
    // controlled, which is why the rows' own 100 does not survive.
    group->childControlHeight = false;
    group->childForceExpandHeight = false;
    for (int i = 0; i < 3; ++i) UIFactory::CreateRect("Row" + std::to_string(i), list, {100, 40});
    auto ignored = UIFactory::CreateRect("Badge", list, {10, 10});
    // The badge and the hidden row must take neither a place nor a spacing gap. The group counts
    // three children at the end.
    ignored->AddComponent<LayoutElement>()->ignoreLayout = true;
    auto hidden = UIFactory::CreateRect("Hidden", list, {100, 40});
    hidden->SetActive(false);

    LayoutRebuilder::ForceRebuildLayoutImmediate(*list);
    // The list is 500 high and centred on 540, so its top is 790. A row takes 40 + 5 = 45, which
    // puts the row tops at 770, 725 and 680.
    const float top = 540.0f + 250.0f;
    for (int i = 0; i < 3; ++i) {
        const Rect r =
            UIFactory::RectOf(UITree::Find("List/Row" + std::to_string(i)))->GetScreenRect();
        EXPECT_FLOAT_EQ(r.YMax(), top - 20.0f - 45.0f * static_cast<float>(i)) << i;
        EXPECT_FLOAT_EQ(r.width, 280.0f) << i;  // controlled width, forced to expand
        EXPECT_FLOAT_EQ(r.height, 40.0f) << i;
    }
    EXPECT_EQ(group->GetRectChildren().size(), 3u);
    // Both paddings, three rows and the two gaps between them: 170. There is no gap after the last
    // row.
    EXPECT_FLOAT_EQ(group->GetPreferredHeight(), 20 + 20 + 3 * 40 + 2 * 5);
}

TEST_F(WidgetTest, HorizontalLayoutSharesSurplusByFlexibleWidth) {
    auto canvas = CanvasObject();
    auto bar = UIFactory::CreateRect("Bar", canvas, {600, 100});
    auto group = bar->AddComponent<HorizontalLayoutGroup>();
    // With forced expansion off, spare width goes to children with a flexible width. Both prefer
    // 100, so 400 of the 600 is left, and B takes it all to reach 500.
    group->childForceExpandWidth = false;
    auto a = UIFactory::CreateRect("A", bar);
    auto e = a->AddComponent<LayoutElement>();
    e->preferredWidth = 100;
    auto b = UIFactory::CreateRect("B", bar);
    auto f = b->AddComponent<LayoutElement>();
    f->preferredWidth = 100;
    f->flexibleWidth = 1;
    LayoutRebuilder::ForceRebuildLayoutImmediate(*bar);
    EXPECT_FLOAT_EQ(UIFactory::RectOf(a)->GetRect().width, 100.0f);
    EXPECT_FLOAT_EQ(UIFactory::RectOf(b)->GetRect().width, 500.0f);
    // The bar's left edge is 960 - 300 = 660, and B starts right after A's 100.
    EXPECT_FLOAT_EQ(UIFactory::RectOf(b)->GetScreenRect().XMin(), 660.0f + 100.0f);
}

TEST_F(WidgetTest, GridWithFixedColumnsFillsRowsFromTheTopLeft) {
    auto canvas = CanvasObject();
    auto grid = UIFactory::CreateRect("Grid", canvas, {1000, 1000});
    auto layout = grid->AddComponent<GridLayoutGroup>();
    layout->cellSize = {100, 50};
    layout->spacing = {10, 20};
    layout->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    layout->constraintCount = 3;
    // Cells fill a row before starting the next. With three columns, Cell4 is in column 4 % 3 = 1
    // and row 4 / 3 = 1, so it starts 1 * (100 + 10) = 110 from the left and 1 * (50 + 20) = 70
    // from the top.
    for (int i = 0; i < 5; ++i) UIFactory::CreateRect("Cell" + std::to_string(i), grid);
    auto fitter = grid->AddComponent<ContentSizeFitter>();
    // The fitter shrinks the grid from 1000 to the height its rows need. The cell is therefore
    // measured against the grid's own edges, which move with it.
    fitter->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    Canvas::ForceUpdateCanvases();
    // Two rows: 50 + 20 + 50.
    EXPECT_FLOAT_EQ(UIFactory::RectOf(grid)->GetRect().height, 120.0f);
    const Rect gridRect = UIFactory::RectOf(grid)->GetScreenRect();
    const Rect c4 = UIFactory::RectOf(UITree::Find("Grid/Cell4"))->GetScreenRect();
    EXPECT_FLOAT_EQ(c4.XMin() - gridRect.XMin(), 110.0f);  // second column
    EXPECT_FLOAT_EQ(gridRect.YMax() - c4.YMax(), 70.0f);   // second row
    EXPECT_FLOAT_EQ(c4.width, 100.0f);
}

TEST_F(WidgetTest, GridSurvivesZeroCellsAndHugeConstraints) {
    auto canvas = CanvasObject();
    auto grid = UIFactory::CreateRect("Grid", canvas, {500, 500});
    auto layout = grid->AddComponent<GridLayoutGroup>();
    // A zero width with zero spacing would make a column count divide by zero, and the height is
    // not a number at all. The layout has to get through both.
    layout->cellSize = {0, NAN};
    layout->spacing = {0, 0};
    for (int i = 0; i < 4; ++i) UIFactory::CreateRect("Cell" + std::to_string(i), grid);
    Canvas::ForceUpdateCanvases();
    layout->constraint = GridLayoutGroup::Constraint::FixedRowCount;
    // Two billion rows for four cells. A layout that looped over the rows or stored something for
    // each would hang here or run out of memory.
    layout->constraintCount = 2000000000;
    Canvas::ForceUpdateCanvases();
    for (auto* child : layout->GetRectChildren())
        EXPECT_TRUE(std::isfinite(child->GetRect().height));
}

TEST_F(WidgetTest, ContentSizeFitterGrowsALabelToItsText) {
    auto canvas = CanvasObject();
    auto label = UIFactory::CreateText("Label", canvas, "Hello", 20);
    auto fitter = label->GetGameObject().AddComponent<ContentSizeFitter>();
    fitter->horizontalFit = ContentSizeFitter::FitMode::PreferredSize;
    fitter->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    Canvas::ForceUpdateCanvases();
    const Rect r = label->GetRectTransform()->GetRect();
    // One line of five characters at font size 20. The constants are the ones the text metric
    // uses, so the test follows if they change.
    EXPECT_FLOAT_EQ(r.width, 5 * 20 * Text::kAdvancePerFontSize);
    EXPECT_FLOAT_EQ(r.height, 20 * Text::kLineHeightPerFontSize);
}

// ---------------------------------------------------------------------------
// Texts

TEST_F(WidgetTest, TextMetricCountsCodePointsAndIgnoresKnownTags) {
    auto canvas = CanvasObject();
    auto text = UIFactory::CreateText("T", canvas, "<b>Gold</b> <color=#FFD700>x3</color>", 10);
    EXPECT_EQ(text->GetDisplayedText(), "Gold x3");
    // At size 10 a character is 5 wide. The bold and color tags are dropped, which leaves the
    // seven characters of "Gold x3", or 35.
    EXPECT_FLOAT_EQ(text->GetPreferredWidth(), 7 * 5.0f);
    // Neither "<3" nor "<unknown>" is a known tag, so both have to stay as text the player can
    // read.
    text->SetText("a<3 and <unknown> stays");
    EXPECT_EQ(text->GetDisplayedText(), "a<3 and <unknown> stays");
    text->SetText("\xC3\xA9t\xC3\xA9");  // "été": three characters
    // Five bytes but three code points. Counting bytes would give 25 instead of 15.
    EXPECT_FLOAT_EQ(text->GetPreferredWidth(), 15.0f);
    text->SetText("broken \xFF\xFE utf8");  // each broken byte counts as one character
    // Seven characters up to the space, two broken bytes and five characters after them make 14,
    // so the width is 70.
    EXPECT_FLOAT_EQ(text->GetPreferredWidth(), 14 * 5.0f);
}

TEST_F(WidgetTest, TextWrapsWordsToItsWidth) {
    auto canvas = CanvasObject();
    // A width of 45 holds nine characters at 5 each. "one two" needs 35 and fits, while the full
    // text needs 65, so the last word goes to a second line.
    auto text = UIFactory::CreateText("T", canvas, "one two three", 10, {45, 100});
    EXPECT_THAT(text->GetLines(), ElementsAre("one two", "three"));
    EXPECT_FLOAT_EQ(text->GetPreferredHeight(), 2 * 12.0f);
    // With overflow allowed the width no longer breaks lines, and the text is one line again.
    text->SetHorizontalOverflow(Text::HorizontalOverflow::Overflow);
    EXPECT_THAT(text->GetLines(), ElementsAre("one two three"));
}

// ---------------------------------------------------------------------------
// Events

TEST_F(WidgetTest, EventCountsPersistentListenersAndKeepsThemOnRemoveAll) {
    UIEvent<> event;
    int calls = 0;
    // The persistent listener adds 1 and the runtime one adds 10, so the sum tells which of them
    // ran: 11 for both, then 12 once the persistent one has run alone.
    event.AddPersistentListener([&] { calls += 1; });
    const ListenerId runtime = event.AddListener([&] { calls += 10; });
    EXPECT_EQ(event.GetPersistentEventCount(), 1);
    event.Invoke();
    EXPECT_EQ(calls, 11);
    event.RemoveAllListeners();
    // The id is no longer known after RemoveAllListeners, and removing it again reports false
    // instead of failing.
    EXPECT_FALSE(event.RemoveListener(runtime));
    event.Invoke();
    EXPECT_EQ(calls, 12);
    EXPECT_EQ(event.GetPersistentEventCount(), 1);
}

TEST_F(WidgetTest, EventCallsTheListenersPresentWhenItBegan) {
    UIEvent<> event;
    std::vector<std::string> calls;
    // Declared ahead of the first listener, which captures it by reference. The real id is
    // assigned below, before the first Invoke.
    ListenerId second = 0;
    event.AddListener([&] {
        calls.push_back("first");
        event.RemoveListener(second);
        event.AddListener([&] { calls.push_back("late"); });
    });
    second = event.AddListener([&] { calls.push_back("second"); });
    event.Invoke();
    // The second listener still runs although the first has just removed it, and the one added
    // meanwhile waits for the next Invoke.
    EXPECT_THAT(calls, ElementsAre("first", "second"));
    calls.clear();
    event.Invoke();
    // The first listener adds another "late" during this pass too. It is not called yet, so the
    // word appears once.
    EXPECT_THAT(calls, ElementsAre("first", "late"));
}

TEST_F(WidgetTest, EventSkipsDeadOwnersAndSurvivesThrowingListeners) {
    auto owner = GameObject::Create("Owner");
    UIEvent<int> event;
    int sum = 0;
    // Tied to the owner object, so it stops being called once that object is destroyed. The other
    // two have no owner.
    event.AddListener(*owner, [&](int v) { sum += v; });
    event.AddListener([](int) { throw std::runtime_error("boom"); });
    event.AddListener([&](int v) { sum += 100 * v; });
    LogCapture log;
    event.Invoke(1);
    // 1 from the owned listener and 100 from the last one. The exception between them is logged
    // and does not keep the last listener from running.
    EXPECT_EQ(sum, 101);
    EXPECT_TRUE(log.Contains("boom"));
    Destroy(owner);
    Step();
    event.Invoke(1);
    // Only the 100 is added this time, since the owned listener is skipped.
    EXPECT_EQ(sum, 201);
}

// ---------------------------------------------------------------------------
// Taps

TEST_F(WidgetTest, TapReachesTheButtonThroughItsLabelOnlyWhenItCanBeUsed) {
    auto canvas = CanvasObject();
    auto button = UIFactory::CreateButton("OK", canvas, "GUI/Blue", "OK");
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    // Makes the label catch the tap first. The tap then has to reach the button through its child.
    button->GetGameObject().GetComponentInChildren<Text>()->SetRaycastTarget(true);

    EXPECT_TRUE(UITree::Click("Canvas/OK"));
    EXPECT_EQ(clicks, 1);

    // From here each block switches off one thing, expects a refusal and switches it on again, so
    // that a refusal has a single cause.
    button->SetInteractable(false);
    EXPECT_FALSE(UITree::Click("OK"));
    button->SetInteractable(true);

    auto group = canvas->AddComponent<CanvasGroup>();
    group->SetInteractable(false);
    EXPECT_FALSE(UITree::Click("OK"));
    group->SetInteractable(true);

    canvas->GetComponent<Canvas>()->SetEnabled(false);
    EXPECT_FALSE(UITree::Click("OK"));
    canvas->GetComponent<Canvas>()->SetEnabled(true);

    button->SetEnabled(false);
    EXPECT_FALSE(UITree::Click("OK"));
    // The refused taps must not have run the listener either.
    EXPECT_EQ(clicks, 1);
}

TEST_F(WidgetTest, WhatIsDrawnOverAButtonTakesTheTap) {
    auto menu = CanvasObject("Menu", 0);
    auto button = UIFactory::CreateButton("Play", menu, "GUI/Blue", "PLAY");
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    // The higher canvas order draws this canvas over the menu, whatever the order of creation.
    auto overlay = CanvasObject("Overlay", 100);
    auto blocker = UIFactory::CreateStretched("Blocker", overlay);
    blocker->AddComponent<Image>()->SetColor({0, 0, 0, 0});  // invisible, still blocks

    // The reason names the full path of the covering object, so a failed tap in a test can be
    // traced to it.
    EXPECT_THAT(UITree::WhyNotClickable(button->GetGameObject()),
                HasSubstr("covered by Overlay/Blocker"));
    EXPECT_FALSE(UITree::Click("Play"));
    blocker->GetComponent<Image>()->SetRaycastTarget(false);
    EXPECT_TRUE(UITree::Click("Play"));
    // Made to block again, so that the next tap gets through because of the canvas group alone.
    blocker->GetComponent<Image>()->SetRaycastTarget(true);
    overlay->AddComponent<CanvasGroup>()->SetBlocksRaycasts(false);
    EXPECT_TRUE(UITree::Click("Play"));
    EXPECT_EQ(clicks, 2);
}

TEST_F(WidgetTest, PressedButtonShowsItsStateThroughItsTint) {
    auto canvas = CanvasObject();
    auto button = UIFactory::CreateButton("OK", canvas, "GUI/Blue", "OK");
    const Rect r = button->GetComponent<RectTransform>()->GetScreenRect();
    // Pressed and released by hand, because a full click would be over before the pressed look
    // could be read.
    EventSystem::PointerDown(r.Center());
    EXPECT_EQ(button->GetCurrentSelectionState(), Selectable::SelectionState::Pressed);
    EXPECT_EQ(button->GetTargetGraphic()->GetTint(), button->GetColors().pressedColor);
    EventSystem::PointerUp(r.Center());
    EXPECT_EQ(button->GetTargetGraphic()->GetTint(), button->GetColors().normalColor);
    button->SetInteractable(false);
    // Read without a Step in between: the tint has to be right as soon as the call returns.
    EXPECT_EQ(button->GetTargetGraphic()->GetTint(), button->GetColors().disabledColor);
}

// The look of a control follows, by the next frame, whatever changes what
// the canvas groups above it allow, and whatever else touched its graphic.
TEST_F(WidgetTest, AButtonsLookFollowsItsGroupsAndItsGraphicFrameByFrame) {
    using State = Selectable::SelectionState;
    // The objects the cases act on. The button starts in inner, inner is in panel, and other
    // stands beside panel under the canvas. panelGroup is empty until the first case fills it.
    struct Scene {
        Ref<GameObject> canvas, panel, inner, other;
        Ref<Button> button;
        Ref<CanvasGroup> panelGroup;
    };
    // One change and the state expected a frame later. The changes are plain function pointers, so
    // they capture nothing and reach everything through Scene.
    struct Case {
        const char* name;
        void (*change)(Scene&);
        State expected;
    };
    // The cases run in this order on one scene, and each starts from what the one before left
    // behind. Moving or removing one breaks later ones: the second, for example, uses the group
    // that the first one adds.
    const Case cases[] = {
        {"a forbidding group added above",
         [](Scene& s) {
             s.panelGroup = s.panel->AddComponent<CanvasGroup>();
             s.panelGroup->SetInteractable(false);
         },
         State::Disabled},
        {"the group allows again", [](Scene& s) { s.panelGroup->SetInteractable(true); },
         State::Normal},
        {"the group forbids again", [](Scene& s) { s.panelGroup->SetInteractable(false); },
         State::Disabled},
        {"the group disabled", [](Scene& s) { s.panelGroup->SetEnabled(false); }, State::Normal},
        {"the group enabled", [](Scene& s) { s.panelGroup->SetEnabled(true); }, State::Disabled},
        {"a group below that ignores its parents",
         [](Scene& s) { s.inner->AddComponent<CanvasGroup>()->SetIgnoreParentGroups(true); },
         State::Normal},
        {"it minds its parents again",
         [](Scene& s) { s.inner->GetComponent<CanvasGroup>()->SetIgnoreParentGroups(false); },
         State::Disabled},
        {"the forbidding group destroyed", [](Scene& s) { Destroy(s.panelGroup); }, State::Normal},
        {"moved under a forbidding group",
         [](Scene& s) {
             s.other->AddComponent<CanvasGroup>()->SetInteractable(false);
             // The button leaves panel and inner altogether, so only the group on other can be
             // what disables it.
             s.button->GetTransform().SetParent(&s.other->GetTransform());
         },
         State::Disabled},
        {"someone else tints its graphic",
         [](Scene& s) {
             // Changes the colour but not the state. The button has to notice that its graphic no
             // longer matches and put the disabled tint back.
             s.button->GetTargetGraphic()->CrossFadeColor({1, 0, 0, 1});
         },
         State::Disabled},
        {"moved back",
         [](Scene& s) { s.button->GetTransform().SetParent(&s.inner->GetTransform()); },
         State::Normal},
    };
    Scene s;
    s.canvas = CanvasObject();
    s.panel = UIFactory::CreateRect("Panel", s.canvas, {800, 600});
    s.inner = UIFactory::CreateRect("Inner", s.panel, {600, 400});
    s.other = UIFactory::CreateRect("Other", s.canvas, {600, 400});
    s.button = UIFactory::CreateButton("OK", s.inner, "GUI/Blue", "OK");
    Step();
    const Selectable::ColorBlock& colors = s.button->GetColors();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.change(s);
        // One frame is all the button gets to catch up with the change.
        Step();
        EXPECT_EQ(s.button->GetCurrentSelectionState(), c.expected);
        // The state alone is not enough, since a stale or foreign tint could stay on the graphic
        // while the state is right.
        EXPECT_EQ(s.button->GetTargetGraphic()->GetTint(),
                  c.expected == State::Disabled ? colors.disabledColor : colors.normalColor);
    }
}

TEST_F(WidgetTest, ASpriteSwapButtonShowsItsStatesSpriteAgainAfterSomeoneChangedIt) {
    auto canvas = CanvasObject();
    auto button = UIFactory::CreateButton("OK", canvas, "GUI/Blue", "OK");
    button->SetTransition(Selectable::Transition::SpriteSwap);
    Selectable::SpriteState sprites;
    sprites.disabledSprite = "GUI/ButtonGreyedOutWithALongName";
    button->SetSpriteState(sprites);
    Image* image = button->GetImage();
    ASSERT_NE(image, nullptr);
    Step();
    // In the normal state the button sets no override, so the image shows its own sprite.
    EXPECT_EQ(image->GetOverrideSprite(), "");
    auto group = canvas->AddComponent<CanvasGroup>();
    group->SetInteractable(false);
    Step();
    EXPECT_EQ(image->GetOverrideSprite(), sprites.disabledSprite);
    // The state does not change here, so the button has to compare the image with what its state
    // asks for, not just react to state changes.
    image->SetOverrideSprite("GUI/Other");
    Step();
    EXPECT_EQ(image->GetOverrideSprite(), sprites.disabledSprite);
    group->SetInteractable(true);
    Step();
    // Leaving the disabled state must clear the override, or the greyed sprite would stay on a
    // usable button.
    EXPECT_EQ(image->GetOverrideSprite(), "");
}

TEST_F(WidgetTest, DragInAScrollListMovesItAndCancelsTheButtonPress) {
    auto canvas = CanvasObject();
    // The window is 300 high and the content 1000, which leaves 700 to scroll.
    auto view = UIFactory::CreateImage("View", canvas, "", {400, 300});
    auto scroll = view->GetGameObject().AddComponent<ScrollRect>();
    auto content =
        UIFactory::CreateRect("Content", Ref<GameObject>(view->GetGameObject()), {400, 1000});
    auto* contentRect = UIFactory::RectOf(content);
    contentRect->SetAnchors({0, 1}, {1, 1});
    // Anchored and pivoted at the top, the content's y is the distance scrolled: 0 shows the top
    // and 700 the bottom.
    contentRect->SetPivot({0.5f, 1});
    contentRect->SetSizeDelta({0, 1000});
    contentRect->SetAnchoredPosition({0, 0});
    scroll->SetContent(contentRect);
    scroll->SetHorizontal(false);
    scroll->SetMovementType(ScrollRect::MovementType::Clamped);
    auto button = UIFactory::CreateButton("Row", content, "GUI/Row", "row", {300, 80});
    UIFactory::RectOf(Ref<GameObject>(button->GetGameObject()))->SetAnchoredPosition({0, -100});
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });

    EXPECT_FLOAT_EQ(scroll->GetVerticalNormalizedPosition(), 1.0f);  // at the top
    const glm::vec2 start = button->GetComponent<RectTransform>()->GetScreenRect().Center();
    EventSystem::PointerDown(start);
    Step();
    // The finger moves up in two parts with a frame between them, so the list also gets a speed
    // for the inertia checked below.
    EventSystem::PointerMove(start + glm::vec2(0, 60));
    Step();
    EventSystem::PointerMove(start + glm::vec2(0, 120));
    // The release is over the dragged row, but the press was given up when the drag began, so no
    // click is reported.
    EXPECT_FALSE(EventSystem::PointerUp(start + glm::vec2(0, 120)));
    EXPECT_EQ(clicks, 0);
    EXPECT_FLOAT_EQ(contentRect->GetAnchoredPosition().y, 120.0f);
    // The position runs from 1 at the top to 0 at the bottom, so 120 of 700 scrolled gives about
    // 0.829.
    EXPECT_NEAR(scroll->GetVerticalNormalizedPosition(), 1.0f - 120.0f / 700.0f, 1e-4);
    EXPECT_GT(scroll->GetVelocity().y, 0.0f);

    // Inertia carries the list on and dies out; clamping stops it at the end.
    Advance(5.0);
    // Exactly zero, not just small: the speed has to be cut off at some point, since fading alone
    // would never reach zero.
    EXPECT_EQ(scroll->GetVelocity(), glm::vec2(0.0f));
    EXPECT_LE(contentRect->GetAnchoredPosition().y, 700.0f);

    scroll->SetVerticalNormalizedPosition(0.0f);
    EXPECT_FLOAT_EQ(contentRect->GetAnchoredPosition().y, 700.0f);
    // The pair is horizontal, then vertical, so a y of 1 means the top again.
    scroll->SetNormalizedPosition({0, 1});
    EXPECT_FLOAT_EQ(contentRect->GetAnchoredPosition().y, 0.0f);
}

// ---------------------------------------------------------------------------
// Toggles, sliders, input

TEST_F(WidgetTest, TogglesInAGroupBehaveAsRadioButtons) {
    auto canvas = CanvasObject();
    auto groupObject = UIFactory::CreateRect("Tabs", canvas);
    auto group = groupObject->AddComponent<ToggleGroup>();
    std::vector<Ref<Toggle>> toggles;
    for (int i = 0; i < 3; ++i) {
        auto object = UIFactory::CreateRect("T" + std::to_string(i), groupObject, {50, 50});
        // The toggles are 50 wide and 60 apart, so none covers another and a tap hits one of them.
        UIFactory::RectOf(object)->SetAnchoredPosition({60.0f * static_cast<float>(i), 0});
        // Gives the toggle a graphic that a tap can hit.
        object->AddComponent<Image>();
        auto toggle = object->AddComponent<Toggle>();
        toggle->SetGroup(group.Get());
        toggles.push_back(toggle);
    }
    std::vector<bool> changes;
    // Only the middle toggle is watched, so the list below holds its own changes and not those of
    // the group.
    toggles[1]->onValueChanged.AddListener([&](bool on) { changes.push_back(on); });
    toggles[0]->SetIsOn(true);
    EXPECT_TRUE(UITree::Click("T1"));
    EXPECT_FALSE(toggles[0]->GetIsOn());
    EXPECT_TRUE(toggles[1]->GetIsOn());
    // The only toggle on stays on.
    EXPECT_TRUE(UITree::Click("T1"));
    EXPECT_TRUE(toggles[1]->GetIsOn());
    EXPECT_EQ(group->ActiveToggles().size(), 1u);
    // Lifts the rule that one toggle must stay on, so the same tap now switches T1 off.
    group->SetAllowSwitchOff(true);
    EXPECT_TRUE(UITree::Click("T1"));
    EXPECT_FALSE(group->AnyTogglesOn());
    // Three taps but two entries: the second tap changed nothing and must not be reported.
    EXPECT_THAT(changes, ElementsAre(true, false));
}

TEST_F(WidgetTest, SliderClampsRoundsAndRefusesBrokenValues) {
    auto canvas = CanvasObject();
    auto object = UIFactory::CreateRect("Volume", canvas, {200, 20});
    auto slider = object->AddComponent<Slider>();
    auto fill = UIFactory::CreateStretched("Fill", object);
    slider->SetFillRect(UIFactory::RectOf(fill));
    slider->SetMaxValue(10);
    std::vector<float> changes;
    slider->onValueChanged.AddListener([&](float v) { changes.push_back(v); });
    // Beyond the maximum, so the value becomes 10 and that is what listeners hear. The broken
    // value after it changes nothing and calls no one.
    slider->SetValue(25);
    slider->SetValue(NAN);
    slider->SetWholeNumbers(true);
    // Whole numbers are on by now, so 3.6 is rounded to 4 before listeners are called.
    slider->SetValue(3.6f);
    // Sets the value silently. The fill must still follow it, as the anchor check shows: 1 of 10
    // is 0.1.
    slider->SetValueWithoutNotify(1);
    EXPECT_THAT(changes, ElementsAre(10.0f, 4.0f));
    EXPECT_FLOAT_EQ(slider->GetNormalizedValue(), 0.1f);
    EXPECT_FLOAT_EQ(UIFactory::RectOf(fill)->GetAnchorMax().x, 0.1f);
    // A tap at three quarters of the bar.
    const Rect r = UIFactory::RectOf(object)->GetScreenRect();
    EventSystem::ClickAt({r.XMin() + r.width * 0.75f, r.Center().y});
    // Three quarters of 10 is 7.5, which rounds to 8 because whole numbers are still on.
    EXPECT_FLOAT_EQ(slider->GetValue(), 8.0f);
}

// One row of the typing table: what is typed, what the field then holds and what its label shows.
// A limit of 0 means no limit. The name becomes part of the test's name, so it must be unique and
// made of letters, digits or underscores.
struct InputCase {
    const char* name;
    InputField::ContentType type;
    int limit;
    const char* typed;
    const char* text;
    const char* shown;
};

class InputFieldCases : public WidgetTest, public ::testing::WithParamInterface<InputCase> {};

TEST_P(InputFieldCases, TypedTextPassesValidationAndLimit) {
    const InputCase& c = GetParam();
    auto canvas = CanvasObject();
    auto object = UIFactory::CreateImage("Field", canvas, "GUI/Field", {300, 60});
    auto field = object->GetGameObject().AddComponent<InputField>();
    auto label = UIFactory::CreateText("Text", Ref<GameObject>(object->GetGameObject()), "");
    // The shown text is read from this label, so a masked field can be told apart from the text it
    // holds.
    field->SetTextComponent(label.Get());
    field->SetContentType(c.type);
    field->SetCharacterLimit(c.limit);
    EXPECT_TRUE(UITree::Type("Field", c.typed));
    EXPECT_EQ(field->GetText(), c.text);
    EXPECT_EQ(UITree::ReadText("Field"), c.shown);
}

// Characters that do not fit are dropped one by one and typing goes on. The integer case takes a
// minus at the start but not at the end, the decimal case loses its second point, and the email
// case its space and second @. In the pin case the letter does not use up the limit: "12a345"
// keeps 1, 2, 3 and 4, and the 5 is one too many.
INSTANTIATE_TEST_SUITE_P(
    Table, InputFieldCases,
    ::testing::Values(
        InputCase{"Limit", InputField::ContentType::Standard, 5, "Brakka the Bold", "Brakk",
                  "Brakk"},
        InputCase{"LimitCountsCharacters", InputField::ContentType::Standard, 3,
                  "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9", "\xC3\xA9\xC3\xA9\xC3\xA9",
                  "\xC3\xA9\xC3\xA9\xC3\xA9"},
        InputCase{"Integer", InputField::ContentType::IntegerNumber, 0, "-12a3-", "-123", "-123"},
        InputCase{"Decimal", InputField::ContentType::DecimalNumber, 0, "1.5.2", "1.52", "1.52"},
        InputCase{"Email", InputField::ContentType::EmailAddress, 0, "a b@c@d.e", "ab@cd.e",
                  "ab@cd.e"},
        InputCase{"PasswordIsMasked", InputField::ContentType::Password, 0, "s3cret", "s3cret",
                  "******"},
        InputCase{"PinTakesDigits", InputField::ContentType::Pin, 4, "12a345", "1234", "****"},
        InputCase{"TagsStayText", InputField::ContentType::Standard, 0, "<b>hi</b>", "<b>hi</b>",
                  "<b>hi</b>"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WidgetTest, InputFieldValidatorAndSubmit) {
    auto canvas = CanvasObject();
    auto object = UIFactory::CreateImage("Name", canvas, "GUI/Field", {300, 60});
    auto field = object->GetGameObject().AddComponent<InputField>();
    // Returning 0 drops the character, and any other result is what gets entered.
    field->onValidateInput = [](const std::string&, int, char32_t c) -> char32_t {
        return c == '#' ? 0 : c;
    };
    std::vector<std::string> values;
    std::vector<std::string> submitted;
    field->onValueChanged.AddListener([&](const std::string& v) { values.push_back(v); });
    field->onSubmit.AddListener([&](const std::string& v) { submitted.push_back(v); });
    // The line break submits the text, and what follows it is not entered. The # is dropped by the
    // validator.
    EXPECT_TRUE(UITree::Type("Name", "Ab#c\nignored"));
    EXPECT_EQ(field->GetText(), "Abc");
    // The typed text is reported as one change, not once for each character.
    EXPECT_THAT(values, ElementsAre("Abc"));
    EXPECT_THAT(submitted, ElementsAre("Abc"));
    EXPECT_TRUE(field->Backspace());
    EXPECT_EQ(field->GetText(), "Ab");
    field->SetInteractable(false);
    EXPECT_FALSE(UITree::Type("Name", "x"));
    EXPECT_EQ(field->GetText(), "Ab");
}

// ---------------------------------------------------------------------------
// Templates and the tree

TEST_F(WidgetTest, TemplatesBuildFreshCopiesUnderAParent) {
    // A template is a function that fills the new root object it is given. It runs again for each
    // copy, so the copies share no objects.
    Prefabs::Register("Test/Row", [](GameObject& root) {
        RectTransform::Require(root)->SetSizeDelta({200, 40});
        UIFactory::CreateText("Label", Ref<GameObject>(root), "row");
    });
    Prefabs::Register("Test/Broken", [](GameObject&) { throw std::runtime_error("bad asset"); });
    auto canvas = CanvasObject();
    auto a = Prefabs::Instantiate("Test/Row", &canvas->GetTransform());
    auto b = Prefabs::Instantiate("Test/Row", &canvas->GetTransform());
    ASSERT_TRUE(a && b);
    EXPECT_NE(a.Get(), b.Get());
    // The copy is named after the last part of the template's path.
    EXPECT_EQ(a->GetName(), "Row");
    EXPECT_EQ(a->GetTransform().GetParent(), &canvas->GetTransform());
    EXPECT_THAT(UITree::VisibleTexts(), ElementsAre("row", "row"));

    LogCapture log;
    // An unknown name and a builder that throws both give an empty result instead of an exception,
    // and the thrown message is logged.
    EXPECT_FALSE(Prefabs::Instantiate("Test/Missing"));
    EXPECT_FALSE(Prefabs::Instantiate("Test/Broken"));
    EXPECT_TRUE(log.Contains("bad asset"));
    // Lets the half-built root go away before the tree is searched for it.
    Step();
    EXPECT_FALSE(UITree::Find("Broken", true));
    // Templates are registered for the whole program, so they are taken out again to keep them
    // from later tests.
    Prefabs::Unregister("Test/Row");
    Prefabs::Unregister("Test/Broken");
}

TEST_F(WidgetTest, DumpListsEveryWidgetWithKindTextAndState) {
    auto canvas = CanvasObject("Menu");
    UIFactory::CreateText("Title", canvas, "Say \"hi\"\nnow");
    auto button = UIFactory::CreateButton("Play", canvas, "GUI/Blue", "PLAY");
    button->SetInteractable(false);
    auto hidden = UIFactory::CreateRect("Hidden", canvas);
    UIFactory::CreateText("Inner", hidden, "secret");
    hidden->SetActive(false);

    // A line holds path, kind, quoted text and two flags. Quotes and line breaks are escaped, so
    // one widget stays on one line. The button's label reads interactable=1 although its button is
    // off, and below the inactive Hidden nothing is listed.
    EXPECT_THAT(UITree::DumpLines(),
                ElementsAre("Menu Canvas \"\" active=1 interactable=1",
                            "Menu/Title Text \"Say \\\"hi\\\"\\nnow\" active=1 interactable=1",
                            "Menu/Play Button \"PLAY\" active=1 interactable=0",
                            "Menu/Play/Text Text \"PLAY\" active=1 interactable=1",
                            "Menu/Hidden Rect \"\" active=0 interactable=1"));
    // Visible texts come unescaped, and the one under the inactive object is left out.
    EXPECT_THAT(UITree::VisibleTexts(), ElementsAre("Say \"hi\"\nnow", "PLAY"));

    TraceCapture trace;
    UITree::TraceDump("test");
    ASSERT_EQ(trace.Count("ui_tree"), 1u);
    EXPECT_THAT(trace.Lines("ui_tree")[0], HasSubstr("Menu/Play Button"));
}

TEST_F(WidgetTest, DumpListsAsActiveOnlyWhatThePlayerSees) {
    // One way to hide the button without touching the button itself. Each function gets both
    // objects and uses the one it needs.
    struct Case {
        const char* name;
        void (*hide)(GameObject& screen, GameObject& panel);
    };
    const Case cases[] = {
        {"its canvas disabled",
         [](GameObject& screen, GameObject&) { screen.GetComponent<Canvas>()->SetEnabled(false); }},
        {"a nested canvas above it disabled",
         [](GameObject&, GameObject& panel) { panel.AddComponent<Canvas>()->SetEnabled(false); }},
        {"a group above it faded out",
         [](GameObject&, GameObject& panel) { panel.AddComponent<CanvasGroup>()->SetAlpha(0.0f); }},
        {"an ancestor inactive", [](GameObject&, GameObject& panel) { panel.SetActive(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto screen = CanvasObject("Screen");
        auto panel = UIFactory::CreateRect("Panel", screen, {400, 200});
        UIFactory::CreateButton("Skip", panel, "GUI/Blue", "SKIP");
        // Checked before hiding. Without it, the search below would also pass if the button had
        // never been listed.
        EXPECT_THAT(UITree::Dump(), HasSubstr("Screen/Panel/Skip Button \"SKIP\" active=1"));
        c.hide(*screen, *panel);
        // A hidden button may be missing from the dump or be listed as inactive. Both are
        // accepted, but not active=1.
        for (const std::string& line : UITree::DumpLines())
            EXPECT_THAT(line, Not(HasSubstr("Skip Button \"SKIP\" active=1"))) << line;
        Destroy(screen);
        // The next round builds a screen of the same name, so this one has to be gone first.
        Step();
    }
}

TEST_F(WidgetTest, FindPrefersTheCopyDrawnOnTop) {
    auto low = CanvasObject("Low", 1);
    auto high = CanvasObject("High", 5);
    // The upper label is created first, so a search that simply took the newest one would return
    // the wrong text.
    UIFactory::CreateText("Label", high, "high");
    UIFactory::CreateText("Label", low, "low");
    EXPECT_EQ(UITree::ReadText("Label"), "high");
    EXPECT_EQ(UITree::FindAll("Label").size(), 2u);
    // A longer path still reaches the copy underneath.
    EXPECT_EQ(UITree::ReadText("Low/Label"), "low");
}

}  // namespace
}  // namespace Korvane::Testing
