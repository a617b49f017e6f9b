// The eight generators of a template fighter painted from the shipped layer
// pictures, baked, swapped into the materials and released.

#include <gtest/gtest.h>

#include "appearance/CustomizedTextureGenerator.h"
#include "appearance/TextureGenerationController.h"
#include "combat/ICreationScenePresence.h"
#include "combat/IMainMenuPresence.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "platform/render/Texture2D.h"
#include "platform/render/TextureLoader.h"
#include "tests/appearance/DressingFixture.h"

namespace Korvane::Testing {
namespace {

using Platform::Color32;
using Tag = CustomizedTextureGenerator::ETextureTag;

// Stands in for a live main menu and a live creation scene at once. It registers itself as both
// instances for its own lifetime, and the destructor must clear them or later tests would see a
// dangling pointer.
class Presences : public IMainMenuPresence, public ICreationScenePresence {
public:
    Presences() {
        IMainMenuPresence::SetInstance(this);
        ICreationScenePresence::SetInstance(this);
    }
    ~Presences() {
        IMainMenuPresence::SetInstance(nullptr);
        ICreationScenePresence::SetInstance(nullptr);
    }
    bool IsInVersusOrInventory() const override { return false; }
    ETutorialSection CurrentTutorialSection() const override {
        return ETutorialSection::CUSTOMIZATION;
    }
    bool IsFightActive() const override { return false; }
    std::shared_ptr<const Platform::Anim::AnimatorController> TutorialPlayerAnimator()
        const override {
        return nullptr;
    }
    std::shared_ptr<const Platform::Anim::AnimatorController> TutorialEnemyAnimator()
        const override {
        return nullptr;
    }
};

class ControllerTest : public DressingTest {
protected:
    // The controller sits on an object of its own and is tied to the fighter only through the
    // composer set here.
    TextureGenerationController* Controller(FightCharacter* fighter) {
        auto object = Platform::GameObject::Create("TextureGeneration");
        auto controller = object->AddComponent<TextureGenerationController>();
        controller->m_charComposer = Platform::Ref<CharacterComposer>(*fighter->GetComposer());
        return controller.Get();
    }
    // A dressed fighter with its controller through the start-up steps up
    // to the paint, or through the bake too.
    TextureGenerationController* Painted(FightCharacter* fighter, bool bake) {
        // The order matters: the fighter is dressed so that its parts exist, the generators are
        // made, they get their targets, the layers are painted, and the parts are updated last.
        CharacterParser::LoadCharacter(*fighter, nullptr);
        TextureGenerationController* c = Controller(fighter);
        c->InstantiateTextures();
        Await(c->AssignRenderTextures());
        Await(c->RenderCustomizedTextures());
        Await(c->UpdateCharacterParts(true));
        // Without the bake the targets keep their contents, so a test can read them or run the
        // bake itself at a chosen moment.
        if (bake)
            Await(c->DisableCameras());
        return c;
    }
    // Copies the pixels of the eight targets in a fixed order, so two snapshots can be compared
    // directly. They have to be copies, because a bake releases the targets.
    static std::vector<std::vector<Color32>> Targets(const CharacterComposer& c) {
        std::vector<std::vector<Color32>> pixels;
        for (const auto* target :
             {&c.m_renderedHairDiffuse, &c.m_renderedFacialHairDiffuse, &c.m_renderedHeadDiffuse,
              &c.m_renderedHeadNormal, &c.m_renderedTorsoDiffuse, &c.m_renderedTorsoNormal,
              &c.m_renderedHandsDiffuse, &c.m_renderedLegsDiffuse})
            pixels.emplace_back((*target)->Pixels().begin(), (*target)->Pixels().end());
        return pixels;
    }
    // Returns the main texture of the slot's first material with "naked" in its name, or null when
    // the slot has no renderer or no such material.
    static std::shared_ptr<Platform::Texture> NakedMainTexture(CharacterComposer& c,
                                                               EObjectSlot slot) {
        auto it = c.m_renderers.find(slot);
        if (it == c.m_renderers.end() || !it->second)
            return nullptr;
        for (const auto& material : it->second->GetMaterials())
            if (material->GetName().find("naked") != std::string::npos)
                return material->GetMainTexture();
        return nullptr;
    }
};

TEST_F(ControllerTest, GeneratorsStandApartPerCharacterWithOnlyTheTorsoNormalCameraOn) {
    for (int index : {0, 1}) {
        SCOPED_TRACE(index);
        FightCharacter* fighter = Fighter(index);
        TextureGenerationController* c = Controller(fighter);
        c->InstantiateTextures();
        // The second character's row is shifted by -50 along x, which keeps its generators out of
        // the first one's camera views. Its legs generator, for example, stands at -50 + 8 = -42.
        const float x = index == 0 ? 0.0f : -50.0f;
        // The six colour generators stand 2 apart in one row at y -50, and the two normal map
        // generators start a second row at y -52.
        const struct {
            CustomizedTextureGenerator* g;
            EObjectSlot slot;
            bool normal;
            glm::vec3 at;
        } expected[] = {
            {c->m_texGenHair.Get(), EObjectSlot::HAIR, false, {x + 0, -50, 0}},
            {c->m_texGenHead.Get(), EObjectSlot::HEAD, false, {x + 2, -50, 0}},
            {c->m_texGenTorso.Get(), EObjectSlot::TORSO, false, {x + 4, -50, 0}},
            {c->m_texGenHands.Get(), EObjectSlot::HANDS, false, {x + 6, -50, 0}},
            {c->m_texGenLegs.Get(), EObjectSlot::LEGS, false, {x + 8, -50, 0}},
            {c->m_texGenBeard.Get(), EObjectSlot::BEARD, false, {x + 10, -50, 0}},
            {c->m_texGenHeadNormal.Get(), EObjectSlot::HEAD, true, {x + 0, -52, 0}},
            {c->m_texGenTorsoNormal.Get(), EObjectSlot::TORSO, true, {x + 2, -52, 0}},
        };
        for (const auto& e : expected) {
            ASSERT_TRUE(e.g);
            EXPECT_EQ(e.g->m_slot, e.slot);
            EXPECT_EQ(e.g->m_normalMap, e.normal);
            EXPECT_EQ(e.g->GetTransform().GetLocalPosition(), e.at);
            EXPECT_EQ(e.g->GetTransform().GetParent(), &c->GetTransform());
            EXPECT_EQ(e.g->m_currentCamera->IsEnabled(), e.g == c->m_texGenTorsoNormal.Get());
        }
        // A repeated call must change nothing: the hair generator is still the same object, and
        // the lists hold six and two entries instead of twice as many.
        const auto hair = c->m_texGenHair;
        c->InstantiateTextures();
        EXPECT_EQ(c->m_texGenHair, hair);
        EXPECT_EQ(c->m_gens.size(), 6u);
        EXPECT_EQ(c->m_normalGens.size(), 2u);
    }
}

TEST_F(ControllerTest, BakeSwapsCopiesIntoTheMaterialsAndReleasesTheTargets) {
    FightCharacter* fighter = Fighter();
    int rendered = 0;
    // The event is static and outlives the test while the handler refers to a local counter, so
    // the handler is removed again as soon as the paint and the bake are over.
    const int id = TextureGenerationController::OnTextureRendered.Add([&] { ++rendered; });
    TextureGenerationController* c = Painted(fighter, true);
    TextureGenerationController::OnTextureRendered.Remove(id);
    CharacterComposer& composer = ComposerOf(fighter);
    EXPECT_EQ(rendered, 1);
    ASSERT_TRUE(c->headTex);
    // The comparison is by pointer: the material must show the baked texture itself and no longer
    // the render target.
    EXPECT_EQ(NakedMainTexture(composer, EObjectSlot::HEAD).get(), c->headTex.get());
    EXPECT_EQ(NakedMainTexture(composer, EObjectSlot::TORSO).get(), c->torsoTex.get());
    // A bake takes the size of its target, 512 for the head and 256 for the hands.
    EXPECT_EQ(c->headTex->GetWidth(), 512);
    EXPECT_EQ(c->handsTex->GetWidth(), 256);
    // The composer still holds the target objects after the release. What is gone is their
    // storage, so they can be created again by a later assignment.
    for (auto* target : {&composer.m_renderedHeadDiffuse, &composer.m_renderedHeadNormal,
                         &composer.m_renderedHandsDiffuse})
        EXPECT_FALSE((*target)->IsCreated());
    for (CustomizedTextureGenerator* g : c->AllGenerators()) {
        // A camera that kept its target would go on pointing at a released texture.
        EXPECT_FALSE(g->m_currentCamera->GetTargetTexture());
    }
    EXPECT_FALSE(c->m_texGenTorsoNormal->m_currentCamera->IsEnabled());
    // Skin, not the black clear: the head picture holds the painted stack.
    const Platform::Color skin = c->headTex->GetPixel(100, 100);
    EXPECT_GT(skin.r, 0.2f);
}

TEST_F(ControllerTest, ReassignAfterTheReleaseRedrawsTheSameBytesWithoutLoading) {
    FightCharacter* fighter = Fighter();
    TextureGenerationController* c = Painted(fighter, false);
    // The snapshot has to be taken before DisableCameras, which releases these targets.
    const auto painted = Targets(ComposerOf(fighter));
    Await(c->DisableCameras());
    // Zeroing the count after the first paint leaves only the loads made by the reassignment to be
    // counted.
    Platform::TextureLoader::ResetCounts();
    // No Render follows: assigning the targets redraws the quads that are still in place, with the
    // textures they already hold.
    Await(c->AssignRenderTextures());
    EXPECT_EQ(Platform::TextureLoader::LoadCount(), 0u);
    EXPECT_TRUE(Targets(ComposerOf(fighter)) == painted);
}

TEST_F(ControllerTest, BakeKeepsItsPixelsAndAReplacedBakeIsFreed) {
    FightCharacter* fighter = Fighter();
    TextureGenerationController* c = Painted(fighter, true);
    const std::vector<Color32> baked = c->headTex->GetPixels32();
    // A weak pointer watches the first bake without keeping it alive, so its expiry at the end
    // shows that the controller and the materials have let go of it.
    std::weak_ptr<Platform::Texture2D> first = c->headTex;

    // Two skin weights are changed so that the next paint differs from the bake. With the same
    // look, the comparison of the pixels below would prove nothing.
    CustomizationDatabase::GetInstance()->PlayerData.RedSkinValue = 0.0f;
    CustomizationDatabase::GetInstance()->PlayerData.BlackSkinValue = 0.0f;
    Await(c->AssignRenderTextures());
    Await(c->Render());
    const auto repainted = ComposerOf(fighter).m_renderedHeadDiffuse->Pixels();
    EXPECT_FALSE(std::equal(baked.begin(), baked.end(), repainted.begin(), repainted.end()));
    // The bake is a copy, so repainting the target leaves its pixels alone. It also has to stay
    // alive until the next bake, since the materials still show it.
    ASSERT_FALSE(first.expired());
    EXPECT_EQ(first.lock()->GetPixels32(), baked);

    // The second bake replaces the first in the controller's field and in the materials, which
    // drops the last references to the old one.
    Await(c->DisableCameras());
    EXPECT_NE(c->headTex->GetPixels32(), baked);
    EXPECT_TRUE(first.expired());
}

TEST_F(ControllerTest, TargetsStayAllocatedWhileAMenuAndTheCreationSceneLive) {
    FightCharacter* fighter = Fighter();
    TextureGenerationController* c = Painted(fighter, false);
    // Created after the paint, so the bake is the one step that runs while both presences are
    // registered.
    Presences both;
    Await(c->DisableCameras());
    EXPECT_TRUE(ComposerOf(fighter).m_renderedHeadDiffuse->IsCreated());
    // Keeping the storage does not keep the link: the camera is detached from its target here as
    // well.
    EXPECT_FALSE(c->m_texGenHead->m_currentCamera->GetTargetTexture());
}

TEST_F(ControllerTest, StubbleIsPaintedIntoTheHeadPicturesAndNotTheBeardGenerator) {
    FightCharacter* fighter = Fighter();
    CharacterParser::LoadCharacter(*fighter, nullptr);
    // Index 1 is the stubble. It has no mesh of its own and belongs on the skin, so the head's
    // colour and normal generators must paint it and the beard generator must stay empty.
    CustomizationDatabase::GetInstance()->PlayerData.FacialHairIndex = 1;
    TextureGenerationController* c = Controller(fighter);
    c->InstantiateTextures();
    Await(c->AssignRenderTextures());
    Await(c->Render());
    EXPECT_TRUE(c->m_texGenHead->m_renderersByTagName.contains(Tag::BEARD_BLACK));
    EXPECT_TRUE(c->m_texGenHeadNormal->m_renderersByTagName.contains(Tag::BEARD_NORMAL));
    EXPECT_TRUE(c->m_texGenBeard->m_renderersByTagName.empty());
    EXPECT_EQ(c->m_texGenHead->m_beardWhiteLayer->m_textureName,
              "rtt_head_quadType1_beard_00_white");
}

// The arena swaps opponents on the same model: a full render for a look
// without stubble paints none, whatever the previous look wore.
TEST_F(ControllerTest, AFullRenderWithoutStubbleDropsThePreviousLooksStubble) {
    FightCharacter* fighter = Fighter();
    CharacterParser::LoadCharacter(*fighter, nullptr);
    // This is a reference into the live database, so changing the index is enough for the next
    // render to see the new look.
    CharacterCustomizableData& look = CustomizationDatabase::GetInstance()->PlayerData;
    look.FacialHairIndex = 1;
    TextureGenerationController* c = Controller(fighter);
    c->InstantiateTextures();
    Await(c->AssignRenderTextures());
    Await(c->Render());
    // There has to be stubble before the loop, or finding none afterwards would say nothing.
    ASSERT_TRUE(c->m_texGenHead->m_beardWhiteLayer);
    // Index 0 is no beard and 3 is a full one drawn by the beard generator. The head pictures must
    // be free of stubble in both cases.
    for (const int beard : {0, 3}) {
        SCOPED_TRACE(beard);
        look.FacialHairIndex = beard;
        Await(c->AssignRenderTextures());
        Await(c->Render());
        for (CustomizedTextureGenerator* g : {c->m_texGenHead.Get(), c->m_texGenHeadNormal.Get()}) {
            // The layer records are checked apart from the quads, since a record left behind would
            // still describe the old stubble.
            EXPECT_FALSE(g->m_beardWhiteLayer || g->m_beardBlackLayer || g->m_beardNormalLayer);
            for (const Tag tag : {Tag::BEARD_WHITE, Tag::BEARD_RED, Tag::BEARD_BLONDE,
                                  Tag::BEARD_BLACK, Tag::BEARD_NORMAL}) {
                auto it = g->m_renderersByTagName.find(tag);
                // Three states count as not painted: no entry for the tag, an entry whose quad is
                // gone, and a quad that is switched off.
                EXPECT_TRUE(it == g->m_renderersByTagName.end() || !it->second ||
                            !it->second->IsEnabled())
                    << static_cast<int>(tag);
            }
        }
        // Putting the stubble back gives the next round something to drop, and shows that dropping
        // it does not block a later stubbled look.
        look.FacialHairIndex = 1;
        Await(c->AssignRenderTextures());
        Await(c->Render());
        EXPECT_TRUE(c->m_texGenHead->m_beardWhiteLayer) << "stubble again for a stubbled look";
    }
}

}  // namespace
}  // namespace Korvane::Testing
