// The creation scene painting through the model's real texture controller:
// the start-up paints the model's live targets, a style edit repaints its
// own target, stubble turns the beard generator off and a beard back on.

#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "appearance/CharacterComposer.h"
#include "appearance/CustomizedTextureGenerator.h"
#include "appearance/TextureGenerationController.h"
#include "combat/FightCharacter.h"
#include "creation/CreationTextures.h"
#include "creation/CustomizationInit.h"
#include "creation/CustomizationUI.h"
#include "foundation/data/CustomizationDatabase.h"
#include "platform/core/GameObject.h"
#include "platform/render/RenderTexture.h"
#include "tests/creation/CreationSceneFixture.h"

namespace Korvane::Testing {
namespace {

using Setting = CustomizationUI::ECurrentSetting;

// Hands out a reference into the stored data, so a test that assigns to it changes what the next
// edit paints from.
CharacterCustomizableData& Look() {
    return CustomizationDatabase::Create().PlayerData;
}

// Copies the pixels, so a picture taken before an edit keeps its old content when the same target
// is painted again. A null target gives an empty list, which AnyOpaque reports as false.
std::vector<Platform::Color32> PixelsOf(const CharacterComposer::RenderTargetPtr& target) {
    if (!target)
        return {};
    return {target->Pixels().begin(), target->Pixels().end()};
}

bool AnyOpaque(const std::vector<Platform::Color32>& pixels) {
    for (const Platform::Color32& p : pixels)
        if (p.a > 0)
            return true;
    return false;
}

// Runs the creation scene with the real texture work in place. A test calls Customize first, then
// changes Look and passes the matching setting to Edit, and finally compares the pixels of the
// composer's targets.
class CreationTexturesTest : public CreationSceneTest {
protected:
    void SetUp() override {
        CreationSceneTest::SetUp();
        // The factory has to be in place before BuildScene runs, which happens later in Customize.
        // It keeps the object it hands to the scene in real, so the tests can reach the controller
        // behind it.
        CreationScene::SetTexturesFactory(
            [this](FightCharacter* model) -> std::shared_ptr<ICustomizationTextures> {
                real = CreationTextures::For(model);
                return real;
            });
    }
    // Built, started up and on the creation screen.
    void Customize() {
        // Set before the scene is built, so the start-up already paints this hair and a later
        // change to 3 is a visible difference.
        Look().HairIndex = 2;
        BuildScene();
        // Waits at most 200 frames for the hand-off line, so a start-up that hangs fails at the
        // count below instead of looping forever.
        for (int i = 0; i < 200 && Lines("creation_hand_off").empty(); ++i) Step();
        ASSERT_EQ(Lines("creation_hand_off").size(), 1u);
        CustomizationInit::GetInstance()->ShowCustomization();
        Step();
    }
    // Dereferences the scene's player, so it can only be called once Customize has built the
    // scene.
    CharacterComposer& Composer() { return *scene.player->GetComposer(); }
    CustomizedTextureGenerator& Beard() { return *real->Controller()->m_texGenBeard; }
    void Edit(Setting setting) {
        auto edit = scene.screen->UpdateSetting(setting);
        // Each frame of the screen repaints live: only as many as the edit takes.
        for (int i = 0; i < 60 && !edit.IsDone(); ++i) Step();
        ASSERT_TRUE(edit.IsDone());
        EXPECT_TRUE(edit.Result());
    }

    std::shared_ptr<CreationTextures> real;
};

TEST_F(CreationTexturesTest, TheStartUpPaintsTheModelsLiveTargets) {
    Customize();
    ASSERT_TRUE(real && real->Controller());
    // Walks over the addresses of the composer's own pointers, so the check sees the targets it
    // holds now and not copies.
    for (const auto* target :
         {&Composer().m_renderedHeadDiffuse, &Composer().m_renderedTorsoDiffuse,
          &Composer().m_renderedHairDiffuse}) {
        ASSERT_TRUE(*target);
        // Still live in the creation scene: never released after the paint.
        EXPECT_TRUE((*target)->IsCreated());
        EXPECT_TRUE(AnyOpaque(PixelsOf(*target)));
    }
}

TEST_F(CreationTexturesTest, AHairEditRepaintsTheHairTargetOnly) {
    Customize();
    // Both pictures are taken before the edit: the hair must differ afterwards, while the
    // unchanged head shows that the edit did not repaint everything.
    const auto hairBefore = PixelsOf(Composer().m_renderedHairDiffuse);
    const auto headBefore = PixelsOf(Composer().m_renderedHeadDiffuse);
    Look().HairIndex = 3;
    Edit(Setting::HAIR);
    EXPECT_NE(PixelsOf(Composer().m_renderedHairDiffuse), hairBefore);
    EXPECT_EQ(PixelsOf(Composer().m_renderedHeadDiffuse), headBefore);
}

TEST_F(CreationTexturesTest, StubbleTurnsTheBeardGeneratorOffAndABeardBackOn) {
    Customize();
    // Index 1 is the stubble case, which switches the generator's object off; index 2 is a beard
    // and has to switch the same object on again.
    Look().FacialHairIndex = 1;
    Edit(Setting::BEARD);
    EXPECT_FALSE(Beard().GetGameObject().ActiveSelf());
    Look().FacialHairIndex = 2;
    Edit(Setting::BEARD);
    EXPECT_TRUE(Beard().GetGameObject().ActiveSelf());
    EXPECT_TRUE(AnyOpaque(PixelsOf(Composer().m_renderedFacialHairDiffuse)));
}

TEST_F(CreationTexturesTest, WithoutAComposerEveryCallFailsLogged) {
    // A null model still yields a usable object. Its calls report failure through their results,
    // and the hair task is finished with false after a single frame.
    const std::shared_ptr<CreationTextures> none = CreationTextures::For(nullptr);
    none->InstantiateTextures();
    EXPECT_FALSE(none->HasComposer(ETexGen::HEAD));
    auto task = none->SetHair(3, 0, 0, 0, 1);
    Step();
    ASSERT_TRUE(task.IsDone());
    EXPECT_FALSE(task.Result());
}

}  // namespace
}  // namespace Korvane::Testing
