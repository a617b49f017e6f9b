/*
 * Gives the object's sprite renderer a mask material and fills its mask texture with a processed
 * copy of the source mask. Awake creates the material first, because UpdateMaskTexture has nothing
 * to write to without it and returns at once. After that, UpdateMaskTexture can be called again to
 * rebuild the texture from the current source and smoothness.
 */
#include "creation/SmoothBorderSpriteMask.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/render/Graphics.h"
#include "platform/render/Material.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/ShaderLibrary.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Texture2D.h"

namespace Korvane {

namespace {

constexpr const char* K_TAG = "SmoothBorderSpriteMask";

// The restored target even when reading fails half way.
class ActiveTarget {
public:
    explicit ActiveTarget(std::shared_ptr<Platform::RenderTexture> target)
        : m_previous(Platform::RenderTexture::GetActive()) {
        Platform::RenderTexture::SetActive(std::move(target));
    }
    // Puts back the target that was active at construction. Copying is disabled because a second
    // copy would restore it twice.
    ~ActiveTarget() { Platform::RenderTexture::SetActive(std::move(m_previous)); }
    ActiveTarget(const ActiveTarget&) = delete;
    ActiveTarget& operator=(const ActiveTarget&) = delete;

private:
    std::shared_ptr<Platform::RenderTexture> m_previous;
};

}  // namespace

void SmoothBorderSpriteMask::Awake() {
    CreateSmoothMaskMaterial();
}

void SmoothBorderSpriteMask::CreateSmoothMaskMaterial() {
    _spriteRenderer = GetComponent<Platform::SpriteRenderer>();
    const std::string* shader = Platform::Shader::Find(K_SHADER);
    if (!shader) {
        Platform::Log::Error(K_TAG, "Could not find Custom/SmoothBorderSpriteMaskRenderer shader.");
        return;
    }
    _maskMaterial = std::make_shared<Platform::Material>(*shader, "SmoothBorderSpriteMask");
    if (Platform::SpriteRenderer* renderer = _spriteRenderer.Get())
        renderer->SetMaterial(_maskMaterial);
    else
        Platform::Log::Warning(K_TAG, "no sprite renderer on \"" + GetGameObject().GetName() +
                                          "\" to give the mask material to");
    if (sourceMask)
        UpdateMaskTexture();
}

void SmoothBorderSpriteMask::UpdateMaskTexture() {
    if (!_maskMaterial)
        return;
    // When no texture could be made, the material keeps the mask it had.
    if (std::shared_ptr<Platform::Texture2D> mask = BlurTexture(sourceMask.get(), smoothness))
        _maskMaterial->SetTexture(K_MASK_TEXTURE, std::move(mask));
}

// Copies the source into one render target, bounces it between two, and reads the result back into
// a new texture of the same size. Returns null for a missing source or one without pixels.
std::shared_ptr<Platform::Texture2D> SmoothBorderSpriteMask::BlurTexture(
    const Platform::Texture* source, int iterations) {
    if (!source || source->TopLevelPixels().empty()) {
        Platform::Log::Warning(K_TAG, "the mask has no pixels; no mask texture made");
        return nullptr;
    }
    const int width = source->GetWidth();
    const int height = source->GetHeight();
    auto first = std::make_shared<Platform::RenderTexture>(width, height);
    auto second = std::make_shared<Platform::RenderTexture>(width, height);
    Platform::Graphics::Blit(*source, *first);
    // Each round goes there and back, so the picture always ends in first: 3 iterations make 6
    // blits. With zero or fewer the source is copied unchanged by this loop.
    for (int i = 0; i < iterations; ++i) {
        Platform::Graphics::Blit(*first, *second);
        Platform::Graphics::Blit(*second, *first);
    }
    const auto* picture = dynamic_cast<const Platform::Texture2D*>(source);
    auto result = std::make_shared<Platform::Texture2D>(
        width, height, picture ? picture->GetFormat() : Platform::TextureFormat::RGBA32, false);
    result->SetWrapMode(Platform::TextureWrapMode::Clamp);
    result->SetFilterMode(Platform::FilterMode::Bilinear);
    {
        // ReadPixels reads from the active target, so first is made active for this block only.
        // The block ends before first is released, so the earlier target is active again by then.
        ActiveTarget active(first);
        result->ReadPixels({0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height)}, 0,
                           0, false);
    }
    result->Apply(false);
    first->Release();
    second->Release();
    return result;
}

}  // namespace Korvane
