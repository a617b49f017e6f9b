// Templates by key: the asynchronous load on the frame, sharing and release,
// templates naming templates (and cycles among them), keys that are paths.

#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/core/Task.h"
#include "platform/prefab/PrefabLoader.h"
#include "tests/prefab/PrefabTestSupport.h"

namespace PrefabTest {
namespace {

using namespace Platform;

class PrefabLoadTest : public PrefabFixture {};

TEST_F(PrefabLoadTest, AnAsyncLoadCompletesOnAFollowingFrame) {
    WriteAsset("Prefabs/Box", R"({"name": "Box", "components": [{"type": "Marker"}]})");
    // The call returns a task that is still pending, even though the file is already there. One
    // Step is all the test allows for the load to finish, so a load needing more frames would fail
    // here.
    auto task = PrefabLoader::LoadAsync("Prefabs/Box");
    EXPECT_FALSE(task.IsDone());
    Step();
    ASSERT_TRUE(task.IsDone());
    PrefabAssetPtr box = task.Result();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->Key(), "Prefabs/Box");
    auto instance = box->Instantiate();
    ASSERT_TRUE(instance);
    EXPECT_TRUE(instance->GetComponent<Marker>());
}

TEST_F(PrefabLoadTest, AHeldTemplateIsSharedAndGoesWhenReleased) {
    WriteAsset("Prefabs/Box", R"({"name": "Box"})");
    PrefabAssetPtr a = PrefabLoader::Load("Prefabs/Box");
    PrefabAssetPtr b = PrefabLoader::Load("Prefabs/Box");
    ASSERT_TRUE(a);
    EXPECT_EQ(a, b);
    // Two loads of one key count as one template, because the count is of templates and not of
    // holders.
    EXPECT_EQ(PrefabLoader::LoadedCount(), 1u);

    auto task = PrefabLoader::LoadAsync("Prefabs/Box");
    // Already held: no read is needed, the task is done at once.
    ASSERT_TRUE(task.IsDone());
    EXPECT_EQ(task.Result(), a);

    // The instance is made while the template is still held, so it can be looked at again once the
    // count has reached zero.
    auto instance = a->Instantiate();
    // Release empties the pointer it is given, as the check on a shows. It gives up that one hold
    // only, so b and the finished task still keep the template.
    PrefabLoader::Release(a);
    PrefabLoader::Release(b);
    EXPECT_FALSE(a);
    EXPECT_EQ(PrefabLoader::LoadedCount(), 1u);  // the finished task still holds it
    task = {};
    EXPECT_EQ(PrefabLoader::LoadedCount(), 0u);
    // Instances outlive their template.
    EXPECT_TRUE(instance);
}

TEST_F(PrefabLoadTest, MissingKeysAndKeysThatArePathsGiveNothing) {
    WriteAsset("Prefabs/Box", R"({"name": "Box"})");
    // The first key is well formed but has no file. "Prefabs/../Prefabs/Box" would lead to the Box
    // file just written if it were followed as a path, so getting nothing shows that the key
    // itself is refused.
    for (const char* key : {"Prefabs/Nope", "../Prefabs/Box", "/etc/passwd",
                            "Prefabs/../Prefabs/Box", "Prefabs\\Box", ""}) {
        LogCapture log;
        EXPECT_FALSE(PrefabLoader::Load(key)) << key;
        EXPECT_TRUE(log.Contains("no template")) << key;
        auto task = PrefabLoader::LoadAsync(key);
        // A failed load completes as well: the task is done after one frame and its result is
        // empty, so a caller waiting on IsDone does not hang.
        Step();
        ASSERT_TRUE(task.IsDone()) << key;
        EXPECT_FALSE(task.Result()) << key;
    }
}

TEST_F(PrefabLoadTest, NamedTemplatesLoadWithTheOneThatNamesThem) {
    WriteAsset("Prefabs/Sword", R"({"name": "Sword", "components": [{"type": "Probe", "fields": {
        "effect": {"template": "Prefabs/Effects/Spark"}}}]})");
    WriteAsset("Prefabs/Effects/Spark", R"({"name": "Spark", "components": [{"type": "Marker"}]})");

    // Both ways of loading must give the same result. The zero count at the end of the first pass
    // matters to the second, which would otherwise be handed the held template without reading
    // anything.
    for (bool async : {false, true}) {
        PrefabAssetPtr sword;
        if (async) {
            auto task = PrefabLoader::LoadAsync("Prefabs/Sword");
            // The named template may take frames of its own, so up to four are allowed. The check
            // after the loop catches a task that used them all up.
            for (int i = 0; i < 4 && !task.IsDone(); ++i) Step();
            ASSERT_TRUE(task.IsDone());
            sword = task.Result();
        } else {
            sword = PrefabLoader::Load("Prefabs/Sword");
        }
        ASSERT_TRUE(sword) << async;
        ASSERT_EQ(sword->Dependencies().size(), 1u);
        auto instance = sword->Instantiate();
        auto probe = instance->GetComponent<Probe>();
        ASSERT_TRUE(probe && probe->effect) << async;
        EXPECT_EQ(probe->effect->Key(), "Prefabs/Effects/Spark");
        auto spark = probe->effect->Instantiate();
        EXPECT_TRUE(spark->GetComponent<Marker>());
        // Two holders must go before the count can reach zero: the sword template with its
        // dependency, and the probe's own field, which holds Spark directly.
        sword.reset();
        probe->effect.reset();
        EXPECT_EQ(PrefabLoader::LoadedCount(), 0u) << async;
    }
}

TEST_F(PrefabLoadTest, AMissingNamedTemplateLeavesTheFieldEmpty) {
    WriteAsset("Prefabs/Sword", R"({"components": [{"type": "Probe", "fields": {
        "label": "still", "effect": {"template": "Prefabs/Effects/Gone"}}}]})");
    LogCapture log;
    // A missing dependency costs only the field that names it. The template still loads, and the
    // label beside that field still applies.
    auto sword = PrefabLoader::Load("Prefabs/Sword");
    ASSERT_TRUE(sword);
    EXPECT_TRUE(log.Contains("\"Prefabs/Effects/Gone\", which did not load"));
    auto probe = sword->Instantiate()->GetComponent<Probe>();
    EXPECT_EQ(probe->label, "still");
    EXPECT_FALSE(probe->effect);
}

TEST_F(PrefabLoadTest, TemplatesNamingEachOtherInACycleAreRefused) {
    WriteAsset(
        "Prefabs/A",
        R"({"components": [{"type": "Probe", "fields": {"effect": {"template": "Prefabs/B"}}}]})");
    WriteAsset(
        "Prefabs/B",
        R"({"components": [{"type": "Probe", "fields": {"effect": {"template": "Prefabs/A"}}}]})");
    WriteAsset(
        "Prefabs/Self",
        R"({"components": [{"type": "Probe", "fields": {"effect": {"template": "Prefabs/Self"}}}]})");
    // A and B close the cycle in two steps and Self in one. Starting from A and from B shows that
    // the entry point makes no difference.
    for (const char* key : {"Prefabs/A", "Prefabs/B", "Prefabs/Self"}) {
        for (bool async : {false, true}) {
            // A new capture for each pass keeps a message from an earlier key from satisfying the
            // check.
            LogCapture log;
            PrefabAssetPtr asset;
            if (async) {
                auto task = PrefabLoader::LoadAsync(key);
                for (int i = 0; i < 4 && !task.IsDone(); ++i) Step();
                ASSERT_TRUE(task.IsDone());
                asset = task.Result();
            } else {
                asset = PrefabLoader::Load(key);
            }
            EXPECT_FALSE(asset) << key << async;
            EXPECT_TRUE(log.Contains("template cycle")) << key << async;
        }
    }
    // Templates read on the way round a cycle must not stay held after the refusal.
    EXPECT_EQ(PrefabLoader::LoadedCount(), 0u);
}

}  // namespace
}  // namespace PrefabTest
