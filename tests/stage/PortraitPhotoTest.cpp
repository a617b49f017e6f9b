// The opponent-portrait tool: while it lives the fight does not start; its
// button stages the opponent, renders the portrait camera once and writes
// the picture into the data folder under the last node played.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "combat/CombatController.h"
#include "combat/FightCharacter.h"
#include "combat/IFightCharacterInputAI.h"
#include "combat/PortraitMode.h"
#include "fight/GyroCamera.h"
#include "foundation/settings/GameState.h"
#include "platform/core/Files.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/Texture2D.h"
#include "tests/support/EngineTest.h"
#include "tests/support/TempFolder.h"

namespace {

using namespace Korvane;

// Builds a small scene around EnemyPortraitPhotoTaker, calls its button handler directly and
// decodes the written file to check its pixels. StandingAI fills in the AI interface with empty
// methods, so that both fighters have a component whose enabled flag can be watched. SetUp leaves
// the camera, background and light switched off, so finding them on afterwards shows that the tool
// did it. The second test takes the same scene and spoils one input at a time.
class StandingAI : public IFightCharacterInputAI {
public:
    void ForceCounterAttack() override {}
    void SetAICombatValues(const CombatData&) override {}
};

class PortraitPhotoTest : public Platform::Testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Set before the tool exists, so that the picture lands in this test's own temporary
        // folder.
        Platform::DataFolder::Set(data.Path());
        auto fightObject = Platform::GameObject::Create("CombatController");
        fight = fightObject->AddComponent<CombatController>().Get();
        // The controller is there to be found and to hold the enemy; disabled, it does not run a
        // fight of its own during the test.
        fight->SetEnabled(false);
        auto enemyObject = Platform::GameObject::Create("Enemy");
        enemy = enemyObject->AddComponent<FightCharacter>().Get();
        enemy->m_characterIndex = 1;
        // The tool is handed the two AIs below but no FightCharacter, so this link is what leads
        // from the controller to the opponent.
        fight->m_enemy = Platform::Ref<FightCharacter>(enemy);
        enemyAI = enemyObject->AddComponent<StandingAI>().Get();
        playerAI = Platform::GameObject::Create("Player")->AddComponent<StandingAI>().Get();

        auto cameraObject = Platform::GameObject::Create("PortraitCamera");
        camera = cameraObject->AddComponent<Platform::Camera>().Get();
        camera->SetClearFlags(Platform::CameraClearFlags::SolidColor);
        // Nothing else is drawn in front of the camera, so a correct picture is this red
        // everywhere. Red also shows up swapped colour channels, which white or grey would hide.
        camera->SetBackgroundColor({1.0f, 0.0f, 0.0f, 1.0f});
        camera->SetEnabled(false);
        background = Platform::GameObject::Create("Background");
        background->SetActive(false);
        light = Platform::GameObject::Create("PortraitLight");
        light->SetActive(false);

        auto toolObject = Platform::GameObject::Create("PortraitTool");
        tool = toolObject->AddComponent<EnemyPortraitPhotoTaker>().Get();
        tool->m_portraitCamera = Platform::Ref<Platform::Camera>(camera);
        tool->m_backgroundGO = background;
        tool->m_lightsGO = {light};
        tool->m_playerAI = Platform::Ref<IFightCharacterInputAI>(playerAI);
        tool->m_enemyAI = Platform::Ref<IFightCharacterInputAI>(enemyAI);
        // Width and height differ so that a swap of the two fails the size checks.
        tool->m_imageWidth = 64;
        tool->m_imageHeight = 48;
    }
    void TearDown() override {
        // The flag is static and outlives the engine; left on, it would put later tests into
        // portrait mode.
        PortraitMode::IsPortraitModeEnabled = false;
        EngineTest::TearDown();
    }

    Platform::Testing::TempFolder data;
    // The raw pointers are borrowed from components of the engine's objects, so they hold good
    // until EngineTest::TearDown.
    CombatController* fight = nullptr;
    FightCharacter* enemy = nullptr;
    StandingAI* enemyAI = nullptr;
    StandingAI* playerAI = nullptr;
    Platform::Camera* camera = nullptr;
    Platform::Ref<Platform::GameObject> background;
    Platform::Ref<Platform::GameObject> light;
    EnemyPortraitPhotoTaker* tool = nullptr;
};

TEST_F(PortraitPhotoTest, TheButtonStagesTheOpponentAndWritesWhatTheCameraSees) {
    // The mode is on as soon as the tool is there, before the button is pressed.
    EXPECT_TRUE(EnemyPortraitPhotoTaker::IsPortraitModeEnabled());
    // The node number goes into the file name: 17 gives enemy_portrait_17.png.
    GameState::SetLastNodePlayed(17);
    const std::optional<std::filesystem::path> written = tool->OnTakeScreenshotClicked();
    ASSERT_TRUE(written);
    EXPECT_EQ(data.Path() / "Resources" / "Portraits" / "enemy_portrait_17.png", *written);

    EXPECT_TRUE(background->ActiveSelf());
    EXPECT_TRUE(light->ActiveSelf());
    EXPECT_TRUE(camera->IsEnabled());
    // Both AIs were enabled until now; staging switches them off so that neither fighter acts
    // during the shot.
    EXPECT_FALSE(enemyAI->IsEnabled());
    EXPECT_FALSE(playerAI->IsEnabled());
    // The opponent stood at its default rotation, so the half turn about y comes from the staging.
    const glm::vec3 angles = enemy->GetTransform().GetEulerAngles();
    EXPECT_NEAR(180.0f, angles.y, 1e-3f);

    const std::optional<std::string> bytes = Platform::Files::ReadAll(*written);
    ASSERT_TRUE(bytes);
    // The 1 by 1 size is a placeholder; LoadImage takes the size from the file, which is what the
    // next checks read.
    Platform::Texture2D picture(1, 1);
    ASSERT_TRUE(picture.LoadImage(
        std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size())));
    EXPECT_EQ(64, picture.GetWidth());
    EXPECT_EQ(48, picture.GetHeight());
    // Two opposite corners and a point inside: with 64 by 48 pixels the last valid one is (63,
    // 47), so a picture filled only in part would be noticed.
    for (const auto& [x, y] : std::vector<std::pair<int, int>>{{0, 0}, {63, 47}, {30, 20}}) {
        const Platform::Color c = picture.GetPixel(x, y);
        EXPECT_NEAR(1.0f, c.r, 0.01f) << x << "," << y;
        EXPECT_NEAR(0.0f, c.g, 0.01f) << x << "," << y;
        EXPECT_NEAR(1.0f, c.a, 0.01f) << x << "," << y;
    }
    // The camera keeps the target it had.
    EXPECT_EQ(nullptr, camera->GetTargetTexture());

    // Switched off, the tool lets the fight start again.
    tool->SetEnabled(false);
    EXPECT_FALSE(EnemyPortraitPhotoTaker::IsPortraitModeEnabled());
}

TEST_F(PortraitPhotoTest, WithoutACameraOrWithAnAbsurdSizeNothingIsWritten) {
    struct Case {
        const char* name;
        bool camera;
        int width;
        int height;
    };
    // Each case breaks one thing and keeps the rest usable, so a refusal can be put down to that
    // one value.
    const Case cases[] = {
        {"NoCamera", false, 64, 64},
        {"ZeroWide", true, 0, 64},
        {"Negative", true, 64, -1},
        {"Huge", true, 100000, 100000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The tool is shared by the cases, so all three fields are set again each time and nothing
        // carries over from the case before.
        tool->m_portraitCamera =
            c.camera ? Platform::Ref<Platform::Camera>(camera) : Platform::Ref<Platform::Camera>();
        tool->m_imageWidth = c.width;
        tool->m_imageHeight = c.height;
        EXPECT_FALSE(tool->OnTakeScreenshotClicked());
        // Not even the folder may appear, so the tool has to refuse before it creates any
        // directory. As the cases share one data folder, a folder made by one would also fail
        // those after it.
        EXPECT_FALSE(std::filesystem::exists(data.Path() / "Resources" / "Portraits"));
    }
}

}  // namespace
