#pragma once
// Paints one picture of one character (the hair, head, torso, hands, legs or
// beard colour, or the head or torso normal map): textured, tinted quads
// ("layers") stacked in front of the generator's own camera, rendered once
// into one of the composer's render targets when told. The first inserted
// layer is nearest the camera, in front of all later ones; a layer's weight
// travels as the alpha of its white tint. An alpha-mask quad, always just
// behind the deepest layer, writes the picture's transparency (hair, beards).
//
// The recipes (CustomizedTextureGeneratorRecipes.cpp) turn the appearance
// record into layers: style tables, keys, weights and stacking orders per
// body part. The controller (TextureGenerationController) makes eight
// generators per character from the template "Appearance/TextureGenerator",
// gives them their targets, bakes and swaps the results.
//
//   generator->SetSkin(EObjectSlot::HEAD, 1.0f, 0.4f, 0.5f);   // awaitable
//   generator->RenderInRenderTexture(composer->m_renderedHeadDiffuse);
//
// Depth is taken before the texture load, so inserts started together stack
// in the order of the calls, whatever order their textures arrive in.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/data/ItemEnums.h"
#include "platform/core/Component.h"
#include "platform/core/Task.h"
#include "platform/ui/UITypes.h"

namespace Platform {
class Camera;
class RenderTexture;
class Renderer;
class Transform;
}  // namespace Platform

namespace Korvane {

class CharacterComposer;
class CharacterCustomizableData;

class CustomizedTextureGenerator : public Platform::Component {
public:
    enum class ETextureTag : int32_t {
        HAIR_WHITE = 0,
        HAIR_RED = 1,
        HAIR_BLONDE = 2,
        HAIR_BLACK = 3,
        HEAD_NORMAL = 4,
        EYES = 5,
        FACE_PAINT = 6,
        TORSO_NORMAL = 7,
        TORSO_PAINT = 8,
        FACE_SCAR = 9,
        FACE_SCAR_NORMAL = 10,
        TORSO_SCAR = 11,
        TORSO_SCAR_NORMAL = 12,
        LEGS_NORMAL = 13,   // declared, never used
        HANDS_NORMAL = 14,  // declared, never used
        BEARD_NORMAL = 15,
        BEARD_WHITE = 16,
        BEARD_RED = 17,
        BEARD_BLONDE = 18,
        BEARD_BLACK = 19,
        EYEBROWS_NORMAL = 20,
        SKIN_HEAD_AFRICAN = 21,
        SKIN_TORSO_AFRICAN = 22,
        SKIN_HEAD_ASIAN = 23,
        SKIN_TORSO_ASIAN = 24,
        SKIN_HEAD_CAUCASIAN = 25,
        SKIN_TORSO_CAUCASIAN = 26,
        EYEBROWS_WHITE = 27,
        EYEBROWS_RED = 28,
        EYEBROWS_BLONDE = 29,
        EYEBROWS_BLACK = 30,
        WRINKLES = 31,
        WRINKLES_NORMAL = 32,
    };

    // One layer: the texture's key (which also picks the quad template, by
    // the digit after "quadType"), its tint, and the tag it stacks under.
    class Layer {
    public:
        Layer() = default;
        Layer(std::string textureName, Platform::Color color, ETextureTag tagName)
            : m_textureName(std::move(textureName)), m_color(color), m_tagName(tagName) {}
        std::string m_textureName;
        Platform::Color m_color{1, 1, 1, 1};
        ETextureTag m_tagName = ETextureTag::HAIR_WHITE;
    };
    using LayerField = std::optional<Layer>;

    static constexpr const char* K_QUAD_TYPE = "quadType";

    CustomizedTextureGenerator();
    ~CustomizedTextureGenerator() override;

    // Style tables and fixed keys (filled on construction).
    std::vector<std::string> m_beardList;
    std::vector<std::string> m_hairList;
    std::vector<std::string> m_eyebrowsList;
    std::string m_eyes;
    std::string m_wrinkles;
    std::vector<std::string> m_faceScarsList;
    std::vector<std::string> m_facePaintList;
    std::vector<std::string> m_torsoScarsList;
    std::vector<std::string> m_torsoPaintList;
    std::string m_headNormalTexture;
    std::string m_torsoNormalTexture;

    // Layer records (none until a recipe makes them).
    LayerField m_skinHeadAfricanLayer, m_skinHeadAsianLayer, m_skinHeadCaucasianLayer;
    LayerField m_skinTorsoAfricanLayer, m_skinTorsoAsianLayer, m_skinTorsoCaucasianLayer;
    LayerField m_skinHandsAfricanLayer, m_skinHandsAsianLayer, m_skinHandsCaucasianLayer;
    LayerField m_skinLegsAfricanLayer, m_skinLegsAsianLayer, m_skinLegsCaucasianLayer;
    LayerField m_eyeLayer;
    LayerField m_faceScarLayer, m_faceNormalScarLayer;
    LayerField m_facePaintLayer;
    LayerField m_torsoScarLayer, m_torsoNormalScarLayer;
    LayerField m_torsoPaintLayer;
    LayerField m_wrinklesLayer, m_wrinklesNormalLayer;
    LayerField m_eyebrowsWhiteLayer, m_eyebrowsRedLayer, m_eyebrowsBlondeLayer,
        m_eyebrowsBlackLayer;
    LayerField m_eyebrowsNormalLayer;
    LayerField m_hairWhiteLayer, m_hairRedLayer, m_hairBlondeLayer, m_hairBlackLayer;
    LayerField m_beardWhiteLayer, m_beardRedLayer, m_beardBlondeLayer, m_beardBlackLayer;
    LayerField m_beardNormalLayer;

    // Set by the template.
    Platform::Ref<Platform::Camera> m_currentCamera;
    std::vector<Platform::Ref<Platform::Renderer>> m_quadTypes;
    Platform::Ref<Platform::Transform> m_layersParent;
    Platform::Ref<Platform::Renderer> m_alphaLayer;
    // Set by the controller.
    EObjectSlot m_slot = EObjectSlot::UNKNOWN;
    bool m_normalMap = false;
    Platform::Ref<CharacterComposer> m_characterComposer;

    std::map<ETextureTag, Platform::Ref<Platform::Renderer>> m_renderersByTagName;
    float m_lastLayerDepth = 0.0f;
    float m_layerDistance = 0.1f;
    CharacterCustomizableData* m_characterCustomizableData = nullptr;
    int lastHairIndex = -1;
    int lastBeardIndex = -1;

    // ---- The stack
    // Adds the layer's quad behind every quad since the last clean, or
    // recolours (and shows) the quad already under its tag.
    Platform::Task<void> InsertLayer(Layer layer);
    // The tag must be in the stack: shows its quad and sets its tint.
    void ModifyLayer(const Layer& layer);
    void Clean();
    void CleanTag(ETextureTag tag);
    void CleanTag(const std::vector<ETextureTag>& tags);
    void DisableTag(const std::vector<ETextureTag>& tags);
    // "_alpha": the mask without texture; "": the mask hidden; else the
    // mask shown with that texture (started, nobody waits).
    void SetAlpha(std::string key);
    float GetNewDepth();
    float GetAlphaDepth() const;
    void RenderInRenderTexture(const std::shared_ptr<Platform::RenderTexture>& target);
    void Render();
    std::shared_ptr<Platform::RenderTexture> GetRenderTexture(bool normal) const;
    void Enable();
    // Nothing while the creation scene lives.
    void Disable();
    void InitializeCustomizableData();

    // ---- Recipes
    void SetEyes(Platform::Color color);
    void SetFaceScar(int index, bool normal);
    void SetFacePaint(int index);
    void SetTorsoScar(int index, bool normal);
    void SetTorsoPaint(int index);
    Platform::Task<void> SetWrinkles(bool normal, float value);
    Platform::Task<void> SetEyebrows(int index, bool normal, float white, float red, float blonde,
                                     float black);
    Platform::Task<void> SetHair(int index, float white, float red, float blonde, float black);
    Platform::Task<void> SetBeard(int index, bool normal, float white, float red, float blonde,
                                  float black);
    // A look without stubble: the head's stubble records and quads go, so the
    // next head render paints none.
    void ForgetStubble();
    // Inserted in the order caucasian, asian, african (caucasian in front).
    Platform::Task<void> SetSkin(EObjectSlot slot, std::optional<float> african = std::nullopt,
                                 std::optional<float> asian = std::nullopt,
                                 std::optional<float> caucasian = std::nullopt);
    Platform::Task<void> RenderHead();
    Platform::Task<void> RenderTorso();
    Platform::Task<void> RenderHands();
    Platform::Task<void> RenderLegs();
    Platform::Task<void> RenderEyes();
    Platform::Task<void> FirstSetup();

    // The quad template number of a key: the digit after "quadType"; -1
    // without "quadType"; out of range (logged by InsertLayer) otherwise.
    static std::optional<int> QuadTypeOf(const std::string& key, std::string* digit = nullptr);
    // The tags in the stack, front to back (nearest first), for tests and tools.
    std::vector<ETextureTag> StackOrder() const;

protected:
    void OnDestroy() override;

private:
    // A table entry; past the end (a server look we do not know) logged and "".
    const std::string& Style(const std::vector<std::string>& table, int index,
                             const char* what) const;
    Platform::Task<void> InsertIf(const LayerField& layer);
    Platform::Task<void> InsertFour(const LayerField& white, const LayerField& red,
                                    const LayerField& blonde, const LayerField& black);
    Platform::Task<void> SetAlphaTexture(std::string key);
    void StartOver();
    CharacterCustomizableData& Data();
    static bool CreationSceneLives();
};

}  // namespace Korvane
