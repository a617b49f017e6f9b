#pragma once
// A sprite drawn through a mask with soft borders: when created, the
// object's sprite renderer gets its own material with the mask shader, and
// the mask picture (when set) is copied smoothness times through two
// scratch targets into a new clamped, bilinear texture given to that
// material as "_MaskTex". Without the shader (logged) the sprite keeps its
// material.

#include <memory>

#include "platform/core/Component.h"

namespace Platform {
class Material;
class SpriteRenderer;
class Texture;
class Texture2D;
}  // namespace Platform

namespace Korvane {

class SmoothBorderSpriteMask : public Platform::Component {
public:
    static constexpr const char* K_SHADER = "Custom/SmoothBorderSpriteMaskRenderer";
    static constexpr const char* K_MASK_TEXTURE = "_MaskTex";

    std::shared_ptr<Platform::Texture> sourceMask;
    int smoothness = 5;
    Platform::Ref<Platform::SpriteRenderer> _spriteRenderer;
    std::shared_ptr<Platform::Material> _maskMaterial;

    void CreateSmoothMaskMaterial();
    void UpdateMaskTexture();
    // Null without a source with pixels.
    static std::shared_ptr<Platform::Texture2D> BlurTexture(const Platform::Texture* source,
                                                            int iterations);

protected:
    void Awake() override;
};

}  // namespace Korvane
