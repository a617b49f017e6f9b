// Layouts are rebuilt only when something in the canvas's hierarchy changed:
// a steady screen rebuilds nothing, and each kind of change (a text, a
// rectangle, a layout group's plain field, a child coming, going or hidden)
// is laid out by the end of the frame it happened in.

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/ui/Canvas.h"
#include "platform/ui/Layout.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIFactory.h"
#include "tests/ui/UITestSupport.h"

namespace Korvane::Testing {
namespace {

using namespace Platform;

// Counts the layout passes that reach its object.
class PassCounter : public Component, public ILayoutController {
public:
    int passes = 0;
    // Counted in the horizontal call alone, so one full pass over both axes adds one and not two.
    void SetLayoutHorizontal() override { ++passes; }
    void SetLayoutVertical() override {}
};

// The members are public because the change cases below are free lambdas that reach into the
// fixture from outside the class.
class LayoutDirtyTest : public UITest {
public:
    void SetUp() override {
        UITest::SetUp();
        canvas = Ref<GameObject>(UIFactory::CreateCanvas("Canvas")->GetGameObject());
        list = UIFactory::CreateRect("List", canvas, {400, 600});
        group = list->AddComponent<VerticalLayoutGroup>();
        // The group neither sets nor stretches the heights, so the rows keep their own 50 units
        // and the distances expected below can be worked out by hand.
        group->childControlHeight = false;
        group->childForceExpandHeight = false;
        counter = list->AddComponent<PassCounter>();
        for (int i = 0; i < 3; ++i)
            rows.push_back(
                UIFactory::CreateText("Row" + std::to_string(i), list, "row", 20, {400, 50}));
        // Lets the first layout settle before the top row's position is taken as the baseline;
        // read earlier, it could be a position from before the layout.
        Advance(0.2);
        firstY = RowY(0);
    }
    // The local position lies at the row's middle and falls going down, so differences between
    // later and earlier rows are negative.
    float RowY(size_t i) const { return rows[i]->GetTransform().GetLocalPosition().y; }

    Ref<GameObject> canvas, list;
    Ref<VerticalLayoutGroup> group;
    Ref<PassCounter> counter;
    std::vector<Ref<Text>> rows;
    float firstY = 0.0f;
};

TEST_F(LayoutDirtyTest, ASteadyScreenRebuildsNothing) {
    const int before = counter->passes;
    Advance(1.0);
    EXPECT_EQ(before, counter->passes);
    // A value set again unchanged is no change.
    rows[0]->SetText("row");
    // The size is the one the row was created with, so setting it must not mark the layout as
    // changed.
    UIFactory::RectOf(Ref<GameObject>(rows[1]->GetGameObject()))->SetSizeDelta({400, 50});
    group->spacing = group->spacing;
    Advance(0.5);
    EXPECT_EQ(before, counter->passes);
}

// A change and the check that the layout has followed it. Both get the fixture as an argument
// because the cases are built before any fixture exists.
struct ChangeCase {
    const char* name;
    std::function<void(LayoutDirtyTest&)> change;
    // What the layout shows once it followed.
    std::function<bool(LayoutDirtyTest&)> followed;
};

class LayoutChangeTest : public LayoutDirtyTest,
                         public ::testing::WithParamInterface<ChangeCase> {};

TEST_P(LayoutChangeTest, IsLaidOutByTheEndOfItsFrameAndThenRests) {
    const ChangeCase& c = GetParam();
    const int before = counter->passes;
    c.change(*this);
    // A single frame is enough: a change made before it has to be laid out by its end. The check
    // asks for more passes, not for an exact number.
    Step();
    EXPECT_GT(counter->passes, before);
    EXPECT_TRUE(c.followed(*this));
    Advance(0.1);
    // The count is taken again after a short wait, so extra passes right after the change are
    // allowed, but the following half second must add none.
    const int settled = counter->passes;
    Advance(0.5);
    EXPECT_EQ(settled, counter->passes);
}

// Spacing: 50 units of row plus 10 of gap make 60. RowHeight: middles are compared, so half of 80
// plus half of 50 make 65. RowHidden: the second row moves up into the first one's place. Padding:
// 40 units at the top push the first row down by 40.
INSTANTIATE_TEST_SUITE_P(
    Cases, LayoutChangeTest,
    ::testing::Values(
        ChangeCase{"Spacing", [](LayoutDirtyTest& t) { t.group->spacing = 10.0f; },
                   [](LayoutDirtyTest& t) { return t.RowY(1) - t.RowY(0) == -60.0f; }},
        ChangeCase{"RowHeight",
                   [](LayoutDirtyTest& t) {
                       UIFactory::RectOf(Ref<GameObject>(t.rows[0]->GetGameObject()))
                           ->SetSizeDelta({400, 80});
                   },
                   [](LayoutDirtyTest& t) { return t.RowY(1) - t.RowY(0) == -65.0f; }},
        ChangeCase{"RowHidden",
                   [](LayoutDirtyTest& t) { t.rows[0]->GetGameObject().SetActive(false); },
                   [](LayoutDirtyTest& t) { return t.RowY(1) == t.firstY; }},
        ChangeCase{"RowAdded",
                   [](LayoutDirtyTest& t) {
                       auto row = UIFactory::CreateText("First", t.list, "new", 20, {400, 50});
                       row->GetTransform().SetAsFirstSibling();
                       // The list is kept in the same order as the siblings, so index 0 is the new
                       // row and index 1 the former first, now 50 units lower.
                       t.rows.insert(t.rows.begin(), row);
                   },
                   [](LayoutDirtyTest& t) {
                       return t.RowY(0) == t.firstY && t.RowY(1) == t.firstY - 50.0f;
                   }},
        ChangeCase{"Padding", [](LayoutDirtyTest& t) { t.group->padding.top = 40; },
                   [](LayoutDirtyTest& t) { return t.RowY(0) == t.firstY - 40.0f; }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace Korvane::Testing
