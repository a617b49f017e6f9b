/*
 * Starts every sprite renderer on one default material, which is created on first use and then
 * kept for the whole run.
 */
#include "platform/render/SpriteRenderer.h"

#include "platform/render/ShaderLibrary.h"

namespace Platform {

SpriteRenderer::SpriteRenderer() {
    SetSharedMaterial(DefaultMaterial());
}

std::shared_ptr<Material> SpriteRenderer::DefaultMaterial() {
    static const std::shared_ptr<Material> material =
        std::make_shared<Material>(Shader::K_SPRITES_DEFAULT, "Sprites-Default");
    return material;
}

}  // namespace Platform
