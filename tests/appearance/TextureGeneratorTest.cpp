/*
 * Checks one texture generator at a time, from single layers up to whole recipes and the shipped
 * pictures. InsertLayer gives a tag its quad at once, a step behind the previous one, and fills in
 * the texture when the load is done; RenderInRenderTexture then draws the stack into a target of
 * the shared composer. Layer weights travel as the alpha of the quad's tint, so most checks read
 * stack order, depth, tint or a single pixel. The recipe tests go through FirstSetup and the Set
 * calls, which turn style indexes into texture keys. The last two tests compare the key tables
 * with the picture files and run the picture script in check mode.
 */
#include <algorithm>
#include <array>
#include <cstdio>
#include <map>
#include <set>
#include <string_view>

#include <gtest/gtest.h>

#include "appearance/CustomizedTextureGenerator.h"
#include "combat/ICreationScenePresence.h"
#include "foundation/data/CustomizationDatabase.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "tests/appearance/TextureFixture.h"

namespace Korvane::Testing {
namespace {

using Platform::Color32;

// While alive the creation scene counts as loaded.
class CreationScene : public ICreationScenePresence {
public:
    CreationScene() { SetInstance(this); }
    ~CreationScene() { SetInstance(nullptr); }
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

class GeneratorTest : public TextureTest {
protected:
    // The depth is local to the layers' parent. at() throws for a tag without a quad, which fails
    // the test instead of reading a null reference.
    float Depth(CustomizedTextureGenerator& g, Tag tag) const {
        return g.m_renderersByTagName.at(tag)->GetTransform().GetLocalPosition().z;
    }
    Platform::Color Tint(CustomizedTextureGenerator& g, Tag tag) const {
        // The alpha of this colour is the weight the layer was given.
        return g.m_renderersByTagName.at(tag)->GetMaterial()->GetMainColor();
    }
    std::shared_ptr<Platform::Texture> Shown(CustomizedTextureGenerator& g, Tag tag) const {
        return g.m_renderersByTagName.at(tag)->GetMaterial()->GetMainTexture();
    }
    // Reads the centre of the 512 by 512 head target.
    Color32 HeadPixel() { return Composer()->m_renderedHeadDiffuse->GetPixel32(256, 256); }
};

TEST_F(GeneratorTest, FirstInsertedLayerIsInFrontByItsWeight) {
    Picture("rtt_test_quadType0_red", {255, 0, 0, 255});
    Picture("rtt_test_quadType0_blue", {0, 0, 255, 255});
    CustomizedTextureGenerator* g = Generator(EObjectSlot::HEAD);
    auto red =
        g->InsertLayer(Layer("rtt_test_quadType0_red", {1, 1, 1, 0.5f}, Tag::SKIN_HEAD_ASIAN));
    auto blue =
        g->InsertLayer(Layer("rtt_test_quadType0_blue", {1, 1, 1, 1}, Tag::SKIN_HEAD_AFRICAN));
    Await(red);
    Await(blue);
    g->RenderInRenderTexture(g->GetRenderTexture(false));
    // Red at half weight lies over opaque blue: 255 * 0.5 = 127.5 in both channels. In the reverse
    // order the blue would hide the red and the pixel would be pure blue.
    EXPECT_TRUE(Near(HeadPixel(), {128, 0, 128, 255}))
        << int(HeadPixel().r) << " " << int(HeadPixel().b);
}

TEST_F(GeneratorTest, DepthsAlphaQuadAndFarPlaneFollowTheInserts) {
    CustomizedTextureGenerator* g = Generator(EObjectSlot::HEAD);
    Platform::Camera& camera = *g->m_currentCamera;
    // Layer depths count from the layers' parent but the far plane counts from the camera, so the
    // gap between the two is measured first.
    const float base =
        g->m_layersParent->GetLocalPosition().z - camera.GetTransform().GetLocalPosition().z;
    const Tag tags[] = {Tag::EYES, Tag::FACE_PAINT, Tag::WRINKLES};
    // The second round repeats the inserts after Clean, which must put the depth counter back to 0
    // so that the same depths come out again.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "fresh" : "after a clean");
        std::vector<Platform::Task<void>> inserts;
        // No picture exists under this key. A quad and its depth do not depend on a texture being
        // found.
        for (Tag tag : tags)
            inserts.push_back(g->InsertLayer(Layer("rtt_none_quadType0_x", {1, 1, 1, 1}, tag)));
        for (auto& t : inserts) Await(t);
        EXPECT_FLOAT_EQ(Depth(*g, Tag::EYES), 0.1f);
        EXPECT_FLOAT_EQ(Depth(*g, Tag::FACE_PAINT), 0.2f);
        EXPECT_FLOAT_EQ(Depth(*g, Tag::WRINKLES), 0.3f);
        // The alpha quad is moved one step behind the last layer, 0.3 + 0.1, and the far plane
        // goes one step further to 0.5, so neither is clipped.
        EXPECT_FLOAT_EQ(g->m_alphaLayer->GetTransform().GetLocalPosition().z, 0.4f);
        EXPECT_NEAR(camera.GetFarClipPlane(), base + 0.5f, 1e-5f);
        g->Clean();
        EXPECT_TRUE(g->m_renderersByTagName.empty());
        EXPECT_FLOAT_EQ(g->m_lastLayerDepth, 0.0f);
    }
}

TEST_F(GeneratorTest, InsertsStackInCallOrderWhateverOrderTheirTexturesArrive) {
    const char* keys[] = {"rtt_a_quadType0_x", "rtt_b_quadType0_x", "rtt_c_quadType0_x",
                          "rtt_d_quadType0_x"};
    const Color32 colours[] = {
        {255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 0, 255}};
    for (int i = 0; i < 4; ++i) Picture(keys[i], colours[i]);
    // The last one is already held: its texture is there before the others'.
    auto held = Platform::TextureLoader::Load(keys[3]);
    CustomizedTextureGenerator* g = Generator(EObjectSlot::HEAD);
    const Tag tags[] = {Tag::HAIR_WHITE, Tag::HAIR_RED, Tag::HAIR_BLONDE, Tag::HAIR_BLACK};
    std::vector<Platform::Task<void>> inserts;
    for (int i = 0; i < 4; ++i)
        inserts.push_back(g->InsertLayer(Layer(keys[i], {1, 1, 1, 1}, tags[i])));
    // The held texture finishes the fourth insert within the call while the first still waits. If
    // quads were placed when their textures arrive, the fourth would end up in front.
    EXPECT_TRUE(inserts[3].IsDone());
    EXPECT_FALSE(inserts[0].IsDone());
    for (auto& t : inserts) Await(t);
    // StackOrder lists the tags from front to back.
    EXPECT_EQ(g->StackOrder(), std::vector<Tag>(std::begin(tags), std::end(tags)));
    g->RenderInRenderTexture(g->GetRenderTexture(false));
    EXPECT_EQ(HeadPixel(), (Color32{255, 0, 0, 255}));  // the first call is in front
    // The test's own Load needs its own Release, apart from those the inserts make.
    Platform::TextureLoader::Release(held);
}

// The character after "quadType" picks the quad template. 2 and 3 are valid, while 7, Q and a
// missing character are logged as out of range. A key without that word is skipped with no
// message.
TEST_F(GeneratorTest, KeysPickTheirQuadTemplateOrAreSkipped) {
    struct Case {
        const char* key;
        bool quad;
        const char* logged;
    };
    const Case cases[] = {
        {"rtt_head_quadType2_eye_01_df", true, nullptr},
        {"rtt_x_quadType3_y", true, nullptr},
        {"rtt_x_quadType7_y", false, "Quad type out of range 7"},
        {"rtt_x_quadTypeQ_y", false, "Quad type out of range Q"},
        {"rtt_x_quadType", false, "Quad type out of range "},
        {"_df", false, nullptr},  // an empty style entry with its suffix
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        CustomizedTextureGenerator* g = Generator(EObjectSlot::HEAD);
        // A new capture for each case keeps an earlier case's message from satisfying this one.
        Platform::LogCapture log;
        auto insert = g->InsertLayer(Layer(c.key, {1, 1, 1, 1}, Tag::EYES));
        Await(insert);
        EXPECT_EQ(g->m_renderersByTagName.contains(Tag::EYES), c.quad);
        if (c.logged) {
            EXPECT_TRUE(log.Contains(c.logged));
        } else {
            EXPECT_FALSE(log.Contains("Quad type out of range"));
        }
        if (!c.quad) {
            // A skipped key must not use up a depth step, or the next layer would leave a gap in
            // the stack.
            EXPECT_FLOAT_EQ(g->m_lastLayerDepth, 0.0f);
        }
    }
}

TEST_F(GeneratorTest, ExistingTagIsOnlyRecolouredAndShownAgain) {
    Picture("rtt_first_quadType0_x", {255, 0, 0, 255});
    Picture("rtt_second_quadType0_x", {0, 255, 0, 255});
    CustomizedTextureGenerator* g = Generator(EObjectSlot::HEAD);
    Await(g->InsertLayer(Layer("rtt_first_quadType0_x", {1, 1, 1, 1}, Tag::FACE_PAINT)));
    const auto texture = Shown(*g, Tag::FACE_PAINT);
    // EYES has no quad here, so the list also shows that a tag without one is passed over.
    g->DisableTag({Tag::FACE_PAINT, Tag::EYES});
    EXPECT_FALSE(g->m_renderersByTagName.at(Tag::FACE_PAINT)->IsEnabled());
    // The count is taken after the first insert, so an unchanged count later means the second key
    // was not loaded.
    const size_t loads = Platform::TextureLoader::LoadCount();
    // The tag already has its quad, so the new key is ignored. The call takes over the tint, here
    // alpha 0.25, and switches the quad back on.
    Await(g->InsertLayer(Layer("rtt_second_quadType0_x", {1, 1, 1, 0.25f}, Tag::FACE_PAINT)));
    EXPECT_TRUE(g->m_renderersByTagName.at(Tag::FACE_PAINT)->IsEnabled());
    EXPECT_EQ(Shown(*g, Tag::FACE_PAINT), texture);
    EXPECT_FLOAT_EQ(Tint(*g, Tag::FACE_PAINT).a, 0.25f);
    EXPECT_EQ(Platform::TextureLoader::LoadCount(), loads);
    // The quad keeps the place in the stack it got from its first insert.
    EXPECT_FLOAT_EQ(Depth(*g, Tag::FACE_PAINT), 0.1f);
}

TEST_F(GeneratorTest, CleanTagDropsListedQuadsAndKeepsTheDepthCounter) {
    CustomizedTextureGenerator* g = Generator(EObjectSlot::HEAD);
    for (Tag tag : {Tag::EYES, Tag::FACE_SCAR, Tag::FACE_PAINT})
        Await(g->InsertLayer(Layer("rtt_x_quadType0_y", {1, 1, 1, 1}, tag)));
    // TORSO_PAINT was not inserted, and listing it has no effect. CleanTag takes a list as well as
    // a single tag.
    g->CleanTag({Tag::FACE_SCAR, Tag::TORSO_PAINT});
    g->CleanTag(Tag::EYES);
    EXPECT_EQ(g->StackOrder(), std::vector<Tag>{Tag::FACE_PAINT});
    // Three inserts brought the counter to 0.3, and removing two quads does not lower it. If it
    // went back, a new layer could land at the depth of the FACE_PAINT quad that remains.
    EXPECT_FLOAT_EQ(g->m_lastLayerDepth, 0.3f);
}

TEST_F(GeneratorTest, CleanWhileTexturesLoadSetsNothingOnTheGoneQuads) {
    Picture("rtt_late_quadType0_x", {255, 0, 0, 255});
    CustomizedTextureGenerator* g = Generator(EObjectSlot::HEAD);
    auto insert = g->InsertLayer(Layer("rtt_late_quadType0_x", {1, 1, 1, 1}, Tag::EYES));
    // This reference turns false once the quad is destroyed, which is how the end of the test can
    // tell that it is gone.
    Platform::Ref<Platform::Renderer> quad = g->m_renderersByTagName.at(Tag::EYES);
    g->Clean();
    // Rendered before another frame passes, because a quad waiting for its destruction could
    // otherwise still be drawn.
    g->RenderInRenderTexture(g->GetRenderTexture(false));
    EXPECT_EQ(HeadPixel(), (Color32{0, 0, 0, 255}));  // gone from the render at once
    // The pending insert has to finish normally although its quad is gone, and it still has to
    // give back the texture it loaded, leaving none held.
    Await(insert);
    EXPECT_FALSE(quad);
    EXPECT_TRUE(g->m_renderersByTagName.empty());
    EXPECT_EQ(Platform::TextureLoader::HeldCount(), 0u);
}

TEST_F(GeneratorTest, AlphaMaskKeysHideClearOrLoadTheMask) {
    Picture("rtt_hair_alpha", {255, 255, 255, 0});
    CustomizedTextureGenerator* g = Generator(EObjectSlot::HAIR);
    Platform::Renderer& alpha = *g->m_alphaLayer;
    g->SetAlpha("rtt_hair_alpha");
    // The mask loads in the background and is not awaited here, so two frames are stepped to let
    // it arrive.
    Step();
    Step();
    EXPECT_TRUE(alpha.IsEnabled());
    EXPECT_TRUE(alpha.GetMaterial()->GetMainTexture());
    // A bare suffix names no picture: the mask quad stays on but loses its texture, so the earlier
    // mask does not carry over to the new style.
    g->SetAlpha("_alpha");
    EXPECT_TRUE(alpha.IsEnabled());
    EXPECT_FALSE(alpha.GetMaterial()->GetMainTexture());
    g->SetAlpha("");
    EXPECT_FALSE(alpha.IsEnabled());
}

TEST_F(GeneratorTest, RenderTargetOfEachSlot) {
    CharacterComposer* c = Composer();
    struct Case {
        EObjectSlot slot;
        // Head and torso have a separate normal target. The other slots give their colour target
        // for either flag, and a slot that is not painted gives null.
        std::shared_ptr<Platform::RenderTexture> colour, normal;
        int size;
    };
    const Case cases[] = {
        {EObjectSlot::HEAD, c->m_renderedHeadDiffuse, c->m_renderedHeadNormal, 512},
        {EObjectSlot::TORSO, c->m_renderedTorsoDiffuse, c->m_renderedTorsoNormal, 512},
        {EObjectSlot::HANDS, c->m_renderedHandsDiffuse, c->m_renderedHandsDiffuse, 256},
        {EObjectSlot::LEGS, c->m_renderedLegsDiffuse, c->m_renderedLegsDiffuse, 256},
        {EObjectSlot::BEARD, c->m_renderedFacialHairDiffuse, c->m_renderedFacialHairDiffuse, 256},
        {EObjectSlot::HAIR, c->m_renderedHairDiffuse, c->m_renderedHairDiffuse, 256},
        {EObjectSlot::HELMET, nullptr, nullptr, 0},
    };
    for (const Case& k : cases) {
        CustomizedTextureGenerator* g = Generator(k.slot);
        EXPECT_EQ(g->GetRenderTexture(false), k.colour);
        EXPECT_EQ(g->GetRenderTexture(true), k.normal);
        if (k.colour) {
            EXPECT_EQ(k.colour->GetWidth(), k.size);
        }
    }
}

TEST_F(GeneratorTest, DisableSwitchesOffExceptInTheCreationScene) {
    CustomizedTextureGenerator* g = Generator(EObjectSlot::BEARD);
    // Switched on first, so that the checks after each Disable show a real change or the lack of
    // one.
    g->Enable();
    {
        // The inner block ends the creation scene before the second Disable, which then has to
        // work.
        CreationScene creation;
        g->Disable();
        EXPECT_TRUE(g->GetGameObject().ActiveSelf());
        EXPECT_TRUE(g->m_currentCamera->IsEnabled());
    }
    g->Disable();
    EXPECT_FALSE(g->GetGameObject().ActiveSelf());
    EXPECT_FALSE(g->m_currentCamera->IsEnabled());
}

TEST_F(GeneratorTest, LoadsAreReleasedAfterPlacingExceptInTheCreationScene) {
    Picture("rtt_skin_quadType0_x", {10, 20, 30, 255});
    for (bool creation : {false, true}) {
        SCOPED_TRACE(creation ? "creation scene" : "elsewhere");
        // Declared ahead of the generator and destroyed at the end of the loop body, so the
        // presence is still registered when the generator is torn down.
        std::unique_ptr<CreationScene> scene;
        if (creation)
            scene = std::make_unique<CreationScene>();
        CustomizedTextureGenerator* g = Generator(EObjectSlot::HEAD);
        Await(g->InsertLayer(Layer("rtt_skin_quadType0_x", {1, 1, 1, 1}, Tag::EYES)));
        // In the creation scene the one loaded texture stays held, while elsewhere it is given
        // back as soon as the quad has it.
        EXPECT_EQ(Platform::TextureLoader::HeldCount(), creation ? 1u : 0u);
        // Released or not, the quad keeps its pixels for later renders.
        g->RenderInRenderTexture(g->GetRenderTexture(false));
        EXPECT_EQ(HeadPixel(), (Color32{10, 20, 30, 255}));
        // The step after Destroy completes the removal, so this round's generator is gone before
        // the next one is made.
        Destroy(g->GetGameObject());
        Step();
    }
}

// ---- Recipes

TEST_F(GeneratorTest, DefaultRecordPaintsEyeEyebrowsWrinklesAndThreeSkins) {
    CustomizedTextureGenerator* g = Generator(EObjectSlot::HEAD);
    Await(g->FirstSetup());
    // From front to back: the features come first and the three skins last, so the skins lie under
    // everything else.
    EXPECT_EQ(g->StackOrder(), (std::vector<Tag>{Tag::EYES, Tag::EYEBROWS_WHITE, Tag::EYEBROWS_RED,
                                                 Tag::EYEBROWS_BLONDE, Tag::EYEBROWS_BLACK,
                                                 Tag::WRINKLES, Tag::SKIN_HEAD_CAUCASIAN,
                                                 Tag::SKIN_HEAD_ASIAN, Tag::SKIN_HEAD_AFRICAN}));
    EXPECT_EQ(g->m_eyebrowsWhiteLayer->m_textureName, "rtt_head_quadType3_eyebrows_01_df_white");
    // A layer of weight 0 still gets its quad and is just invisible.
    EXPECT_FLOAT_EQ(Tint(*g, Tag::WRINKLES).a, 0.0f);
    // The rearmost skin is opaque, so the clear colour cannot show through. From the front,
    // caucasian covers 0.5, asian 0.4 of the remaining half, which is 0.2, and african the last
    // 0.3.
    EXPECT_FLOAT_EQ(Tint(*g, Tag::SKIN_HEAD_AFRICAN).a, 1.0f);
    EXPECT_FLOAT_EQ(Tint(*g, Tag::SKIN_HEAD_ASIAN).a, 0.4f);
    EXPECT_FLOAT_EQ(Tint(*g, Tag::SKIN_HEAD_CAUCASIAN).a, 0.5f);
    EXPECT_FALSE(g->m_beardWhiteLayer);
}

TEST_F(GeneratorTest, NormalHeadPassEndsWithTheBaseNormal) {
    CustomizationDatabase::GetInstance()->PlayerData.FaceScarsIndex = 2;
    CustomizedTextureGenerator* g = Generator(EObjectSlot::HEAD, true);
    Await(g->FirstSetup());
    // The base normal goes in last and so lies behind the details. Eyes and skins have no layer in
    // this pass.
    EXPECT_EQ(g->StackOrder(), (std::vector<Tag>{Tag::FACE_SCAR_NORMAL, Tag::EYEBROWS_NORMAL,
                                                 Tag::WRINKLES_NORMAL, Tag::HEAD_NORMAL}));
    // The number in a key comes from the style table and not from the index: index 2 gives scar
    // 05.
    EXPECT_EQ(g->m_faceNormalScarLayer->m_textureName, "rtt_head_quadType1_scar_05_nm");
}

TEST_F(GeneratorTest, SameHairIndexOnlyRecolours) {
    CustomizedTextureGenerator* g = Generator(EObjectSlot::HAIR);
    Await(g->SetHair(3, 0.1f, 0.2f, 0.3f, 1.0f));
    EXPECT_EQ(g->m_hairBlackLayer->m_textureName, "rtt_head_quadType0_hair_18_black");
    // A copy of the map keeps references to the present quads. Finding it equal after the second
    // call shows that no quad was rebuilt.
    const auto before = g->m_renderersByTagName;
    Await(g->SetHair(3, 0.5f, 0.6f, 0.7f, 1.0f));
    EXPECT_EQ(g->m_renderersByTagName, before);
    EXPECT_FLOAT_EQ(Tint(*g, Tag::HAIR_WHITE).a, 0.5f);
    EXPECT_FLOAT_EQ(Tint(*g, Tag::HAIR_BLONDE).a, 0.7f);
    // Four colour layers make 0.4. New inserts by the second call would have moved it on.
    EXPECT_FLOAT_EQ(g->m_lastLayerDepth, 0.4f);
    // A new index means other pictures, and an existing tag keeps its texture, so the old quads
    // have to be dropped and made anew.
    Await(g->SetHair(12, 0.5f, 0.6f, 0.7f, 1.0f));
    EXPECT_NE(g->m_renderersByTagName.at(Tag::HAIR_WHITE), before.at(Tag::HAIR_WHITE));
    EXPECT_EQ(g->lastHairIndex, 12);
}

TEST_F(GeneratorTest, HairIndexPastTheTableKeepsTheLastStyleOrDrawsNothing) {
    CustomizedTextureGenerator* g = Generator(EObjectSlot::HAIR);
    Platform::LogCapture log;
    Await(g->SetHair(25, 1, 1, 1, 1));
    EXPECT_TRUE(log.Contains("Holder  Hair index too high."));
    EXPECT_TRUE(g->m_renderersByTagName.empty());
    // With no earlier style to fall back on there is nothing to draw, so the camera must not
    // render at all.
    EXPECT_EQ(g->m_currentCamera->RenderCount(), 0);
    Await(g->SetHair(1, 1, 1, 1, 1));
    // Index 40 is past the table too, but now style 1 is on show: it stays, and the new weights
    // are still applied, giving white 0.3.
    Await(g->SetHair(40, 0.3f, 1, 1, 1));
    EXPECT_EQ(g->lastHairIndex, 1);
    EXPECT_FLOAT_EQ(Tint(*g, Tag::HAIR_WHITE).a, 0.3f);
}

TEST_F(GeneratorTest, StubbleGoesIntoTheHeadTargetsWhateverTheGenerator) {
    CharacterComposer* c = Composer();
    for (bool normal : {false, true}) {
        CustomizedTextureGenerator* g = Generator(EObjectSlot::BEARD);
        Await(g->SetBeard(1, normal, 0, 0, 0, 1));
        // The generator's slot is BEARD, yet for stubble its camera is pointed at a head target,
        // the colour or the normal one depending on the flag.
        EXPECT_EQ(g->m_currentCamera->GetTargetTexture(),
                  normal ? c->m_renderedHeadNormal : c->m_renderedHeadDiffuse);
        EXPECT_TRUE(
            g->m_renderersByTagName.contains(normal ? Tag::BEARD_NORMAL : Tag::BEARD_BLACK));
    }
    // A mask picture is needed here because a full beard, unlike stubble, loads an alpha mask from
    // its style.
    Picture("rtt_head_quadType0_beard_04_alpha", {255, 255, 255, 128}, 256);
    CustomizedTextureGenerator* beard = Generator(EObjectSlot::BEARD);
    // A full beard goes to the facial hair target. Index 7 maps to picture 04 in the table.
    Await(beard->SetBeard(7, false, 0, 0, 0, 1));
    EXPECT_EQ(beard->m_currentCamera->GetTargetTexture(), c->m_renderedFacialHairDiffuse);
    EXPECT_EQ(beard->m_beardWhiteLayer->m_textureName, "rtt_head_quadType0_beard_04_white");
    EXPECT_TRUE(beard->m_alphaLayer->GetMaterial()->GetMainTexture());
}

// A style index from the server outside its table, on either side, paints
// no layer for that style; the generator stays on and paints the rest.
TEST_F(GeneratorTest, StyleIndexOutsideAnyTableIsLoggedAndDrawnAsNone) {
    struct Case {
        int beard, facePaint, faceScar, eyebrows, torso;
    };
    // One case lies past the end of the tables and the other below 0, since a check of the upper
    // bound alone would let negative indexes through.
    for (const Case& c : {Case{99, 12, 6, 8, 9}, Case{-3, -1, -3, -2, -1}}) {
        SCOPED_TRACE(c.beard);
        Platform::LogCapture log;
        CustomizedTextureGenerator* g = Generator(EObjectSlot::BEARD);
        Await(g->SetBeard(c.beard, false, 1, 1, 1, 1));
        EXPECT_TRUE(log.Contains("beard index " + std::to_string(c.beard)));
        EXPECT_TRUE(g->m_renderersByTagName.empty());
        CustomizedTextureGenerator* head = Generator(EObjectSlot::HEAD);
        CustomizedTextureGenerator* torso = Generator(EObjectSlot::TORSO);
        // These calls are not awaited, because the layer record that is checked is already there
        // when they return.
        head->SetFacePaint(c.facePaint);
        head->SetFaceScar(c.faceScar, false);
        torso->SetTorsoScar(c.torso, false);
        torso->SetTorsoPaint(c.torso);
        // Tells a missing record apart from one whose key is a bare suffix. The latter is what an
        // index outside the table must leave.
        const auto key = [](const CustomizedTextureGenerator::LayerField& layer) {
            return layer ? layer->m_textureName : std::string("no record");
        };
        EXPECT_EQ(key(head->m_facePaintLayer), "_df");
        EXPECT_EQ(key(head->m_faceScarLayer), "_df");
        EXPECT_EQ(key(torso->m_torsoScarLayer), "_df");
        EXPECT_EQ(key(torso->m_torsoPaintLayer), "_df");
        Await(head->SetEyebrows(c.eyebrows, false, 1, 1, 1, 1));
        EXPECT_TRUE(head->m_renderersByTagName.empty());
        // One warning for each bad index: beard, face paint, face scar, torso scar, torso paint
        // and eyebrows.
        EXPECT_EQ(log.Count(Platform::LogLevel::Warning), 6u);
        for (CustomizedTextureGenerator* on : {g, head, torso})
            EXPECT_TRUE(on->GetGameObject().ActiveSelf()) << on->GetGameObject().GetName();
    }
    // Hair below its table keeps what was drawn.
    CustomizedTextureGenerator* hair = Generator(EObjectSlot::HAIR);
    Await(hair->SetHair(-1, 1, 1, 1, 1));
    EXPECT_EQ(hair->lastHairIndex, -1);
    EXPECT_TRUE(hair->GetGameObject().ActiveSelf());
}

TEST_F(GeneratorTest, BeardGeneratorWithoutABeardSwitchesOff) {
    // 0 is no beard and 1 is the stubble, which the head generators paint. Neither leaves work for
    // the beard generator, so FirstSetup switches it off.
    for (int index : {0, 1}) {
        CustomizationDatabase::GetInstance()->PlayerData.FacialHairIndex = index;
        CustomizedTextureGenerator* g = Generator(EObjectSlot::BEARD);
        g->Enable();
        Await(g->FirstSetup());
        EXPECT_FALSE(g->GetGameObject().ActiveSelf()) << index;
        EXPECT_TRUE(g->m_renderersByTagName.empty());
    }
}

TEST_F(GeneratorTest, SkinTakesOnlyTheWeightsGiven) {
    CustomizedTextureGenerator* g = Generator(EObjectSlot::HANDS);
    // A weight of nullopt leaves that skin out entirely, with no record and no quad, which is
    // different from a weight of 0.
    Await(g->SetSkin(EObjectSlot::HANDS, std::nullopt, 0.7f, std::nullopt));
    // The skin tags are shared by the body parts, so the hands use the head's tag. The layer
    // record and the key are what belong to the part.
    EXPECT_EQ(g->StackOrder(), std::vector<Tag>{Tag::SKIN_HEAD_ASIAN});
    EXPECT_EQ(g->m_skinHandsAsianLayer->m_textureName, "rtt_hands_quadType0_base_asian");
    EXPECT_FALSE(g->m_skinHandsCaucasianLayer);
    // A helmet has no skin, so the call must leave the single quad from before as it was.
    Await(g->SetSkin(EObjectSlot::HELMET, 1.0f, 1.0f, 1.0f));
    EXPECT_EQ(g->m_renderersByTagName.size(), 1u);
}

// ---- The shipped pictures

TEST_F(GeneratorTest, EveryKeyOfTheTablesShipsAsADistinctPictureOfItsTargetSize) {
    CustomizedTextureGenerator* g = Generator(EObjectSlot::HEAD);
    std::map<std::string, int> keys;  // key -> the size of the target it is drawn into
    // Joins each suffix to each filled table entry. A key that comes up twice is stored once, with
    // the size given last.
    auto add = [&](const std::vector<std::string>& table, std::vector<const char*> suffixes,
                   int size) {
        for (const std::string& entry : table)
            if (!entry.empty())
                for (const char* suffix : suffixes) keys[entry + suffix] = size;
    };
    const std::vector<const char*> colours = {"_white", "_red", "_blonde", "_black"};
    add(g->m_hairList, {"_white", "_red", "_blonde", "_black", "_alpha"}, 256);
    // Entry 1 is the stubble, painted into the 512 head targets, so it has a normal picture and no
    // mask. The later beards go to the 256 facial hair target and have a mask instead.
    add({g->m_beardList[1]}, {"_white", "_red", "_blonde", "_black", "_nm"}, 512);
    add(std::vector<std::string>(g->m_beardList.begin() + 2, g->m_beardList.end()),
        {"_white", "_red", "_blonde", "_black", "_alpha"}, 256);
    add(g->m_eyebrowsList, {"_df_white", "_df_red", "_df_blonde", "_df_black", "_nm"}, 512);
    add(g->m_faceScarsList, {"_df", "_nm"}, 512);
    add(g->m_facePaintList, {"_df"}, 512);
    add(g->m_torsoScarsList, {"_df", "_nm"}, 512);
    add(g->m_torsoPaintList, {"_df"}, 512);
    add({g->m_eyes}, {"_df"}, 512);
    add({g->m_wrinkles}, {"_df", "_nm"}, 512);
    add({g->m_headNormalTexture, g->m_torsoNormalTexture}, {""}, 512);
    // Four parts and three races give twelve base skins, 512 for head and torso and 256 for hands
    // and legs.
    for (const char* part : {"head", "torso", "hands", "legs"})
        for (const char* race : {"caucasian", "asian", "african"})
            keys[std::string("rtt_") + part + "_quadType0_base_" + race] =
                std::string(part) == "head" || std::string(part) == "torso" ? 512 : 256;

    // The tables have been read by now, so the root can move from the temporary folder, whose
    // Textures is empty, to the shipped pictures.
    Platform::Assets::SetRoot(std::filesystem::path(KORVANE_SOURCE_DIR) / "assets");
    std::set<size_t> seen;  // the pictures' pixels, hashed
    for (const auto& [key, size] : keys) {
        SCOPED_TRACE(key);
        auto texture = Platform::TextureLoader::Load(key);
        ASSERT_TRUE(texture);
        EXPECT_EQ(texture->GetWidth(), size);
        EXPECT_EQ(texture->GetHeight(), size);
        // This refers to the texture's own pixels, so they are hashed before the Release below.
        const auto pixels = texture->Level(0);
        const std::string_view bytes(reinterpret_cast<const char*>(pixels.data()),
                                     pixels.size() * sizeof(Platform::Color32));
        // insert() reports false for a hash already seen, which catches a picture shipped under
        // two keys.
        EXPECT_TRUE(seen.insert(std::hash<std::string_view>{}(bytes)).second)
            << "looks like another picture";
        Platform::TextureLoader::Release(texture);
    }
    // The total guards the tables themselves: an entry that is added, lost or repeated changes it,
    // and this number then has to follow.
    EXPECT_EQ(keys.size(), 139u);
}

}  // namespace
}  // namespace Korvane::Testing

namespace Korvane::Testing {
namespace {

TEST(TextureAssetsTest, TheCommittedPicturesAndTemplateAreTheGeneratorsOutput) {
    // The path is quoted so that spaces in it survive the shell, and the script's error output is
    // merged into what the test prints on failure.
    const std::string command = std::string("python3 '") + KORVANE_SOURCE_DIR +
                                "/tools/gen-rtt-textures/gen.py' --check 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    // The output is read to its end before pclose, so the script cannot stall on a full pipe or be
    // cut off while still writing.
    std::string output;
    std::array<char, 256> buffer;
    while (fgets(buffer.data(), buffer.size(), pipe)) output += buffer.data();
    // pclose gives the script's exit status, or -1 when that can't be had, and both kinds of
    // failure differ from 0.
    EXPECT_EQ(pclose(pipe), 0) << output;
}

}  // namespace
}  // namespace Korvane::Testing
