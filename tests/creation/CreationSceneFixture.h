#pragma once
// The creation scene as the executable builds it, on the manual clock, with
// recorded texture work and the local server's item catalogues; the trace
// lines of chosen kinds are kept.

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "creation/CreationScene.h"
#include "tests/creation/RecordingTextures.h"
#include "tests/support/EngineTest.h"

namespace Korvane::Testing {

class CreationSceneTest : public Platform::Testing::EngineTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Builds the scene and runs its first frame.
    CreationScene::Objects BuildScene();
    // Trace lines of one kind, parsed.
    std::vector<nlohmann::json> Lines(const std::string& kind) const;

    std::shared_ptr<RecordingTextures> textures = std::make_shared<RecordingTextures>();
    CreationScene::Objects scene;

private:
    std::vector<std::pair<std::string, std::string>> m_lines;
    int m_hook = -1;
};

}  // namespace Korvane::Testing
