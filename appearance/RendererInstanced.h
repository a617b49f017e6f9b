#pragma once
// A renderer with its own material property block: reads refresh the block
// from the renderer, writes go to the block and Apply hands it back.

#include <memory>
#include <string_view>
#include <vector>

#include "platform/render/MaterialPropertyBlock.h"
#include "platform/render/Renderer.h"

namespace Korvane {

class RendererInstanced {
public:
    explicit RendererInstanced(Platform::Renderer* renderer);

    Platform::Ref<Platform::Renderer> rend;
    Platform::MaterialPropertyBlock propertyBlock;

    Platform::Color GetColor(std::string_view property);
    float GetFloat(std::string_view property);
    std::shared_ptr<Platform::Texture> GetTexture(std::string_view property);
    RendererInstanced& SetColor(std::string_view property, const Platform::Color& value);
    RendererInstanced& SetFloat(std::string_view property, float value);
    RendererInstanced& SetTexture(std::string_view property,
                                  std::shared_ptr<Platform::Texture> value);
    void Apply();

    // One wrapper per renderer that exists, in order.
    static std::vector<RendererInstanced> InitializeArray(
        const std::vector<Platform::Renderer*>& renderers);

private:
    void Refresh();
};

}  // namespace Korvane
