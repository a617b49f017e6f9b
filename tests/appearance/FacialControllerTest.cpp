// The face's blend shapes: mapping by name and the per-frame copy.

#include <gtest/gtest.h>

#include "appearance/FacialController.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/core/GameObject.h"
#include "platform/render/Mesh.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "tests/support/EngineTest.h"

namespace Korvane::Testing {
namespace {

class FacialControllerTest : public Platform::Testing::EngineTest {
protected:
    // A shape's position in the list is its blend shape index, so the order of the names decides
    // which numbers the tests check.
    Platform::SkinnedMeshRenderer* Face(const std::string& name, std::vector<std::string> shapes) {
        auto object = Platform::GameObject::Create(name);
        auto mesh = std::make_shared<Platform::Mesh>(name);
        mesh->SetBlendShapeNames(std::move(shapes));
        auto r = object->AddComponent<Platform::SkinnedMeshRenderer>();
        r->SetSharedMesh(mesh);
        return r.Get();
    }
    // The animator, when asked for, gets the smallest controller that will do: one layer with one
    // state.
    FacialController* Controller(bool withAnimator) {
        auto object = Platform::GameObject::Create("Fighter");
        if (withAnimator)
            object->AddComponent<Platform::Anim::Animator>(
                Platform::Anim::AnimatorController::Parse(
                    R"({"layers":[{"name":"Base","states":[{"name":"Idle","length":1}]}]})",
                    "face"));
        return object->AddComponent<FacialController>().Get();
    }
    // The tests depend on these positions: brow is 3, african 8, asian 9 and chin 10.
    static std::vector<std::string> MasterShapes() {
        return {"s0", "s1", "s2", "brow", "s4", "s5", "s6", "s7", "african", "asian", "chin"};
    }
};

TEST_F(FacialControllerTest, ShapesAreMappedByNameTheLaterNamesakeWinning) {
    FacialController* face = Controller(true);
    auto* master = Face("head", MasterShapes());
    auto* beard = Face("beard", {"asian", "x", "brow", "brow"});
    // Added while there is no master, the mesh gets an empty map. SetMasterMesh then has to fill
    // the maps of meshes that are already registered.
    face->AddMeshToControl(beard);
    EXPECT_TRUE(face->m_meshesAndBlendMaps[0].blendMapToMaster.empty());
    face->SetMasterMesh(master);
    // The map runs from master index to mesh index. The beard has brow at 2 and 3 and the later
    // one wins, giving 3 to 3; asian gives 9 to 0; x has no namesake on the master and is left
    // out.
    EXPECT_EQ((std::map<int, int>{{3, 3}, {9, 0}}), face->m_meshesAndBlendMaps[0].blendMapToMaster);
}

TEST_F(FacialControllerTest, RaceAndChinReachTheMasterAndItsNamesakesNextFrame) {
    FacialController* face = Controller(true);
    auto* master = Face("head", MasterShapes());
    auto* beard = Face("beard", {"chin", "african", "asian", "brow"});
    // Here the master is set first, the reverse of the test above, so AddMeshToControl has to
    // build the map itself.
    face->SetMasterMesh(master);
    face->AddMeshToControl(beard);
    // The two brows start apart, 40 on the master and 7 on the beard, so the copy is seen to
    // overwrite the follower's own value.
    master->SetBlendShapeWeight(3, 40);
    beard->SetBlendShapeWeight(3, 7);
    // The call only stores the three values. The master still reads 0 right after it, and the next
    // frame writes them.
    face->SetFacialShape(100, 0, 50);
    EXPECT_EQ(0, master->GetBlendShapeWeight(8));
    Step();
    EXPECT_EQ(100, master->GetBlendShapeWeight(8));
    EXPECT_EQ(0, master->GetBlendShapeWeight(9));
    EXPECT_EQ(50, master->GetBlendShapeWeight(10));
    EXPECT_EQ(50, beard->GetBlendShapeWeight(0));
    EXPECT_EQ(100, beard->GetBlendShapeWeight(1));
    EXPECT_EQ(0, beard->GetBlendShapeWeight(2));
    EXPECT_EQ(40, beard->GetBlendShapeWeight(3));
}

TEST_F(FacialControllerTest, WithoutAnAnimatorNothingIsApplied) {
    FacialController* face = Controller(false);
    auto* master = Face("head", MasterShapes());
    auto* beard = Face("beard", {"african"});
    face->SetMasterMesh(master);
    face->AddMeshToControl(beard);
    face->SetFacialShape(100, 100, 100);
    Step();
    EXPECT_EQ(0, master->GetBlendShapeWeight(8));
    EXPECT_EQ(0, beard->GetBlendShapeWeight(0));
    // Clearing drops the followers and their maps but leaves the master in place.
    face->ClearMeshesToControl();
    EXPECT_TRUE(face->m_meshesAndBlendMaps.empty());
    EXPECT_EQ(master, face->m_masterMesh.Get());
}

}  // namespace
}  // namespace Korvane::Testing
