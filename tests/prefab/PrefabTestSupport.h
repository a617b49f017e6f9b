#pragma once
// Component types the template tests register, and a fixture that boots the
// engine on a temporary assets folder.

#include <filesystem>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/GameObject.h"
#include "platform/prefab/PrefabAsset.h"
#include "tests/support/EngineTest.h"
#include "tests/support/TempFolder.h"

namespace PrefabTest {

enum class EShape { BOX = 0, SPHERE = 1, CAPSULE = 2 };

// One field of every kind the registry reads.
class Probe : public Platform::Component {
public:
    bool flag = false;
    int count = -1;
    float weight = -1.0f;
    std::string label = "unset";
    glm::vec3 offset{-1.0f};
    glm::vec4 colour{-1.0f};
    glm::quat turn{1.0f, 0.0f, 0.0f, 0.0f};
    EShape shape = EShape::BOX;
    std::vector<float> weights;
    std::vector<std::string> labels;
    Platform::Ref<Platform::GameObject> target;
    Platform::Transform* bone = nullptr;
    std::vector<Platform::Ref<Platform::GameObject>> targets;
    Platform::Ref<Probe> partner;
    Platform::PrefabAssetPtr effect;

    // What Awake saw, to show fields and references are in place by then.
    bool awakeSawTarget = false;
    std::string awakeLabel;
    int awakeCalls = 0;

protected:
    void Awake() override {
        ++awakeCalls;
        awakeSawTarget = static_cast<bool>(target);
        awakeLabel = label;
    }
};

class Marker : public Platform::Component {};

void RegisterProbe();
void UnregisterProbe();

class PrefabFixture : public Platform::Testing::EngineTest {
protected:
    void SetUp() override;
    void TearDown() override;
    // Writes <assets>/<key>.json.
    void WriteAsset(const std::string& key, const std::string& text);
    const std::filesystem::path& AssetsRoot() const { return m_assets.Path(); }

private:
    Platform::Testing::TempFolder m_assets;
};

}  // namespace PrefabTest
