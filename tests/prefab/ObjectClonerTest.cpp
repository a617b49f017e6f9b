// Copies of live objects: hierarchy, registered components with their
// current fields, references inside the copy and outside it.

#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/prefab/ObjectCloner.h"
#include "platform/prefab/PrefabLoader.h"
#include "platform/prefab/UnregisteredComponent.h"
#include "tests/prefab/PrefabTestSupport.h"

namespace PrefabTest {
namespace {

using namespace Platform;

class ObjectClonerTest : public PrefabFixture {};

// Stands for a component type the cloner does not know by name, so it cannot be rebuilt on a copy.
class Unlisted : public Component {};

TEST_F(ObjectClonerTest, CopiesTheHierarchyAndRegisteredComponentsWithTheirFields) {
    auto outside = GameObject::Create("Outside");
    auto sword = GameObject::Create("Sword");
    sword->SetTag("Weapon");
    sword->SetLayer(9);
    sword->GetTransform().SetPosition({1, 2, 3});
    auto blade = GameObject::Create("Blade", sword);
    blade->GetTransform().SetLocalPosition({0, 1, 0});
    blade->GetTransform().SetLocalEulerAngles({0, 45, 0});
    auto tip = GameObject::Create("Tip", blade);
    // Inactive on purpose: the copy has to keep the flag, and both the path lookup and the
    // reference to Tip still have to work.
    tip->SetActive(false);
    // Two children of one name: references must still tell them apart.
    auto twin1 = GameObject::Create("Twin", sword);
    auto twin2 = GameObject::Create("Twin", sword);

    auto probe = sword->AddComponent<Probe>();
    probe->count = 4;
    probe->label = "sharp";
    probe->shape = EShape::SPHERE;
    probe->weights = {1, 2};
    probe->target = tip;
    probe->bone = &blade->GetTransform();
    // The three situations for a reference in a list: inside the copied hierarchy, outside it, and
    // empty. The empty entry has to keep its place so the others do not shift.
    probe->targets = {twin2, outside, {}};
    auto bladeProbe = blade->AddComponent<Probe>();
    bladeProbe->label = "blade";
    // A reference to a component, not an object; it has to lead to the Probe on the copy's own
    // Blade.
    probe->partner = bladeProbe;
    bladeProbe->SetEnabled(false);
    sword->AddComponent<Unlisted>();

    LogCapture log;
    auto copy = ObjectCloner::Clone(*sword);
    ASSERT_TRUE(copy);
    // The clone still succeeds without the Unlisted component, but the log says that it was
    // dropped.
    EXPECT_TRUE(log.Contains("leaves out"));
    EXPECT_EQ(copy->GetName(), "Sword(Clone)");
    EXPECT_EQ(copy->GetTag(), "Weapon");
    EXPECT_EQ(copy->GetLayer(), 9);
    EXPECT_FALSE(copy->GetComponent<Unlisted>());
    EXPECT_LT(glm::length(copy->GetTransform().GetPosition() - glm::vec3(1, 2, 3)), 1e-4f);
    Transform* copyBlade = copy->GetTransform().Find("Blade");
    Transform* copyTip = copy->GetTransform().Find("Blade/Tip");
    // Both are dereferenced below, so a missing child has to end the test here.
    ASSERT_TRUE(copyBlade && copyTip);
    EXPECT_LT(glm::length(copyBlade->GetLocalEulerAngles() - glm::vec3(0, 45, 0)), 1e-3f);
    EXPECT_FALSE(copyTip->GetGameObject().ActiveSelf());

    auto copyProbe = copy->GetComponent<Probe>();
    ASSERT_TRUE(copyProbe);
    EXPECT_NE(copyProbe.Get(), probe.Get());
    EXPECT_EQ(copyProbe->count, 4);
    EXPECT_EQ(copyProbe->label, "sharp");
    EXPECT_EQ(copyProbe->shape, EShape::SPHERE);
    EXPECT_EQ(copyProbe->weights, (std::vector<float>{1, 2}));
    // Inside the copy: the copy's objects; outside: the same object.
    EXPECT_EQ(copyProbe->target.Get(), &copyTip->GetGameObject());
    EXPECT_EQ(copyProbe->bone, copyBlade);
    ASSERT_EQ(copyProbe->targets.size(), 3u);
    // Children keep their order: Blade is 0 and the twins are 1 and 2, so index 2 is the copy of
    // twin2. A lookup by name would have stopped at the first twin.
    EXPECT_EQ(copyProbe->targets[0].Get(), &copy->GetTransform().GetChild(2)->GetGameObject());
    EXPECT_EQ(copyProbe->targets[1].Get(), outside.Get());
    EXPECT_FALSE(copyProbe->targets[2]);
    ASSERT_TRUE(copyProbe->partner);
    EXPECT_EQ(copyProbe->partner->label, "blade");
    EXPECT_EQ(&copyProbe->partner->GetGameObject(), &copyBlade->GetGameObject());
    // The enabled flag is carried over for each component, apart from its fields.
    EXPECT_FALSE(copyProbe->partner->IsEnabled());
    // The original is untouched.
    EXPECT_EQ(probe->target.Get(), tip.Get());
    (void)twin1;
}

TEST_F(ObjectClonerTest, UnderAParentTheCopyTakesTheOriginalsLocalOrWorldValues) {
    auto holder = GameObject::Create("Holder");
    holder->GetTransform().SetPosition({0, 10, 0});
    auto box = GameObject::Create("Box");
    box->GetTransform().SetPosition({1, 0, 0});
    // The holder is at (0,10,0). By default the box's local (1,0,0) is kept, which puts the copy
    // at (1,10,0) in the world; with true the world position (1,0,0) is kept and the local one
    // becomes (1,-10,0).
    auto local = ObjectCloner::Clone(*box, &holder->GetTransform());
    auto world = ObjectCloner::Clone(*box, &holder->GetTransform(), true);
    ASSERT_TRUE(local && world);
    EXPECT_LT(glm::length(local->GetTransform().GetPosition() - glm::vec3(1, 10, 0)), 1e-4f);
    EXPECT_LT(glm::length(world->GetTransform().GetPosition() - glm::vec3(1, 0, 0)), 1e-4f);
    EXPECT_EQ(world->GetTransform().GetParent(), &holder->GetTransform());
}

TEST_F(ObjectClonerTest, KeptAsideComponentsTravelWithTheCopy) {
    // "NotYet" has no registered type, so instantiating keeps its name and raw fields in an
    // UnregisteredComponent. Cloning has to pass both on, and the Probe beside it with its null
    // template still has to arrive.
    auto asset = PrefabLoader::Parse("Prefabs/Odd", R"({"components": [
        {"type": "NotYet", "fields": {"x": 1}}, {"type": "Probe", "fields": {"effect": {"template": null}}}]})");
    ASSERT_TRUE(asset);
    auto original = asset->Instantiate();
    auto copy = ObjectCloner::Clone(*original);
    ASSERT_TRUE(copy);
    auto kept = copy->GetComponent<UnregisteredComponent>();
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->GetTypeName(), "NotYet");
    EXPECT_EQ(kept->GetFields()["x"], 1);
    EXPECT_TRUE(copy->GetComponent<Probe>());
}

TEST_F(ObjectClonerTest, ACopyHoldsTheTemplatesItsFieldsName) {
    // The template has to be on disk before Load can find it by path.
    WriteAsset("Prefabs/Spark", R"({"name": "Spark"})");
    auto spark = PrefabLoader::Load("Prefabs/Spark");
    auto gun = GameObject::Create("Gun");
    gun->AddComponent<Probe>()->effect = spark;
    auto copy = ObjectCloner::Clone(*gun);
    ASSERT_TRUE(copy);
    // The field refers to an asset and not to an object in the scene, so the copy holds the very
    // same loaded template.
    EXPECT_EQ(copy->GetComponent<Probe>()->effect, spark);
}

}  // namespace
}  // namespace PrefabTest
