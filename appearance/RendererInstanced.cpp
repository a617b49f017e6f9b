/*
 * Getters and setters alike first pull the renderer's current property block into the local copy,
 * so values that other code has set there are taken in. A setter then changes only that copy, and
 * the renderer receives it in Apply. When no renderer is held, the refresh and Apply do nothing
 * and the calls work on the local block alone.
 */
#include "appearance/RendererInstanced.h"

namespace Korvane {

RendererInstanced::RendererInstanced(Platform::Renderer* renderer)
    : rend(renderer ? Platform::Ref<Platform::Renderer>(renderer)
                    : Platform::Ref<Platform::Renderer>{}) {
    Refresh();
}

void RendererInstanced::Refresh() {
    if (auto* r = rend.Get())
        r->GetPropertyBlock(propertyBlock);
}

Platform::Color RendererInstanced::GetColor(std::string_view property) {
    Refresh();
    return propertyBlock.GetColor(property);
}

float RendererInstanced::GetFloat(std::string_view property) {
    Refresh();
    return propertyBlock.GetFloat(property);
}

std::shared_ptr<Platform::Texture> RendererInstanced::GetTexture(std::string_view property) {
    Refresh();
    return propertyBlock.GetTexture(property);
}

RendererInstanced& RendererInstanced::SetColor(std::string_view property,
                                               const Platform::Color& value) {
    Refresh();
    propertyBlock.SetColor(property, value);
    return *this;
}

RendererInstanced& RendererInstanced::SetFloat(std::string_view property, float value) {
    Refresh();
    propertyBlock.SetFloat(property, value);
    return *this;
}

RendererInstanced& RendererInstanced::SetTexture(std::string_view property,
                                                 std::shared_ptr<Platform::Texture> value) {
    Refresh();
    propertyBlock.SetTexture(property, std::move(value));
    return *this;
}

void RendererInstanced::Apply() {
    if (auto* r = rend.Get())
        r->SetPropertyBlock(propertyBlock);
}

std::vector<RendererInstanced> RendererInstanced::InitializeArray(
    const std::vector<Platform::Renderer*>& renderers) {
    std::vector<RendererInstanced> out;
    // Null entries are dropped, so indices can shift against the input: {a, null, b} gives two
    // wrappers, with b at index 1.
    for (Platform::Renderer* r : renderers)
        if (r)
            out.emplace_back(r);
    return out;
}

}  // namespace Korvane
