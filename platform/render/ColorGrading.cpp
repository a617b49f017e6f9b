/*
 * Maps colours through a look-up strip and applies that to a whole render target. Apply loads the
 * strip when the key changes, keeps it in m_lut, and passes each pixel through Grade, which blends
 * the eight nearest entries.
 */
#include "platform/render/ColorGrading.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <span>

#include "platform/core/Assets.h"
#include "platform/core/Log.h"
#include "platform/render/ColorSpace.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Texture2D.h"

namespace Platform {
namespace {

constexpr const char* K_TAG = "ColorGrading";
constexpr int K_MAX_STRIP = 64;

Color Mix(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1.0f};
}

// Non-finite input becomes 0, since Grade casts the result to an integer index and a NaN has no
// valid conversion.
float Unit(float v) {
    return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f;
}

// The strip texture by key, as the file names it or as a PNG beside it.
std::shared_ptr<Texture2D> LoadStrip(const std::string& key) {
    std::optional<std::string> bytes = Assets::ReadBytes(key);
    if (!bytes)
        bytes = Assets::ReadBytes(key + ".png");
    if (!bytes)
        return nullptr;
    auto texture = std::make_shared<Texture2D>(1, 1, TextureFormat::RGBA32, false);
    const std::span<const uint8_t> data(reinterpret_cast<const uint8_t*>(bytes->data()),
                                        bytes->size());
    if (!texture->LoadImage(data))
        return nullptr;
    return texture;
}

}  // namespace

// The height gives N and the width must be its square: 1024 x 32 gives 32, while 512 x 32 gives 0.
int ColorGrading::StripSize(const Texture2D& lut) {
    const int n = lut.GetHeight();
    if (n < 2 || n > K_MAX_STRIP || lut.GetWidth() != n * n || !lut.IsReadable())
        return 0;
    return n;
}

Color ColorGrading::Grade(const Color& colour, const Texture2D& lut) {
    const int n = StripSize(lut);
    if (n == 0)
        return colour;
    const float top = static_cast<float>(n - 1);
    const float r = Unit(colour.r) * top;
    const float g = Unit(colour.g) * top;
    const float b = Unit(colour.b) * top;
    const int r0 = static_cast<int>(r);
    const int g0 = static_cast<int>(g);
    const int b0 = static_cast<int>(b);
    // At full red r0 is already the last entry, so the neighbour is held there instead of running
    // into the next slice.
    const int r1 = std::min(r0 + 1, n - 1);
    const int g1 = std::min(g0 + 1, n - 1);
    const int b1 = std::min(b0 + 1, n - 1);
    auto at = [&](int ri, int gi, int bi) { return lut.GetPixel(bi * n + ri, gi); };
    auto slice = [&](int bi) {
        return Mix(Mix(at(r0, g0, bi), at(r1, g0, bi), r - r0),
                   Mix(at(r0, g1, bi), at(r1, g1, bi), r - r0), g - g0);
    };
    // With N = 32, blue 0.5 becomes 15.5, so slices 15 and 16 are mixed half and half. Mix sets
    // alpha to 1, hence the restore below.
    Color graded = Mix(slice(b0), slice(b1), b - b0);
    graded.a = colour.a;
    return graded;
}

bool ColorGrading::Apply(RenderTexture& target) {
    if (lookUpTexture.empty())
        return false;
    if (lookUpTexture != m_loadedKey) {
        // The key is remembered before loading, so a failing one is neither loaded nor logged
        // again until lookUpTexture changes.
        m_loadedKey = lookUpTexture;
        m_lut = LoadStrip(lookUpTexture);
        if (!m_lut || StripSize(*m_lut) == 0) {
            m_lut.reset();
            Log::Warning(K_TAG, "\"" + lookUpTexture +
                                    "\" is no look-up strip; the image keeps its colours");
        }
    }
    if (!m_lut || !target.IsCreated())
        return false;
    for (Color32& pixel : target.MutablePixels()) pixel = ToColor32(Grade(ToColor(pixel), *m_lut));
    return true;
}

}  // namespace Platform
