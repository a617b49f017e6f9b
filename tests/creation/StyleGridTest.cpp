// The style grid and its setting buttons: placement and backdrop by the
// number of pictures, everything restored on closing, the glow, and which
// choices re-paint.

#include <gtest/gtest.h>

#include "creation/CreationScene.h"
#include "creation/CustomizationButtonUI.h"
#include "creation/CustomizationGridUI.h"
#include "creation/CustomizationPreviewButton.h"
#include "creation/CustomizationUI.h"
#include "creation/Draggable.h"
#include "foundation/data/CustomizationDatabase.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "tests/creation/CreationSceneFixture.h"

namespace Korvane::Testing {
namespace {

using Setting = CustomizationUI::ECurrentSetting;

// Builds the creation scene for each test and keeps a borrowed pointer to its style grid. A test
// picks a setting button, passes it to ShowGrid, and then checks the cells, their glow and the
// backdrop through the helpers below. The grid and the buttons belong to the scene, so the helpers
// work only after BuildScene has run.
class StyleGridTest : public CreationSceneTest {
protected:
    void SetUp() override {
        CreationSceneTest::SetUp();
        BuildScene();
        grid = scene.screen->m_grid.Get();
        // A fatal failure in SetUp makes gtest skip the test body, so the tests can use grid
        // without checking it again.
        ASSERT_NE(grid, nullptr);
    }
    // Returns the first button with this setting. Without a match it records a failure and hands
    // back the first button, because a reference has to be returned; the list must therefore not
    // be empty.
    CustomizationButtonUI& Button(Setting setting) {
        for (const auto& b : scene.screen->m_settingButtons)
            if (b->m_currentSetting == setting)
                return *b.Get();
        ADD_FAILURE() << "no button";
        return *scene.screen->m_settingButtons[0].Get();
    }
    // Copies the local positions in list order, so that a snapshot taken before opening can be
    // compared index by index with a later one.
    std::vector<glm::vec3> CellPositions() const {
        std::vector<glm::vec3> out;
        for (const auto& cell : grid->m_previewList)
            out.push_back(cell->GetTransform().GetLocalPosition());
        return out;
    }
    // Holds one flag per cell, at the cell's index in the preview list.
    std::vector<bool> Glows() const {
        std::vector<bool> out;
        for (const auto& cell : grid->m_previewList) out.push_back(cell->m_glow->IsEnabled());
        return out;
    }
    glm::vec2 Backdrop() const { return grid->m_background->GetSizeDelta(); }
    CustomizationGridUI* grid = nullptr;
};

// One row of the layout table: a picture count and what the grid should look like for it. The last
// two numbers are differences from the state before opening: the width the backdrop loses and the
// distance the shown cells move along x.
struct LayoutCase {
    const char* name;
    int pictures;
    glm::vec3 offset;  // from the button: right, up, minus forward
    float height;
    float narrower;
    float shift;
};

// Joins the scene fixture with gtest's parameter interface, so that the TEST_P body has both the
// helpers and GetParam.
class GridLayoutTest : public StyleGridTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(GridLayoutTest, OpeningLaysOutByTheRowsAndClosingRestoresIt) {
    const LayoutCase& c = GetParam();
    CustomizationButtonUI& button = Button(Setting::EYEBROWS);
    // Cuts or fills the list to the wanted number of pictures. The layout depends on that count,
    // and the filler name plays no part in the checks.
    button.m_sprites.resize(static_cast<size_t>(c.pictures), "GUI Previews/Customization/X");
    // The snapshots have to come before ShowGrid, which moves cells and resizes the backdrop.
    const std::vector<glm::vec3> cellsBefore = CellPositions();
    const glm::vec2 backdropBefore = Backdrop();
    const size_t order = button.GetTransform().GetSiblingIndex();

    scene.screen->ShowGrid(button);
    EXPECT_TRUE(grid->GetGameObject().ActiveSelf());
    EXPECT_TRUE(scene.screen->m_gridOpen);
    EXPECT_EQ(grid->GetTransform().GetLocalPosition(),
              button.GetTransform().GetLocalPosition() + c.offset);
    EXPECT_FLOAT_EQ(Backdrop().y, c.height);
    EXPECT_FLOAT_EQ(Backdrop().x, backdropBefore.x - c.narrower);
    const std::vector<glm::vec3> cells = CellPositions();
    for (size_t i = 0; i < cells.size(); ++i) {
        // With 3 pictures, cells 0 to 2 are active and moved by 275, while cell 3 and those after
        // it are inactive and stay where they were.
        const bool shown = static_cast<int>(i) < c.pictures;
        EXPECT_EQ(grid->m_previewList[i]->GetGameObject().ActiveSelf(), shown) << i;
        EXPECT_FLOAT_EQ(cells[i].x, cellsBefore[i].x + (shown ? c.shift : 0)) << i;
    }
    // Opening moves the button to the last place among its parent's children.
    EXPECT_EQ(button.GetTransform().GetSiblingIndex(),
              button.GetTransform().GetParent()->ChildCount() - 1);
    // The thumbs of the colour pickers are hidden as long as the grid is open, and come back when
    // it closes.
    for (const auto& area : scene.screen->m_colorPickerDraggables)
        EXPECT_FALSE(area->m_thumb->ActiveSelf());

    // The same button again closes the grid.
    scene.screen->ShowGrid(button);
    EXPECT_FALSE(grid->GetGameObject().ActiveSelf());
    EXPECT_FALSE(scene.screen->m_gridOpen);
    EXPECT_EQ(CellPositions(), cellsBefore);
    // Closing gives back the width but leaves the height of the last opening: after three pictures
    // the backdrop is as wide as before and still 155 high.
    EXPECT_EQ(Backdrop(), glm::vec2(backdropBefore.x, c.height));
    // Closing puts the button first among its siblings, at the other end from where opening put
    // it.
    EXPECT_EQ(button.GetTransform().GetSiblingIndex(), 0u);
    (void)order;
    for (const auto& area : scene.screen->m_colorPickerDraggables)
        EXPECT_TRUE(area->m_thumb->ActiveSelf());
}

// The heights fit rows of five cells: 120 for each row plus 17.5 for each gap, with one gap more
// than rows. Seven pictures need 2 rows, so 240 + 3 * 17.5 = 292.5; twelve need 3, so 360 + 4 *
// 17.5 = 430. Three pictures leave their single row short, which is the one case here with a
// narrower backdrop and shifted cells. The lambda turns the name into the test's suffix, so names
// must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Pictures, GridLayoutTest,
    ::testing::Values(LayoutCase{"Three", 3, {968, 25, -200}, 120 + 2 * 17.5f, 275, 275},
                      LayoutCase{"Five", 5, {968, 25, -200}, 155, 0, 0},
                      LayoutCase{"Seven", 7, {1100, 160, -200}, 240 + 3 * 17.5f, 0, 0},
                      LayoutCase{"Twelve", 12, {1100, 270, -200}, 430, 0, 0},
                      LayoutCase{"Sixteen", 16, {1100, 400, -200}, 480 + 5 * 17.5f, 0, 0},
                      LayoutCase{"TwentyFour", 24, {1100, 575, -200}, 600 + 6 * 17.5f, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StyleGridTest, OnlyTheCellOfTheCurrentStyleGlowsInTheGlowColour) {
    // Create() reaches one shared database here: the index written through it is what the grid
    // reads on opening. It has to be set before ShowGrid.
    CustomizationDatabase::Create().PlayerData.HairIndex = 3;
    scene.screen->ShowGrid(Button(Setting::HAIR));
    const std::vector<bool> glows = Glows();
    for (size_t i = 0; i < glows.size(); ++i) EXPECT_EQ(glows[i], i == 3) << i;
    EXPECT_EQ(grid->m_previewList[3]->m_glow->GetColor(), CustomizationPreviewButton::K_GLOW_COLOR);
}

TEST_F(StyleGridTest, AStyleWithoutACellGlowsNowhere) {
    // Index 40 lies beyond the cells. It is not clamped to the last one, so no cell lights up.
    CustomizationDatabase::Create().PlayerData.HairIndex = 40;
    scene.screen->ShowGrid(Button(Setting::HAIR));
    for (bool glow : Glows()) EXPECT_FALSE(glow);
}

TEST_F(StyleGridTest, ChoosingAnotherCellChangesThePictureAndRepaints) {
    CustomizationButtonUI& hair = Button(Setting::HAIR);
    scene.screen->ShowGrid(hair);
    // Drops the calls recorded while the scene was built and the grid opened, so that the count
    // below covers the choice alone.
    textures->calls.clear();
    // Cell 3 differs from the current style, so the click takes the full path: it stores the
    // index, changes the button's picture, closes the grid, paints once and writes one trace line.
    grid->m_previewList[3]->m_button->onClick.Invoke();
    EXPECT_EQ(CustomizationDatabase::Create().PlayerData.HairIndex, 3);
    EXPECT_EQ(hair.m_image->GetSprite(), "GUI Previews/Customization/Hair_3");
    EXPECT_FALSE(grid->GetGameObject().ActiveSelf());
    EXPECT_EQ(textures->Count("SetHair 3"), 1u);
    // Fatal, because the next line reads element 0.
    ASSERT_EQ(Lines("creation_setting").size(), 1u);
    EXPECT_EQ(Lines("creation_setting")[0]["index"], 3);
}

TEST_F(StyleGridTest, ChoosingTheGlowingCellOnlyCloses) {
    // Makes cell 2 the current style before opening. Clicking it is then no change, and the grid
    // closes without a paint call or a trace line.
    CustomizationDatabase::Create().PlayerData.HairIndex = 2;
    scene.screen->ShowGrid(Button(Setting::HAIR));
    textures->calls.clear();
    grid->m_previewList[2]->m_button->onClick.Invoke();
    EXPECT_FALSE(grid->GetGameObject().ActiveSelf());
    EXPECT_TRUE(textures->calls.empty());
    EXPECT_TRUE(Lines("creation_setting").empty());
}

TEST_F(StyleGridTest, AButtonShowsItsStylesPictureAndKeepsItsOwnWhenTheStyleHasNone) {
    CustomizationButtonUI& paint = Button(Setting::FACE_PAINT);
    CustomizationDatabase::Create().PlayerData.FacePaintIndex = 0;
    // Initialize reads the stored index again, so it has to be called after each change of the
    // index.
    paint.Initialize();
    EXPECT_EQ(paint.m_image->GetSprite(), "GUI Previews/Customization/FacePaint_0");
    // Every paint and tattoo of the tables has its picture.
    CustomizationDatabase::Create().PlayerData.FacePaintIndex =
        CreationScene::K_FACE_PAINT_STYLES - 1;
    paint.Initialize();
    EXPECT_EQ(paint.m_image->GetSprite(),
              "GUI Previews/Customization/FacePaint_" +
                  std::to_string(CreationScene::K_FACE_PAINT_STYLES - 1));
    // One past the last picture. The button keeps what the previous Initialize showed, so this
    // step depends on the one before it.
    CustomizationDatabase::Create().PlayerData.FacePaintIndex = CreationScene::K_FACE_PAINT_STYLES;
    paint.Initialize();
    EXPECT_EQ(paint.m_image->GetSprite(),
              "GUI Previews/Customization/FacePaint_" +
                  std::to_string(CreationScene::K_FACE_PAINT_STYLES - 1))
        << "a style without a picture keeps the one shown";
    CustomizationDatabase::Create().PlayerData.FacePaintIndex = -3;  // read as 0
    // A marker that belongs to no style: if Initialize left the picture alone, "other" would still
    // be there. An index below zero is thus replaced by 0, whereas one that is too high changes
    // nothing.
    paint.m_image->SetSprite("other");
    paint.Initialize();
    EXPECT_EQ(paint.m_image->GetSprite(), "GUI Previews/Customization/FacePaint_0");
}

}  // namespace
}  // namespace Korvane::Testing
