/*
 * Renders stacks of textured quads into an 8 x 8 target and compares the pixels with the blend
 * rule of each shader, on the row-copy path and on the triangle path. Further tests check when a
 * camera must repaint or may keep its picture, and how depth orders and clips the layers. In the
 * layer tests Quad() adds a layer, Render() draws and At() reads back; the pipeline's counters
 * describe the latest render, so they are read before the next one. A second fixture covers
 * textures loaded by key, shared and released, and a last test builds a quad from a prefab.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/Assets.h"
#include "platform/core/GameObject.h"
#include "platform/prefab/PrefabLoader.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderPipeline.h"
#include "platform/render/Texture2D.h"
#include "platform/render/TextureLoader.h"
#include "tests/support/EngineTest.h"
#include "tests/support/TempFolder.h"

namespace Platform {
namespace {

// The generators' set-up in small: an orthographic camera seeing x and y in
// -0.5..0.5 on an 8 x 8 target, cleared opaque black, and 1 x 1 quads.
class LayerCompositingTest : public Testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        auto object = GameObject::Create("Camera");
        m_camera = object->AddComponent<Camera>();
        m_camera->SetOrthographic(true);
        // Half the view height: the view is 1 x 1 unit, so a pixel is 0.125 units wide, an
        // unscaled quad covers the target exactly and an 8 x 8 texture gives one texel a pixel.
        m_camera->SetOrthographicSize(0.5f);
        m_camera->SetNearClipPlane(0.01f);
        m_camera->SetClearFlags(CameraClearFlags::SolidColor);
        m_camera->SetBackgroundColor({0, 0, 0, 1});
        // Shared between the fixture and the camera, so At() reads the very pixels the camera
        // drew.
        m_target = std::make_shared<RenderTexture>(8, 8);
        m_camera->SetTargetTexture(m_target);
    }

    static std::shared_ptr<Texture2D> Solid(int size, Color32 colour) {
        auto texture = std::make_shared<Texture2D>(size, size, TextureFormat::RGBA32, false);
        texture->SetPixels32(std::vector<Color32>(static_cast<size_t>(size) * size, colour));
        texture->Apply(false);
        return texture;
    }

    // Depth is the distance in front of the camera, so a smaller value lies nearer and is drawn
    // later. The mesh is shared by the layers but the material is new for each, so changing one
    // layer's tint leaves the others alone. The object stays in the scene when the returned
    // reference is dropped; remove it through the renderer's object.
    Ref<MeshRenderer> Quad(float depth, const char* shader, const Color& tint,
                           std::shared_ptr<Texture> texture, float scale = 1.0f) {
        auto object = GameObject::Create("Layer");
        object->GetTransform().SetPosition({0, 0, depth});
        object->GetTransform().SetLocalScale({scale, scale, 1});
        object->AddComponent<MeshFilter>(m_quad);
        auto renderer = object->AddComponent<MeshRenderer>();
        auto material = std::make_shared<Material>(shader, "layer");
        material->SetColor("_Color", tint);
        material->SetMainTexture(std::move(texture));
        renderer->SetSharedMaterials({material});
        return renderer;
    }

    Color32 At(int x, int y) const { return m_target->GetPixel32(x, y); }

    Ref<Camera> m_camera;
    std::shared_ptr<RenderTexture> m_target;
    std::shared_ptr<Mesh> m_quad = Mesh::CreateQuad();
};

// One layer over the opaque clear, drawn once by row copies (a texture of one
// texel a pixel) and once by triangles (a 4 x 4 texture): the rule is the same.
TEST_F(LayerCompositingTest, EachShaderBlendsByTexelAlphaTimesTintAlpha) {
    struct Case {
        const char* shader;
        Color tint;
        Color32 texel;
        Color32 expected;
    };
    // First case: a = 1 x 0.5, red is 255 x 0.5 = 127.5, stored as 128, and alpha is 0.5 + 1 x (1
    // - 0.5) = 1. In the last case the mask's alpha is 255 x 0.5, again 128, and the texel's 9s
    // must not show.
    const Case cases[] = {
        // Ordinary shaders composite alpha too; over opaque it stays opaque.
        {"Unlit/Tinted", {1, 1, 1, 0.5f}, {255, 0, 0, 255}, {128, 0, 0, 255}},
        // a = texel alpha x tint alpha: 0.5 x 0.5.
        {RenderPipeline::K_LAYER_SHADER, {1, 1, 1, 0.5f}, {255, 255, 255, 128}, {64, 64, 64, 255}},
        // The tint's colour multiplies the texel's.
        {RenderPipeline::K_LAYER_SHADER, {0, 1, 0, 1}, {255, 128, 255, 255}, {0, 128, 0, 255}},
        // The mask writes its alpha only; the colour below stays.
        {RenderPipeline::K_LAYER_MASK_SHADER, {1, 1, 1, 1}, {255, 255, 255, 64}, {0, 0, 0, 64}},
        {RenderPipeline::K_LAYER_MASK_SHADER, {1, 1, 1, 0.5f}, {9, 9, 9, 255}, {0, 0, 0, 128}},
    };
    for (const Case& c : cases) {
        for (int size : {8, 4}) {
            SCOPED_TRACE(std::string(c.shader) + " texture " + std::to_string(size));
            auto texture = Solid(size, c.texel);
            texture->SetFilterMode(FilterMode::Point);
            auto quad = Quad(0.1f, c.shader, c.tint, texture);
            m_camera->Render();
            // Proves that the intended path ran; otherwise both sizes could pass through the same
            // code.
            EXPECT_EQ(RenderPipeline::LastCopiedCount(), size == 8 ? 1 : 0);
            // Two opposite corners and an inner pixel are enough for a uniform layer; the corners
            // catch a quad that falls short of the target's edge.
            for (auto [x, y] : {std::pair{0, 0}, {7, 7}, {3, 5}}) {
                const Color32 got = At(x, y);
                EXPECT_NEAR(got.r, c.expected.r, 1);
                EXPECT_NEAR(got.g, c.expected.g, 1);
                EXPECT_NEAR(got.b, c.expected.b, 1);
                EXPECT_NEAR(got.a, c.expected.a, 1);
            }
            // The quad must be gone before the next case, or it would be blended into that picture
            // as well; Step() lets the destruction take effect.
            Destroy(quad->GetGameObject());
            Step();
        }
    }
}

// Row copies blend each texel by the rule on its own: every pixel of an
// 8 x 8 layer has its own colour and alpha (transparent and opaque ones
// among them) over a destination that varies too, whose alpha is not 1.
TEST_F(LayerCompositingTest, RowCopiesBlendEveryTexelByTheRule) {
    m_camera->SetBackgroundColor({0.2f, 0.4f, 0.6f, 0.5f});
    // The same seed gives the same texels, so the test can build the texture again to learn what
    // was drawn. The alpha index moves by 1 per column and 3 per row, so each row holds all eight
    // alphas in a different rotation: with seed 11 the first pixel takes index 11 % 8 = 3, alpha
    // 128.
    const auto varied = [](int seed) {
        auto texture = std::make_shared<Texture2D>(8, 8, TextureFormat::RGBA32, false);
        std::vector<Color32> pixels(64);
        const uint8_t alphas[] = {0, 255, 37, 128, 200, 1, 254, 90};
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                pixels[y * 8 + x] = {static_cast<uint8_t>(x * 36 + seed),
                                     static_cast<uint8_t>(y * 33 + seed),
                                     static_cast<uint8_t>((x * 7 + y * 13 + seed) % 256),
                                     alphas[(x + y * 3 + seed) % 8]};
        texture->SetPixels32(pixels);
        texture->Apply(false);
        return texture;
    };
    // Keeps the fraction, so the tolerance of 0.51 below asks for rounding to the nearest byte:
    // 127.5 accepts 127 and 128, but 127.2 accepts 127 alone.
    const auto toByte = [](float v) { return std::clamp(v, 0.0f, 1.0f) * 255.0f; };
    auto base = Quad(0.3f, "Unlit/Tinted", {1, 1, 1, 1}, varied(5));
    m_camera->Render();
    // Copied, because later renders overwrite the target. The base layer stays in the scene, so
    // these pixels are what each case's layer is blended over.
    const std::vector<Color32> below(m_target->Pixels().begin(), m_target->Pixels().end());

    struct Case {
        const char* shader;
        Color tint;
    };
    const Case cases[] = {
        {"Unlit/Tinted", {1, 1, 1, 1}},
        {"Unlit/Tinted", {0.3f, 0.6f, 0.9f, 0.7f}},
        {RenderPipeline::K_LAYER_SHADER, {1, 1, 1, 1}},
        {RenderPipeline::K_LAYER_SHADER, {0.8f, 0.1f, 0.5f, 0.6f}},
        // Over 1 the source still multiplies; its alpha is clamped.
        {RenderPipeline::K_LAYER_SHADER, {1.5f, 2, 0.5f, 3}},
        // Fully transparent: nothing changes.
        {RenderPipeline::K_LAYER_SHADER, {1, 1, 1, 0}},
        {RenderPipeline::K_LAYER_MASK_SHADER, {1, 1, 1, 1}},
        {RenderPipeline::K_LAYER_MASK_SHADER, {1, 1, 1, 0.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.shader) + " tint alpha " + std::to_string(c.tint.a));
        // A std::string, so that the comparisons below compare the text and not addresses.
        const std::string shader = c.shader;
        auto layer = Quad(0.1f, c.shader, c.tint, varied(11));
        m_camera->Render();
        // The base and the layer, both by row copies; a fall back to triangles would leave the row
        // path untested.
        EXPECT_EQ(RenderPipeline::LastCopiedCount(), 2);
        const auto texels = varied(11)->GetPixels32();
        const auto drawn = m_target->Pixels();
        for (int i = 0; i < 64; ++i) {
            const Color32 t = texels[i], d = below[i];
            // The colour product is not clamped before the blend, only the alpha is. With tint
            // alpha 3, a texel alpha of 37 gives a = 0.435 and one of 128 gives 1.506, clamped to
            // 1, which replaces the colour below.
            const float s[4] = {c.tint.r * t.r / 255.0f, c.tint.g * t.g / 255.0f,
                                c.tint.b * t.b / 255.0f, c.tint.a * t.a / 255.0f};
            const float a = std::clamp(s[3], 0.0f, 1.0f);
            const float dst[4] = {d.r / 255.0f, d.g / 255.0f, d.b / 255.0f, d.a / 255.0f};
            float expected[4];
            for (int k = 0; k < 3; ++k)
                expected[k] = shader == RenderPipeline::K_LAYER_MASK_SHADER
                                  ? dst[k]
                                  : s[k] * a + dst[k] * (1 - a);
            // The three rules differ most in alpha: the mask replaces it, the layer shader keeps
            // the destination's, and the ordinary shader composites it. A mask texel of 200 under
            // tint alpha 0.5 therefore writes 100, whatever was there.
            expected[3] = shader == RenderPipeline::K_LAYER_MASK_SHADER ? a
                          : shader == RenderPipeline::K_LAYER_SHADER    ? dst[3]
                                                                        : a + dst[3] * (1 - a);
            const Color32 got = drawn[i];
            SCOPED_TRACE("pixel " + std::to_string(i));
            EXPECT_NEAR(got.r, toByte(expected[0]), 0.51);
            EXPECT_NEAR(got.g, toByte(expected[1]), 0.51);
            EXPECT_NEAR(got.b, toByte(expected[2]), 0.51);
            EXPECT_NEAR(got.a, toByte(expected[3]), 0.51);
        }
        Destroy(layer->GetGameObject());
        Step();
    }
}

// A camera asked again with nothing changed may keep the picture it drew;
// every input of the picture, and the target itself, still repaint.
TEST_F(LayerCompositingTest, EveryChangeOfAnInputRepaintsTheCamera) {
    struct Case {
        const char* change;
        std::function<void(MeshRenderer&, Texture2D&)> apply;
        Color32 at44;
    };
    // Each change is applied between two renders of a white layer and judged by the pixel at (4,
    // 4).
    const Case cases[] = {
        {"nothing", [](MeshRenderer&, Texture2D&) {}, {255, 255, 255, 255}},
        {"tint",
         [](MeshRenderer& r, Texture2D&) {
             r.GetSharedMaterial()->SetColor("_Color", {0, 1, 0, 1});
         },
         {0, 255, 0, 255}},
        {"texels",
         [](MeshRenderer&, Texture2D& t) {
             // No Apply() follows, so writing the pixels must by itself count as a change of the
             // texture.
             t.SetPixels32(std::vector<Color32>(64, Color32{0, 0, 255, 255}));
         },
         {0, 0, 255, 255}},
        {"texture",
         [](MeshRenderer& r, Texture2D&) {
             r.GetSharedMaterial()->SetMainTexture(Solid(8, {255, 0, 0, 255}));
         },
         {255, 0, 0, 255}},
        {"moved",
         [](MeshRenderer& r, Texture2D&) {
             // The quad now spans x 0.25..1.25, which is columns 6 and 7. It still reaches the
             // target and is copied, but pixel 4 shows the clear colour.
             r.GetTransform().SetPosition({0.75f, 0, 0.1f});
         },
         {0, 0, 0, 255}},
        {"switched off", [](MeshRenderer& r, Texture2D&) { r.SetEnabled(false); }, {0, 0, 0, 255}},
        {"background",
         [this](MeshRenderer& r, Texture2D&) {
             // The opaque layer would hide the background, so it is switched off to let the new
             // colour show.
             r.SetEnabled(false);
             m_camera->SetBackgroundColor({1, 0, 0, 1});
         },
         {255, 0, 0, 255}},
        // The target written by someone else is painted again.
        {"target",
         [this](MeshRenderer&, Texture2D&) {
             m_target->SetPixel32(4, 4, {1, 2, 3, 4});
         },
         {255, 255, 255, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        auto texture = Solid(8, {255, 255, 255, 255});
        auto quad = Quad(0.1f, RenderPipeline::K_LAYER_SHADER, {1, 1, 1, 1}, texture);
        // The "background" case leaves red behind; without this reset, cases that uncover the
        // clear colour would depend on their order.
        m_camera->SetBackgroundColor({0, 0, 0, 1});
        m_camera->Render();
        // Pins the starting picture, so that the second render is compared with a known white
        // pixel.
        ASSERT_EQ(At(4, 4), (Color32{255, 255, 255, 255}));
        c.apply(*quad, *texture);
        m_camera->Render();
        EXPECT_EQ(At(4, 4), c.at44);
        // Holds for the "nothing" case too: a camera that keeps its picture must still report the
        // layer as copied.
        EXPECT_EQ(RenderPipeline::LastCopiedCount(), quad->IsEnabled() ? 1 : 0);
        Destroy(quad->GetGameObject());
        Step();
    }
}

// The generators' stacks stand side by side before their cameras: a quad
// wholly beside the target (even one touching its border) neither paints
// nor repaints it, one reaching in by a column does both.
TEST_F(LayerCompositingTest, OnlyQuadsReachingTheTargetRepaintIt) {
    struct Case {
        const char* where;
        float x;
        bool repaints;
    };
    // A quad is 1 wide and the view ends at 0.5. Centred at 1.0 it begins at 0.5 and only touches
    // the border; centred at 0.875 it begins at 0.375 and covers the last column, x = 7.
    const Case cases[] = {
        {"right, touching the border", 1.0f, false},
        {"left, touching the border", -1.0f, false},
        {"far above", 0.0f, false},
        {"one column in", 0.875f, true},
    };
    auto inside =
        Quad(0.2f, RenderPipeline::K_LAYER_SHADER, {1, 1, 1, 1}, Solid(8, {255, 255, 255, 255}));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        auto beside = Quad(0.1f, RenderPipeline::K_LAYER_SHADER, {1, 0, 0, 1},
                           Solid(8, {255, 255, 255, 255}));
        // An x of 0 marks the "far above" case, which is moved up by 3 instead of sideways.
        beside->GetTransform().SetPosition({c.x, c.x == 0.0f ? 3.0f : 0.0f, 0.1f});
        m_camera->Render();
        const std::vector<Color32> before(m_target->Pixels().begin(), m_target->Pixels().end());
        const uint64_t version = m_target->ContentVersion();
        // The drawn count includes the quad beside the target, while the copied count takes in
        // just the layers that reach it.
        EXPECT_EQ(RenderPipeline::LastDrawnCount(), 2);
        EXPECT_EQ(RenderPipeline::LastCopiedCount(), c.repaints ? 2 : 1);
        EXPECT_EQ(At(7, 4), c.repaints ? (Color32{255, 0, 0, 255}) : (Color32{255, 255, 255, 255}));
        EXPECT_EQ(At(0, 4), (Color32{255, 255, 255, 255}));

        // Changes an input of the second quad alone, so a new content version can come from
        // nothing else.
        beside->GetSharedMaterial()->SetColor("_Color", {0, 0, 1, 1});
        m_camera->Render();
        EXPECT_EQ(m_target->ContentVersion() != version, c.repaints);
        // Pixels are compared only where no repaint is due; in the remaining case the last column
        // turns from red to blue.
        if (!c.repaints) {
            const auto after = m_target->Pixels();
            EXPECT_TRUE(std::equal(before.begin(), before.end(), after.begin(), after.end()));
        }
        Destroy(beside->GetGameObject());
        Step();
    }
}

// Without a clear the picture also depends on what the target held: each
// render blends the layer once more.
TEST_F(LayerCompositingTest, ACameraThatDoesNotClearBlendsAgainEachRender) {
    Quad(0.1f, "Unlit/Tinted", {1, 1, 1, 0.5f}, Solid(8, {255, 255, 255, 255}));
    m_camera->Render();
    ASSERT_NEAR(At(4, 4).r, 128, 1);
    // From here each render starts from the last result: 0.5 x 255 + 0.5 x 128 is about 191, and
    // 0.5 x 255 + 0.5 x 191 is 223. A camera that reused its picture would stay at 128.
    m_camera->SetClearFlags(CameraClearFlags::Nothing);
    m_camera->Render();
    EXPECT_NEAR(At(4, 4).r, 191, 1);
    m_camera->Render();
    EXPECT_NEAR(At(4, 4).r, 223, 1);
}

TEST_F(LayerCompositingTest, StackIsDrawnBackToFrontOverTheMask) {
    // Half the mask transparent: the left four columns.
    auto mask = std::make_shared<Texture2D>(8, 8, TextureFormat::RGBA32, false);
    std::vector<Color32> maskPixels(64);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            maskPixels[y * 8 + x] = {255, 255, 255, x < 4 ? uint8_t{0} : uint8_t{255}};
    mask->SetPixels32(maskPixels);
    // The mask is the farthest layer and sets alpha to 0 on the left and 255 on the right. Blue
    // then covers the colour and red at half alpha mixes to 128, 0, 128; neither touches alpha.
    // Red drawn before blue would end as pure blue.
    Quad(0.4f, RenderPipeline::K_LAYER_MASK_SHADER, {1, 1, 1, 1}, mask);
    Quad(0.3f, RenderPipeline::K_LAYER_SHADER, {1, 1, 1, 1}, Solid(8, {0, 0, 255, 255}));
    Quad(0.1f, RenderPipeline::K_LAYER_SHADER, {1, 1, 1, 0.5f}, Solid(8, {255, 0, 0, 255}));
    m_camera->Render();
    EXPECT_EQ(RenderPipeline::LastCopiedCount(), 3);
    EXPECT_EQ(At(1, 4), (Color32{128, 0, 128, 0}));  // colour kept, transparent
    EXPECT_EQ(At(6, 4), (Color32{128, 0, 128, 255}));
}

TEST_F(LayerCompositingTest, HalfSizeQuadCoversExactlyItsPixels) {
    // A half-size quad: 4 x 4 pixels in the middle, texture 4 x 4 (copied).
    auto texture = Solid(4, {255, 255, 255, 255});
    // Scaled by 0.5, the quad spans -0.25..0.25, which is columns and rows 2 to 5, so a 4 x 4
    // texture again has one texel a pixel.
    auto copied = Quad(0.1f, RenderPipeline::K_LAYER_SHADER, {1, 1, 1, 1}, texture, 0.5f);
    m_camera->Render();
    EXPECT_EQ(RenderPipeline::LastCopiedCount(), 1);
    int covered = 0;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) covered += At(x, y).r == 255 ? 1 : 0;
    EXPECT_EQ(covered, 16);
    // With the count of 16, these corner checks fix the place: (2, 2) and (5, 5) are the outermost
    // covered pixels on the diagonal, (1, 1) and (6, 6) the first ones outside.
    EXPECT_EQ(At(2, 2).r, 255);
    EXPECT_EQ(At(5, 5).r, 255);
    EXPECT_EQ(At(1, 1).r, 0);
    EXPECT_EQ(At(6, 6).r, 0);
}

TEST_F(LayerCompositingTest, FarPlaneClipsDeeperLayers) {
    m_camera->SetFarClipPlane(0.25f);
    Quad(0.2f, RenderPipeline::K_LAYER_SHADER, {1, 1, 1, 1}, Solid(8, {0, 255, 0, 255}));
    Quad(0.3f, RenderPipeline::K_LAYER_SHADER, {1, 1, 1, 1}, Solid(8, {255, 0, 0, 255}));
    // Nearer than the near plane at 0.01 from SetUp(). As the nearest layer it would cover the
    // green one if it were drawn.
    Quad(0.005f, RenderPipeline::K_LAYER_SHADER, {1, 1, 1, 1}, Solid(8, {0, 0, 255, 255}));
    m_camera->Render();
    EXPECT_EQ(At(4, 4), (Color32{0, 255, 0, 255}));
}

// ---- Textures by key

class TextureLoaderTest : public Testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The folder has to exist first, because opening an output stream does not create
        // directories.
        std::filesystem::create_directories(m_root.Path() / "Textures");
        Assets::SetRoot(m_root.Path());
        // The loader's counts are shared by the whole process, so they are reset for each test.
        TextureLoader::ResetCounts();
    }
    void Write(const std::string& key, const std::vector<uint8_t>& bytes) {
        std::ofstream out(m_root.Path() / "Textures" / (key + ".png"), std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
    }
    static std::vector<uint8_t> Png(Color32 colour) {
        Texture2D texture(2, 2, TextureFormat::RGBA32, false);
        texture.SetPixels32(std::vector<Color32>(4, colour));
        return texture.EncodeToPNG();
    }
    // Advances frames until the task is done, ten at most, so a load that never finishes fails the
    // test and does not hang it.
    template <class T>
    T Await(Task<T> task) {
        for (int i = 0; i < 10 && !task.IsDone(); ++i) Step();
        // EXPECT and not ASSERT, because ASSERT returns without a value and would not compile in a
        // function that returns one.
        EXPECT_TRUE(task.IsDone());
        return task.Result();
    }
    Testing::TempFolder m_root;
};

TEST_F(TextureLoaderTest, HeldKeySharesItsTextureAndReleaseKeepsShownPixels) {
    Write("rtt_red", Png({255, 0, 0, 255}));
    auto first = Await(TextureLoader::LoadAsync("rtt_red"));
    ASSERT_TRUE(first);
    EXPECT_EQ(first->GetPixel(1, 1), (Color{1, 0, 0, 1}));
    auto second = Await(TextureLoader::LoadAsync("rtt_red"));
    EXPECT_EQ(second.get(), first.get());
    // Two loads of one key count as one held texture, whereas LoadCount() at the end counts both
    // requests.
    EXPECT_EQ(TextureLoader::HeldCount(), 1u);

    // A material keeps showing it after both loads are released.
    Material shown;
    shown.SetMainTexture(first);
    // Watches the texture without owning it, so its expiry shows when the last owner lets go.
    std::weak_ptr<Texture2D> watch = first;
    // Release() also empties the caller's pointer. After both releases the material is the sole
    // owner, so clearing its texture must free the pixels; a reference left in the loader would
    // keep them alive.
    TextureLoader::Release(first);
    TextureLoader::Release(second);
    EXPECT_FALSE(first);
    EXPECT_EQ(TextureLoader::HeldCount(), 0u);
    ASSERT_FALSE(watch.expired());
    EXPECT_EQ(watch.lock()->GetPixels32(), std::vector<Color32>(4, Color32{255, 0, 0, 255}));
    shown.SetMainTexture(nullptr);
    EXPECT_TRUE(watch.expired());
    EXPECT_EQ(TextureLoader::LoadCount(), 2u);
}

TEST_F(TextureLoaderTest, MissingBrokenAndRefusedKeysGiveNothing) {
    // Begins like a PNG but ends after seven bytes, so the file is found and the failure comes
    // from decoding.
    Write("rtt_broken", {0x89, 'P', 'N', 'G', 1, 2, 3});
    for (const char* key : {"rtt_missing", "rtt_broken", "../rtt_escape"}) {
        SCOPED_TRACE(key);
        EXPECT_FALSE(Await(TextureLoader::LoadAsync(key)));
        EXPECT_FALSE(TextureLoader::Load(key));
    }
    // A failed load must leave no entry behind that would count as held.
    EXPECT_EQ(TextureLoader::HeldCount(), 0u);
}

TEST_F(LayerCompositingTest, PrefabPrimitiveQuadCarriesItsGeometry) {
    auto asset = PrefabLoader::Parse(
        "Test/Quad",
        R"({"name": "Q", "components": [{"type": "MeshFilter", "fields": {"mesh": {"name": "Layer", "primitive": "Quad"}}}]})");
    ASSERT_TRUE(asset);
    auto object = asset->Instantiate();
    ASSERT_TRUE(object);
    auto mesh = object->GetComponent<MeshFilter>()->GetSharedMesh();
    ASSERT_TRUE(mesh);
    // The name comes from the prefab's own field and not from the primitive; the geometry is that
    // of a quad, four corners and two triangles of three indices.
    EXPECT_EQ(mesh->GetName(), "Layer");
    EXPECT_EQ(mesh->GetVertices().size(), 4u);
    EXPECT_EQ(mesh->GetTriangles().size(), 6u);
}

}  // namespace
}  // namespace Platform
