#pragma once
// The per-character owner of the eight texture generators (six colour
// pictures: hair, head, torso, hands, legs, beard; two normal maps: head,
// torso). It makes them from the generator template, binds each to its
// render target in the composer, has them paint the appearance record, lets
// the fighter re-dress the model, then bakes the painted targets into
// ordinary textures, swaps those into the materials and releases the
// targets. The start-up render sequences and the creation scene drive it
// step by step:
//
//   controller->InstantiateTextures();
//   co_await controller->AssignRenderTextures();
//   co_await controller->RenderCustomizedTextures();
//   co_await controller->UpdateCharacterParts(true);
//   co_await controller->DisableCameras();     // baked, released, OnTextureRendered
//
// The stacks stay in the generators after the release: a later
// AssignRenderTextures draws the same picture into the re-made targets
// without loading anything. A baked copy replaced by a later bake is freed
// as soon as no material shows it any more (shared ownership).
//
// The generators of the player (character index 0) stand at x 0 to 10, the
// opponent's at -50 to -40; colour generators at y -50, normal ones at -52.

#include <memory>
#include <vector>

#include "foundation/data/ItemEnums.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Task.h"
#include "platform/prefab/PrefabAsset.h"

namespace Platform {
class RenderTexture;
class Texture2D;
}  // namespace Platform

namespace Korvane {

class CharacterComposer;
class CharacterCustomizableData;
class CustomizedTextureGenerator;

class TextureGenerationController : public Platform::Component {
public:
    static constexpr const char* K_GENERATOR_TEMPLATE = "Appearance/TextureGenerator";

    using TexturePtr = std::shared_ptr<Platform::Texture2D>;
    using TargetPtr = std::shared_ptr<Platform::RenderTexture>;
    using GeneratorRef = Platform::Ref<CustomizedTextureGenerator>;

    // Nothing raises it; kept for subscribers.
    static inline Platform::Event<> OnTextureGenerationInit;
    // After every release, by whichever controller releases.
    static inline Platform::Event<> OnTextureRendered;

    Platform::Ref<CharacterComposer> m_charComposer;
    // The generator template; K_GENERATOR_TEMPLATE is loaded when unset.
    Platform::PrefabAssetPtr m_textureGenerator;
    GeneratorRef m_texGenHair, m_texGenHead, m_texGenHeadNormal, m_texGenTorso, m_texGenTorsoNormal,
        m_texGenHands, m_texGenLegs, m_texGenBeard;
    bool m_isInit = false;
    std::vector<GeneratorRef> m_gens;
    std::vector<GeneratorRef> m_normalGens;
    TexturePtr hairTex, headTex, torsoTex, handsTex, legsTex, beardTex;
    CharacterCustomizableData* m_characterCustomizableData = nullptr;

    void InstantiateTextures();
    Platform::Task<void> AssignRenderTextures();
    void AssignRenderTexture(EObjectSlot slot, CustomizedTextureGenerator* colour,
                             const TargetPtr& colourTarget, CustomizedTextureGenerator* normal,
                             const TargetPtr& normalTarget);
    Platform::Task<void> RenderCustomizedTextures();
    Platform::Task<void> Render();
    Platform::Task<void> UpdateCharacterParts(bool update);
    Platform::Task<void> DisableCameras();
    void DisableCamera(EObjectSlot slot, CustomizedTextureGenerator* generator, TexturePtr& baked,
                       const TargetPtr& colourTarget);
    Platform::Task<void> ReleaseRenderTextures();
    void PrepareTextureToBeReleased(std::vector<TargetPtr>& toRelease,
                                    CustomizedTextureGenerator* generator, TexturePtr* baked,
                                    const TargetPtr& target);
    void AssignCharacterCustomizableData();
    CharacterCustomizableData& GetCharacterCustomizableData() const;
    void Destroy();

    // Generators in the order hair, head, head normal, torso, torso normal,
    // hands, legs, beard (null where missing).
    std::vector<CustomizedTextureGenerator*> AllGenerators() const;

protected:
    void Awake() override;

private:
    void ApplyFacialShape();
    float BaseX() const;
};

}  // namespace Korvane
