/*
 * Copies one picture over another, texel for texel when the sizes match and by sampling otherwise.
 */
#include "platform/render/Graphics.h"

#include <algorithm>
#include <span>

#include "platform/core/Log.h"
#include "platform/render/RenderTexture.h"

namespace Platform::Graphics {

bool Blit(const Texture& source, RenderTexture& destination) {
    if (source.TopLevelPixels().empty()) {
        Log::Warning("Graphics", "Blit: the source \"" + source.GetName() + "\" has no pixels");
        return false;
    }
    // Copying a picture onto itself changes nothing and counts as success.
    if (&source == &destination)
        return true;
    if (!destination.Create())
        return false;
    const int width = destination.GetWidth();
    const int height = destination.GetHeight();
    // Taken only after Create has succeeded, so there is storage to write to.
    std::span<Color32> out = destination.MutablePixels();
    if (source.GetWidth() == width && source.GetHeight() == height) {
        std::span<const Color32> in = source.TopLevelPixels();
        std::copy(in.begin(), in.end(), out.begin());
        return true;
    }
    // The half offset samples at pixel centres: a destination 2 wide reads the source at 0.25 and
    // 0.75, not at its left edge.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            out[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)] =
                ToColor32(
                    source.Sample((static_cast<float>(x) + 0.5f) / static_cast<float>(width),
                                  (static_cast<float>(y) + 0.5f) / static_cast<float>(height)));
    return true;
}

}  // namespace Platform::Graphics
