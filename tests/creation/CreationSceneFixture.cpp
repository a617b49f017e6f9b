/*
 * Resets the shared databases and item catalogues, hooks the trace, builds the scene on request
 * and hands back what was traced. SetUp has to come before BuildScene, which relies on the factory
 * and data put in place there. TearDown clears the same global state for the next test.
 */
#include "tests/creation/CreationSceneFixture.h"

#include "foundation/data/CharacterManager.h"
#include "foundation/data/CustomizationDatabase.h"
#include "platform/core/Trace.h"
#include "tests/support/FighterTemplate.h"

namespace Korvane::Testing {

void CreationSceneTest::SetUp() {
    EngineTest::SetUp();
    SetShippedAssets();
    LoadItemCatalogues();
    CharacterManager::ResetForTesting();
    FillSharedItems(CharacterManager::Player);
    FillSharedItems(CharacterManager::Enemy);
    CharacterManager::Player.CharacterClass = EClass::NONE;
    CustomizationDatabase::ResetForTesting();
    CustomizationDatabase::Create();
    // The factory holds its own copy of the pointer, so it shares ownership of the recorder
    // instead of reaching it through the fixture.
    const std::shared_ptr<RecordingTextures> recorder = textures;
    CreationScene::SetTexturesFactory([recorder](FightCharacter*) { return recorder; });
    m_hook = Platform::Trace::AddHook([this](std::string_view kind, std::string_view line) {
        m_lines.emplace_back(std::string(kind), std::string(line));
    });
}

void CreationSceneTest::TearDown() {
    // The hook captures this, so it must be gone before the fixture is.
    Platform::Trace::RemoveHook(m_hook);
    CreationScene::SetTexturesFactory({});
    EngineTest::TearDown();
    ResetItemCatalogues();
    CustomizationDatabase::ResetForTesting();
    CharacterManager::ResetForTesting();
}

CreationScene::Objects CreationSceneTest::BuildScene() {
    scene = CreationScene::Build();
    Step();
    return scene;
}

std::vector<nlohmann::json> CreationSceneTest::Lines(const std::string& kind) const {
    std::vector<nlohmann::json> out;
    // A malformed line of the wanted kind comes out as a discarded JSON value, not as an
    // exception.
    for (const auto& [k, line] : m_lines)
        if (k == kind)
            out.push_back(nlohmann::json::parse(line, nullptr, false));
    return out;
}

}  // namespace Korvane::Testing
