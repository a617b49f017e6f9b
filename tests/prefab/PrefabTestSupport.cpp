/*
 * Registers the test component types by name and runs the engine on a temporary assets folder, so
 * tests can write templates as JSON and load them by key. Setup boots the engine, points the asset
 * root at the folder and then fills the registry. Teardown empties the registry before the engine
 * shuts down. The registry is reached through static calls and not through the fixture, so each
 * test takes out what its setup put in.
 */
#include "tests/prefab/PrefabTestSupport.h"

#include <fstream>

#include "platform/core/Assets.h"
#include "platform/prefab/ComponentTypes.h"

namespace PrefabTest {

using namespace Platform;

void RegisterProbe() {
    // Each entry ties a JSON key to a getter and a setter, and the template argument decides which
    // JSON form is accepted. The enum also lists its value names: "CAPSULE" is read, while "CUBE"
    // or a bare number is refused. A field added to Probe stays unknown to templates until it has
    // an entry here.
    ComponentTypes::Register<Probe>("Probe")
        .Field<bool>(
            "flag", [](const Probe& p) { return p.flag; }, [](Probe& p, bool v) { p.flag = v; })
        .Field<int>(
            "count", [](const Probe& p) { return p.count; }, [](Probe& p, int v) { p.count = v; })
        .Field<float>(
            "weight", [](const Probe& p) { return p.weight; },
            [](Probe& p, float v) { p.weight = v; })
        .Field<std::string>(
            "label", [](const Probe& p) { return p.label; },
            [](Probe& p, std::string v) { p.label = std::move(v); })
        .Field<glm::vec3>(
            "offset", [](const Probe& p) { return p.offset; },
            [](Probe& p, glm::vec3 v) { p.offset = v; })
        .Field<glm::vec4>(
            "colour", [](const Probe& p) { return p.colour; },
            [](Probe& p, glm::vec4 v) { p.colour = v; })
        .Field<glm::quat>(
            "turn", [](const Probe& p) { return p.turn; },
            [](Probe& p, glm::quat v) { p.turn = v; })
        .Enum<EShape>(
            "shape", [](const Probe& p) { return p.shape; },
            [](Probe& p, EShape v) { p.shape = v; },
            {{"BOX", EShape::BOX}, {"SPHERE", EShape::SPHERE}, {"CAPSULE", EShape::CAPSULE}})
        .Field<std::vector<float>>(
            "weights", [](const Probe& p) { return p.weights; },
            [](Probe& p, std::vector<float> v) { p.weights = std::move(v); })
        .Field<std::vector<std::string>>(
            "labels", [](const Probe& p) { return p.labels; },
            [](Probe& p, std::vector<std::string> v) { p.labels = std::move(v); })
        .Field<Ref<GameObject>>(
            "target", [](const Probe& p) { return p.target; },
            [](Probe& p, Ref<GameObject> v) { p.target = v; })
        .Field<Transform*>(
            "bone", [](const Probe& p) { return p.bone; },
            [](Probe& p, Transform* v) { p.bone = v; })
        .Field<std::vector<Ref<GameObject>>>(
            "targets", [](const Probe& p) { return p.targets; },
            [](Probe& p, std::vector<Ref<GameObject>> v) { p.targets = std::move(v); })
        .Field<Ref<Probe>>(
            "partner", [](const Probe& p) { return p.partner; },
            [](Probe& p, Ref<Probe> v) { p.partner = v; })
        .Field<PrefabAssetPtr>(
            "effect", [](const Probe& p) { return p.effect; },
            [](Probe& p, PrefabAssetPtr v) { p.effect = std::move(v); });
    // Marker has no fields, so its presence on an object shows only that the type name was
    // recognised.
    ComponentTypes::Register<Marker>("Marker");
}

void UnregisterProbe() {
    // The names must match those given in RegisterProbe.
    ComponentTypes::Unregister("Probe");
    ComponentTypes::Unregister("Marker");
}

void PrefabFixture::SetUp() {
    EngineTest::SetUp();
    Assets::SetRoot(m_assets.Path());
    RegisterProbe();
}

void PrefabFixture::TearDown() {
    UnregisterProbe();
    EngineTest::TearDown();
}

void PrefabFixture::WriteAsset(const std::string& key, const std::string& text) {
    // The extension is appended to the text of the key, so "Prefabs/Box" becomes Prefabs/Box.json
    // under the temporary folder.
    const auto path = m_assets.Path() / (key + ".json");
    // Keys may hold several folders, as in "Prefabs/Effects/Spark", and opening a file stream does
    // not create them.
    std::filesystem::create_directories(path.parent_path());
    // The stream is a temporary that closes at the end of the statement, so the text is written
    // out before a following load reads it.
    std::ofstream(path) << text;
}

}  // namespace PrefabTest
