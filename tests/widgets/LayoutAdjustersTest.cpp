// Layout adjusters: the sizes they set, when they recompute, and that they
// settle instead of fighting each other frame after frame.

#include <cmath>

#include <gmock/gmock.h>

#include "foundation/ui/AdjustAlignOfHorizontalLayout.h"
#include "foundation/ui/AdjustGridLayoutCellSize.h"
#include "foundation/ui/AdjustHeightFromGridLayoutGroup.h"
#include "foundation/ui/AdjustHeightFromGridLayoutGroupListener.h"
#include "foundation/ui/AdjustHeightOfVerticalLayout.h"
#include "foundation/ui/AdjustScaleFromAspectRatio.h"
#include "foundation/ui/AdjustWidthOfHorizontalLayout.h"
#include "foundation/ui/AdjustWidthToParent.h"
#include "foundation/ui/ContentFitterRefresh.h"
#include "platform/core/Application.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/UITree.h"
#include "tests/widgets/WidgetFixture.h"

namespace Korvane::Testing {
namespace {

using namespace Platform;
using ::testing::HasSubstr;

// Each test builds a small tree of rectangles, adds an adjuster next to a layout group, and
// compares the sizes it writes with sums done by hand. Some adjusters answer a resize at once and
// others on the next frame, so whether a Step stands between a change and its check is part of
// what is tested. Adjusters that write a size can set each other off again. For that reason some
// tests also let many frames pass and look for listeners called again, a changed dump or a "did
// not settle" line in the log.
class LayoutAdjustersTest : public WidgetFixture {
protected:
    static RectTransform* R(const Ref<GameObject>& o) { return UIFactory::RectOf(o); }
    // Adds n fixed-size children.
    static void Fill(const Ref<GameObject>& parent, int n, glm::vec2 size = {50, 50}) {
        // Numbering starts at Item0 on every call, so filling the same parent twice gives siblings
        // with equal names. Pick such children by index, not by name.
        for (int i = 0; i < n; ++i) UIFactory::CreateRect("Item" + std::to_string(i), parent, size);
    }
};

// ---------------------------------------------------------------------------
// Grid cells

TEST_F(LayoutAdjustersTest, GridCellsShareTheParentsWidthByColumnCount) {
    struct Case {
        int columns;
        float cellWidth;
    };
    // 1000 wide, margins 10 + 10, spacing 20: (1000 - 20 - 20 (n - 1)) / n.
    const Case cases[] = {{1, 980.0f}, {4, 230.0f}, {5, 180.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.columns);
        auto panel = UIFactory::CreateRect("Panel", canvas, {1000, 600});
        auto gridObject = UIFactory::CreateRect("Grid", panel, {1000, 100});
        auto grid = gridObject->AddComponent<GridLayoutGroup>();
        grid->padding = {10, 10, 0, 0};
        grid->spacing = {20, 30};
        grid->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
        grid->constraintCount = c.columns;
        Fill(gridObject, 7);
        auto adjust = gridObject->AddComponent<AdjustGridLayoutCellSize>();
        adjust->ratioMode = AdjustGridLayoutCellSize::RatioMode::Fixed;
        // The height of a cell is its width times this ratio in Fixed mode, so 230 wide gives 115
        // high.
        adjust->cellRatio = 0.5f;
        Step();
        EXPECT_FLOAT_EQ(grid->cellSize.x, c.cellWidth);
        EXPECT_FLOAT_EQ(grid->cellSize.y, c.cellWidth * 0.5f);
        // Its own height from the rows: ceil(7 / n) rows with 30 between them.
        const int rows = (7 + c.columns - 1) / c.columns;
        // With 4 columns the 7 children need 2 rows: 2 * 115 + 30 = 260. With 1 column there are 7
        // rows and 6 gaps. The rows are counted by rounding up, or the last, partly filled row
        // would stick out.
        EXPECT_FLOAT_EQ(R(gridObject)->GetSize().y, c.cellWidth * 0.5f * rows + 30.0f * (rows - 1));
        Destroy(panel);
        Step();
    }
}

TEST_F(LayoutAdjustersTest, GridRecomputesOnResizeOnlyWhenItsChildrenChanged) {
    auto panel = UIFactory::CreateRect("Panel", canvas, {1000, 600});
    auto gridObject = UIFactory::CreateRect("Grid", panel, {1000, 100});
    auto grid = gridObject->AddComponent<GridLayoutGroup>();
    grid->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    grid->constraintCount = 4;
    Fill(gridObject, 4);
    auto adjust = gridObject->AddComponent<AdjustGridLayoutCellSize>();
    // Keeps the adjuster from setting the grid's own height. The resizes below are then the test's
    // alone, and none of them comes from the adjuster itself.
    adjust->updateRectHeightIfXMode = false;
    Step();
    EXPECT_FLOAT_EQ(grid->cellSize.x, 250.0f);
    // The parent narrows and the grid's own rectangle is resized: same children, no recompute.
    R(panel)->SetSizeDelta({800, 600});
    // This resize does reach the adjuster, but the number of children has not changed since the
    // last pass. That count is what stops an adjuster that resizes its own rectangle from starting
    // itself over and over.
    R(gridObject)->SetSizeDelta({800, 120});
    EXPECT_FLOAT_EQ(grid->cellSize.x, 250.0f);
    // A fifth child, then a resize: recomputed for the new parent width.
    Fill(gridObject, 1);
    R(gridObject)->SetSizeDelta({800, 140});
    // 800 / 4 = 200, with no spacing or margins set on this grid. It is checked without a Step, so
    // the recompute has to happen inside the resize.
    EXPECT_FLOAT_EQ(grid->cellSize.x, 200.0f);
    // The remembered count moves on with each recompute. If it stayed at 4, every later resize
    // would look like a change of children.
    EXPECT_EQ(adjust->numObjectsInGridLastTimeRectHeightUpdated, 5);
    // A child added without a resize is picked up in its frame.
    Fill(gridObject, 1);
    // Without a resize nothing calls the adjuster at once, so the sixth child is noticed when the
    // frame runs.
    Step();
    EXPECT_EQ(adjust->numObjectsInGridLastTimeRectHeightUpdated, 6);
}

TEST_F(LayoutAdjustersTest, FlexibleAndRowGridsAndGridsTooSmallForTheirMargins) {
    auto panel = UIFactory::CreateRect("Panel", canvas, {300, 600});
    auto gridObject = UIFactory::CreateRect("Grid", panel, {300, 100});
    auto grid = gridObject->AddComponent<GridLayoutGroup>();
    grid->cellSize = {90, 40};
    grid->spacing = {10, 5};
    Fill(gridObject, 7);
    auto adjust = gridObject->AddComponent<AdjustGridLayoutCellSize>();
    // Disabling stops the automatic passes, which would replace the 90 by 40 cells.
    // UpdateRectHeight still works when called directly.
    adjust->SetEnabled(false);  // the cells stay as set
    // 300 wide holds 3 columns of 90 + 10; 7 children, 3 rows.
    adjust->UpdateRectHeight();
    EXPECT_FLOAT_EQ(R(gridObject)->GetSize().x, 300.0f);
    EXPECT_FLOAT_EQ(grid->cellSize.x, 90.0f);
    // Three columns take 3 * 90 + 2 * 10 = 290 of the 300, and a fourth would need 390. The 7
    // children make 3 rows, so 120 + 10 = 130.
    EXPECT_FLOAT_EQ(R(gridObject)->GetSize().y, 40.0f * 3 + 5.0f * 2);

    grid->constraint = GridLayoutGroup::Constraint::FixedRowCount;
    grid->constraintCount = 2;
    adjust->UpdateRectHeight();
    // With a fixed row count the height depends on the rows alone and not on the children: 2 * 40
    // + 5 = 85.
    EXPECT_FLOAT_EQ(R(gridObject)->GetSize().y, 85.0f);

    // No children: no rows and no height, not minus one spacing.
    auto empty = UIFactory::CreateRect("Empty", panel, {300, 100});
    auto emptyGrid = empty->AddComponent<GridLayoutGroup>();
    emptyGrid->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    emptyGrid->spacing = {10, 5};
    auto emptyAdjust = empty->AddComponent<AdjustGridLayoutCellSize>();
    Step();
    // Counting gaps as rows minus one would give 0 * height - 5 here, so the case without rows
    // needs its own answer.
    EXPECT_FLOAT_EQ(R(empty)->GetSize().y, 0.0f);

    // A parent narrower than the margins gives empty cells, never negative ones.
    R(panel)->SetSizeDelta({10, 600});
    emptyGrid->padding = {20, 20, 0, 0};
    emptyAdjust->UpdateCellSize();
    EXPECT_FLOAT_EQ(emptyGrid->cellSize.x, 0.0f);
    // With a cell width of 0 a division by it would give an infinity or a NaN, and such a height
    // would spread to whatever is laid out from this rectangle.
    EXPECT_TRUE(std::isfinite(R(empty)->GetSize().y));
}

// ---------------------------------------------------------------------------
// Heights and widths from lists

TEST_F(LayoutAdjustersTest, VerticalListHeightIsItsRowsSpacingAndTheExtra) {
    auto list = UIFactory::CreateRect("List", canvas, {400, 10});
    auto group = list->AddComponent<VerticalLayoutGroup>();
    group->spacing = 10;
    group->padding = {5, 5, 30, 30};  // margins are not counted
    // With this and the forced expansion off, the rows keep the heights given to them. Otherwise
    // the group could stretch them to fit the list while the list is being sized from them.
    group->childControlHeight = false;
    group->childForceExpandHeight = false;
    UIFactory::CreateRect("A", list, {400, 40});
    UIFactory::CreateRect("B", list, {400, 60});
    auto hidden = UIFactory::CreateRect("Hidden", list, {400, 500});
    hidden->SetActive(false);
    auto adjust = list->AddComponent<AdjustHeightOfVerticalLayout>();
    Step();
    // 40 + 60 for the rows, 10 for the one gap and 50 extra, which is the component's default. The
    // hidden row adds neither its 500 nor a gap.
    EXPECT_FLOAT_EQ(R(list)->GetSize().y, 160.0f);
    EXPECT_THAT(UITree::Dump(),
                HasSubstr("Canvas/List Rect \"\" active=1 interactable=1 size=(400,160)"));

    // An outside resize is undone a frame later; a change of rows is picked up on call.
    R(list)->SetSizeDelta({400, 999});
    Step();
    // The first frame may pass with the foreign size still in place, so the check waits for the
    // second.
    Step();
    EXPECT_FLOAT_EQ(R(list)->GetSize().y, 160.0f);
    hidden->SetActive(true);
    adjust->UpdateRectHeight();
    // Three active rows now, so two gaps: 600 + 20 + 50 = 670. Called directly, so no frame is
    // needed.
    EXPECT_FLOAT_EQ(R(list)->GetSize().y, 40 + 60 + 500 + 2 * 10 + 50.0f);
    // A row added (or hidden) is followed in its frame without a call.
    UIFactory::CreateRect("C", list, {400, 25});
    hidden->SetActive(false);
    Step();
    // Still three rows and two gaps, as C takes the place of the hidden one: 125 + 20 + 50 = 195.
    EXPECT_FLOAT_EQ(R(list)->GetSize().y, 40 + 60 + 25 + 2 * 10 + 50.0f);

    // No rows: only the extra.
    auto bare = UIFactory::CreateRect("Bare", canvas, {400, 10});
    bare->AddComponent<VerticalLayoutGroup>();
    bare->AddComponent<AdjustHeightOfVerticalLayout>();
    Step();
    // The list shrinks from 10 up to 50 only through the extra: with no rows there is no gap to
    // count, and none is subtracted.
    EXPECT_FLOAT_EQ(R(bare)->GetSize().y, 50.0f);
}

TEST_F(LayoutAdjustersTest, HorizontalListWidthCountsMarginsAndTellsItsListeners) {
    auto list = UIFactory::CreateRect("Row", canvas, {10, 100});
    auto group = list->AddComponent<HorizontalLayoutGroup>();
    group->spacing = 8;
    group->padding = {12, 20, 0, 0};
    group->childControlWidth = false;
    group->childForceExpandWidth = false;
    Fill(list, 3, {100, 100});
    auto adjust = list->AddComponent<AdjustWidthOfHorizontalLayout>();
    int told = 0;
    // Added before the first Step, so the first adjustment is already heard.
    adjust->OnWidthAdjusted.AddListener([&] { ++told; });
    LogCount log;
    Step();
    // 3 * 100 for the items, 2 * 8 for the gaps, 50 extra and 12 + 20 for the margins make 398.
    // The vertical adjuster leaves margins out, so the two sums are not interchangeable.
    EXPECT_FLOAT_EQ(R(list)->GetSize().x, 300 + 2 * 8 + 50 + 12 + 20.0f);
    // At least one and not exactly one: settling within the first frame may take more than one
    // change of width.
    EXPECT_GE(told, 1);
    // Settled: no more changes, no fight.
    told = 0;
    // Half a second is 30 frames. An adjuster that wrote its width again each frame would call the
    // listener every time.
    Advance(0.5);
    EXPECT_EQ(told, 0);
    EXPECT_FALSE(log.Contains("did not settle"));
    // Resized from outside: at once back to what the items need.
    R(list)->SetSizeDelta({1000, 100});
    // No Step here, unlike the vertical list, which gets frames to undo a foreign size. Code that
    // reads the width right after a resize relies on this.
    EXPECT_FLOAT_EQ(R(list)->GetSize().x, 398.0f);
    // An item added is followed in its frame.
    Fill(list, 1, {100, 100});
    Step();
    // One more item brings its own 100 and one more gap of 8: 398 + 108 = 506.
    EXPECT_FLOAT_EQ(R(list)->GetSize().x, 506.0f);
}

TEST_F(LayoutAdjustersTest, WidthFollowsTheParentWhenEitherChanges) {
    auto parent = UIFactory::CreateRect("Parent", canvas, {640, 200});
    auto child = UIFactory::CreateRect("Child", parent, {100, 50});
    auto adjust = child->AddComponent<AdjustWidthToParent>();
    int told = 0;
    adjust->OnWidthAdjusted.AddListener([&] { ++told; });
    Step();
    EXPECT_FLOAT_EQ(R(child)->GetSize().x, 640.0f);
    R(parent)->SetSizeDelta({900, 200});
    Step();
    // A change of the parent gets a frame to arrive, while a change of the child's own width,
    // tested next, is put right at once.
    EXPECT_FLOAT_EQ(R(child)->GetSize().x, 900.0f);
    R(child)->SetSizeDelta({10, 50});
    EXPECT_FLOAT_EQ(R(child)->GetSize().x, 900.0f);
    // Three adjustments at the least: the first fit to 640, the change to 900, and the undoing of
    // the 10.
    EXPECT_GE(told, 3);
    // A width adjuster without a parent rectangle does nothing.
    auto loose = GameObject::Create("Loose");
    loose->AddComponent<RectTransform>()->SetSizeDelta({70, 70});
    loose->AddComponent<AdjustWidthToParent>();
    Step();
    EXPECT_FLOAT_EQ(loose->GetComponent<RectTransform>()->GetSize().x, 70.0f);
}

TEST_F(LayoutAdjustersTest, HeightFromAGridFollowsItsChildren) {
    auto panel = UIFactory::CreateRect("Panel", canvas, {400, 100});
    auto gridObject = UIFactory::CreateRect("Grid", panel, {400, 100});
    auto grid = gridObject->AddComponent<GridLayoutGroup>();
    grid->cellSize = {100, 100};
    grid->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    grid->constraintCount = 4;
    auto adjust = panel->AddComponent<AdjustHeightFromGridLayoutGroup>();
    // The grid is assigned after AddComponent, so the component could not know it when it was
    // first enabled. Switching the panel off and on below lets it enable again, now with the grid
    // set.
    adjust->gridLayoutGroup = grid;
    adjust->minHeight = 50;
    adjust->extraHeightToAdd = 20;
    panel->SetActive(false);
    panel->SetActive(true);  // enabled with its grid set: the listener goes on the grid
    // An ASSERT and not an EXPECT: without the listener on the grid none of the heights below
    // could follow the children, and the later failures would only hide the cause.
    ASSERT_TRUE(gridObject->GetComponent<AdjustHeightFromGridLayoutGroupListener>());
    Step();
    Step();
    // The extra is added after the minimum is applied. Taking the larger of 50 and 0 + 20 would
    // give 50, not 70.
    EXPECT_FLOAT_EQ(R(panel)->GetSize().y, 50.0f + 20.0f);  // empty grid: the minimum
    Fill(gridObject, 5);
    Step();
    // Five children in four columns make two rows of 100, plus the extra 20.
    EXPECT_FLOAT_EQ(R(panel)->GetSize().y, 200.0f + 20.0f);
    // Child 4 is the fifth, alone in the second row, so removing it drops a whole row. Two frames
    // follow: one for the removal and one for the height to catch up.
    Destroy(gridObject->GetTransform().GetChild(4)->GetGameObject());
    Step();
    Step();
    EXPECT_FLOAT_EQ(R(panel)->GetSize().y, 100.0f + 20.0f);
}

// ---------------------------------------------------------------------------
// Screen shape, alignment, refresh

TEST_F(LayoutAdjustersTest, ScaleFromTheScreensShape) {
    struct Case {
        int width, height;
        float margin;
        float scale;
    };
    // Worked out against a 16:9 screen. 1280 / 1024 is 1.25, and 1.25 / 1.7778 = 0.703125. 2400 /
    // 1080 would give 1.25 and is capped at 1.05. 1728 / 1080 gives 0.9, which the margin of 0.1
    // brings back to 1.
    const Case cases[] = {
        {2400, 1080, 0.0f, 1.05f},
        {1280, 1024, 0.0f, 0.703125f},
        {1920, 1080, 0.0f, 1.0f},
        {1728, 1080, 0.1f, 1.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        // Set before the component is added, because by default it reads the screen once, in its
        // first frame, and then removes itself.
        Application::SetScreen(c.width, c.height, 400.0f);
        auto panel = UIFactory::CreateRect("Panel", canvas);
        auto adjust = panel->AddComponent<AdjustScaleFromAspectRatio>();
        adjust->maxMarginToRemoveInWidthPercentage = c.margin;
        Step();
        EXPECT_NEAR(panel->GetTransform().GetLocalScale().x, c.scale, 1e-4f);
        // All axes must share one scale, so z is compared with x and not with 1.
        EXPECT_EQ(panel->GetTransform().GetLocalScale().z, panel->GetTransform().GetLocalScale().x);
        // Runs once in the game: gone after its first frame.
        Step();
        EXPECT_FALSE(panel->GetComponent<AdjustScaleFromAspectRatio>());
        Destroy(panel);
        Step();
    }
    // A margin of the whole width cannot give a scale: logged, the scale kept.
    LogCount log;
    auto panel = UIFactory::CreateRect("Panel", canvas);
    auto adjust = panel->AddComponent<AdjustScaleFromAspectRatio>();
    adjust->maxMarginToRemoveInWidthPercentage = 1.0f;
    // Keeps the component alive after its first frame. The second half of the test needs that, as
    // it changes the margin and the screen on the same instance.
    adjust->runOnlyOnce = false;
    Step();
    // The screen still has the shape of the last case, 1728 by 1080, so an untouched scale of 1
    // shows that the refused margin wrote nothing, neither an infinity nor a zero.
    EXPECT_EQ(panel->GetTransform().GetLocalScale(), glm::vec3(1.0f));
    EXPECT_TRUE(log.Contains("no scale"));
    // Kept running, it follows a rotation of the screen.
    adjust->maxMarginToRemoveInWidthPercentage = 0.0f;
    Application::SetScreen(2400, 1080, 400.0f);
    Step();
    EXPECT_NEAR(panel->GetTransform().GetLocalScale().x, 1.05f, 1e-4f);
    Application::SetScreen(1280, 1024, 400.0f);
    // The scale goes from 1.05 down to 0.703125, so it is worked out anew from the screen and not
    // multiplied onto the scale left by the frame before.
    Step();
    EXPECT_NEAR(panel->GetTransform().GetLocalScale().x, 0.703125f, 1e-4f);
}

TEST_F(LayoutAdjustersTest, AlignmentTellsWhetherTheContentFits) {
    // 400 is the exact fit and 401 the first width too big, so the border itself counts as small
    // content.
    for (float contentWidth : {300.0f, 400.0f, 401.0f}) {
        auto view = UIFactory::CreateRect("View", canvas, {400, 100});
        auto content = UIFactory::CreateRect("Content", view, {contentWidth, 100});
        int small = 0, big = 0;
        {
            // The component gets its rectangles and listeners inside this scope. The counts are
            // read right after it closes, without a Step, so the fit is judged by then and the
            // listeners have to be in place first.
            ConstructionScope scope;
            auto align = view->AddComponent<AdjustAlignOfHorizontalLayout>();
            align->viewPortRectTransform = Ref<RectTransform>(*R(view));
            align->contentRectTransform = Ref<RectTransform>(*R(content));
            align->OnAdjustedToSmallContent.AddListener([&] { ++small; });
            align->OnAdjustedToBigContent.AddListener([&] { ++big; });
        }
        EXPECT_EQ(small, contentWidth <= 400.0f ? 1 : 0) << contentWidth;
        // Exactly one of the two events fires, once, for each width. A listener that set one
        // alignment after the other would leave the last one standing.
        EXPECT_EQ(big, contentWidth > 400.0f ? 1 : 0) << contentWidth;
        Destroy(view);
        Step();
    }
}

TEST_F(LayoutAdjustersTest, RefreshLaysOutNestedFittersInnermostFirst) {
    auto outer = UIFactory::CreateRect("Outer", canvas, {10, 10});
    auto outerList = outer->AddComponent<VerticalLayoutGroup>();
    outerList->childControlHeight = false;
    outerList->childForceExpandHeight = false;
    outer->AddComponent<ContentSizeFitter>()->verticalFit =
        ContentSizeFitter::FitMode::PreferredSize;
    auto inner = UIFactory::CreateRect("Inner", outer, {10, 10});
    auto innerList = inner->AddComponent<VerticalLayoutGroup>();
    innerList->childControlHeight = false;
    innerList->childForceExpandHeight = false;
    inner->AddComponent<ContentSizeFitter>()->verticalFit =
        ContentSizeFitter::FitMode::PreferredSize;
    Fill(inner, 3, {10, 30});
    auto refresh = outer->AddComponent<ContentFitterRefresh>();
    // No frame and no explicit call so far: adding the component has already laid everything out.
    // Three items of 30 give 90.
    EXPECT_FLOAT_EQ(R(inner)->GetSize().y, 90.0f);
    // The outer list takes its height from the inner one. Had the outer been laid out first, it
    // would have measured the inner at its old height of 10.
    EXPECT_FLOAT_EQ(R(outer)->GetSize().y, 90.0f);
    Fill(inner, 1, {10, 30});
    refresh->RefreshContentFitters();
    // Both must reach 4 * 30 = 120 in the same call. A wrong order would leave the outer one step
    // behind, at 90.
    EXPECT_FLOAT_EQ(R(inner)->GetSize().y, 120.0f);
    EXPECT_FLOAT_EQ(R(outer)->GetSize().y, 120.0f);
}

TEST_F(LayoutAdjustersTest, ChainedAdjustersSettleInOnePass) {
    // A row sized by its items inside a panel that takes its parent's width
    // and a list whose height follows its rows: nothing moves after the first frames.
    auto panel = UIFactory::CreateRect("Panel", canvas, {500, 300});
    auto list = UIFactory::CreateRect("List", panel, {500, 10});
    // Two adjusters work on this one rectangle: this one writes the width, the other the height.
    // Each sees the resize made by the other, so neither may answer by writing a size that has not
    // changed.
    list->AddComponent<AdjustWidthToParent>();
    auto group = list->AddComponent<VerticalLayoutGroup>();
    group->childControlHeight = false;
    group->childForceExpandHeight = false;
    group->spacing = 4;
    list->AddComponent<AdjustHeightOfVerticalLayout>();
    for (int i = 0; i < 3; ++i) {
        auto row = UIFactory::CreateRect("Row" + std::to_string(i), list, {10, 40});
        auto items = row->AddComponent<HorizontalLayoutGroup>();
        items->childControlWidth = false;
        items->childForceExpandWidth = false;
        Fill(row, 2, {30, 40});
        // Each row needs 2 * 30 + 50 = 110 for its items, while the list around it is 500 wide.
        // The two widths are set by different components and must not pull at each other.
        row->AddComponent<AdjustWidthOfHorizontalLayout>();
    }
    LogCount log;
    Step();
    Step();
    // The whole dump serves as a snapshot, so movement in any rectangle it prints is noticed and
    // not just in the list.
    const std::string settled = UITree::Dump();
    // Sixty frames, enough for a slow creep or a flicker between two sizes to show in the dump or
    // the log.
    Advance(1.0);
    EXPECT_EQ(UITree::Dump(), settled);
    EXPECT_FLOAT_EQ(R(list)->GetSize().y, 3 * 40 + 2 * 4 + 50.0f);
    EXPECT_FLOAT_EQ(R(list)->GetSize().x, 500.0f);
    // Comparing dumps would miss a flicker that happens to end on the same size, so the log is
    // checked as well. Its lines are printed on failure to show what kept moving.
    EXPECT_FALSE(log.Contains("did not settle")) << log.Lines();
}

}  // namespace
}  // namespace Korvane::Testing
