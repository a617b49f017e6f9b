// The tower picture: pieces, their templates, sorting orders and glow, and
// the movement to a floor.

#include <gtest/gtest.h>

#include "foundation/ui/TargetLocalPositionMovement.h"
#include "platform/core/Transform.h"
#include "progression/tower/TowerEventScene.h"
#include "progression/tower/TowerEventSceneFloor.h"
#include "tests/tower/TowerFixture.h"

namespace TowerTest {
namespace {

using Korvane::TowerEventSceneFloor;

class TowerViewTest : public TowerFixture {
protected:
    // Dereferences the screen that the base fixture provides, so it may be used only in a test
    // body, once that set-up has run.
    Korvane::TowerEventScene& Scene() { return *screen->towerEventScene; }
    // Pieces are keyed by the floor number as decimal text, and at() throws for a floor that has
    // no piece, so a wrong count fails the test.
    TowerEventSceneFloor& Piece(int floor) {
        return *Scene().currentItems.at(std::to_string(floor));
    }
};

TEST_F(TowerViewTest, TenFloorsBeatenFourStackFromTheTemplatesInTurn) {
    Scene().FillTowerFloors(10, 4);
    // Ten floors give nine middle pieces, because the tenth is the separate top piece.
    ASSERT_EQ(Scene().currentItems.size(), 9u);
    // The template is the floor modulo 8: floor 7 takes 7, floor 8 wraps to 0 and floor 9 starts
    // again at 1.
    const int templates[] = {1, 2, 3, 4, 5, 6, 7, 0, 1};
    for (int floor = 1; floor <= 9; ++floor) {
        auto& piece = Piece(floor);
        EXPECT_EQ(piece.Index(), templates[floor - 1]) << floor;
        // Orders fall as the tower rises, from 9 on floor 1 to 1 on floor 9, between the base at
        // 10 and the top at 0. A lower piece therefore draws over the one above it.
        EXPECT_EQ(piece.sortingOrder, 10 - floor) << floor;
        EXPECT_EQ(piece.particles->ActiveSelf(), floor <= 4) << floor;
        // Pieces overlap by half a sprite: floor 4 sits two full sprite heights up.
        EXPECT_FLOAT_EQ(piece.GetTransform().GetLocalPosition().y,
                        piece.spriteHeight * 0.5f * floor);
        EXPECT_EQ(piece.GetTransform().GetParent(), &Scene().towerToMove->GetTransform());
    }
    EXPECT_EQ(Scene().towerFloorBase->sortingOrder, 10);
    EXPECT_EQ(Scene().towerFloorTop->sortingOrder, 0);
    EXPECT_EQ(Scene().towerFloorTop->floor, 10);
}

TEST_F(TowerViewTest, TheSameCountAgainLeavesThePiecesAndTheirGlow) {
    Scene().FillTowerFloors(10, 4);
    TowerEventSceneFloor* third = &Piece(3);
    // The floor count is the same, so the new beaten count of 1 is not applied: floor 3 still
    // glows from the first call, which had 4.
    Scene().FillTowerFloors(10, 1);
    EXPECT_EQ(&Piece(3), third);
    EXPECT_TRUE(Piece(3).particles->ActiveSelf());
    // Another count rebuilds from the pools.
    Scene().FillTowerFloors(4, 1);
    EXPECT_EQ(Scene().currentItems.size(), 3u);
    EXPECT_FALSE(Piece(3).particles->ActiveSelf());
}

TEST_F(TowerViewTest, MovingToAFloorTargetsItsStepAndTheLayersShare) {
    Scene().FillTowerFloors(10, 0);
    Scene().MoveTowerToFloor(5);
    // Floor 1 is at -2.1 and each further floor lowers the tower by 2.56, so floor 5 is at -2.1 -
    // 4 * 2.56 = -12.34.
    EXPECT_NEAR(Scene().towerMovement->targetLocalPosition.y, -12.34f, 1e-4);
    auto& mountains = *Scene().mountainsMovement;
    // A background layer goes by the share of the tower climbed: 5 of 10 floors is halfway between
    // minY and maxY.
    EXPECT_NEAR(mountains.targetLocalPosition.y,
                mountains.minY + (mountains.maxY - mountains.minY) * 0.5f, 1e-5);
    Scene().MoveTowerToFloor(1);
    EXPECT_NEAR(Scene().towerMovement->targetLocalPosition.y, -2.1f, 1e-5);
}

TEST_F(TowerViewTest, WithoutFloorsTheLayersKeepTheirTargets) {
    Scene().FillTowerFloors(0, 0);
    auto& fog = *Scene().fogMovement;
    // With a count of zero there is no share to work out, so this marker value has to survive the
    // move.
    fog.targetLocalPosition.y = 1.5f;
    Scene().MoveTowerToFloor(3);
    EXPECT_FLOAT_EQ(fog.targetLocalPosition.y, 1.5f);
}

}  // namespace
}  // namespace TowerTest
