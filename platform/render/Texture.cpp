/*
 * Gives each texture a checked size and a content version, and reads single colours from the
 * top-level pixels its subclass supplies through TopLevel. Texel and Sample pass positions through
 * WrapIndex, so one outside the picture still lands on a stored texel.
 */
#include "platform/render/Texture.h"

#include <atomic>
#include <cmath>
#include <string>

#include "platform/core/Log.h"

namespace Platform {

namespace {
// Starts at 1, so no constructed texture holds version 0.
std::atomic<uint64_t> g_nextContentVersion{1};
}

void Texture::ContentChanged() {
    // Relaxed order is enough to make the numbers unique, but it does not publish pixel writes to
    // other threads.
    m_contentVersion = g_nextContentVersion.fetch_add(1, std::memory_order_relaxed);
}

bool Texture::IsValidSize(int width, int height) {
    return width >= 1 && height >= 1 && width <= kMaxSize && height <= kMaxSize;
}

Texture::Texture(int width, int height, const char* kind) {
    // Comes before the size check, so a refused, empty texture has its own version too.
    ContentChanged();
    if (IsValidSize(width, height)) {
        m_width = width;
        m_height = height;
    } else {
        Log::Error("Render", std::string(kind) + " of size " + std::to_string(width) + " x " +
                                 std::to_string(height) + " refused; sides must be 1.." +
                                 std::to_string(kMaxSize));
    }
}

Texture::~Texture() = default;

int WrapIndex(int i, int n, TextureWrapMode mode) {
    if (i >= 0 && i < n)
        return i;
    if (n <= 0)
        return 0;
    switch (mode) {
        case TextureWrapMode::Clamp:
            return i < 0 ? 0 : (i >= n ? n - 1 : i);
        case TextureWrapMode::Mirror: {
            // One period is the row forwards, then backwards. With n = 4, index 4 gives 8 - 1 - 4
            // = 3, and -1 becomes 7 and then 0.
            const int period = 2 * n;
            int m = i % period;
            if (m < 0)
                m += period;
            return m < n ? m : period - 1 - m;
        }
        case TextureWrapMode::MirrorOnce: {
            // Mirrored once around the origin, clamped beyond.
            int m = i < 0 ? -i - 1 : i;
            return m >= n ? n - 1 : m;
        }
        case TextureWrapMode::Repeat:
        default: {
            // The remainder of a negative index is negative or zero: with n = 4, -1 stays -1 and
            // needs 4 added to reach 3.
            int m = i % n;
            return m < 0 ? m + n : m;
        }
    }
}

Color32 Texture::Texel(int x, int y) const {
    auto pixels = TopLevel();
    if (pixels.empty() || m_width <= 0 || m_height <= 0)
        return {};
    const int wx = WrapIndex(x, m_width, m_wrapMode);
    const int wy = WrapIndex(y, m_height, m_wrapMode);
    return pixels[static_cast<size_t>(wy) * m_width + wx];
}

Color Texture::Sample(float u, float v) const {
    const auto pixels = TopLevel();
    if (pixels.empty() || !std::isfinite(u) || !std::isfinite(v))
        return Colors::Clear;
    // Keep coordinates in a range where the float-to-int casts are defined.
    if (std::abs(u) > 4096.0f)
        u = std::fmod(u, 4096.0f);
    // 4096 is an even whole number of pictures, so Repeat and Mirror still land on the same texel.
    if (std::abs(v) > 4096.0f)
        v = std::fmod(v, 4096.0f);
    const int w = m_width;
    const int h = m_height;
    const auto at = [&](int x, int y) {
        return pixels[static_cast<size_t>(WrapIndex(y, h, m_wrapMode)) * w +
                      WrapIndex(x, w, m_wrapMode)];
    };
    // Texel centres lie at half positions, hence the 0.5. With w = 4, u = 0.5 gives x = 1.5, an
    // equal mix of texels 1 and 2; the point filter adds the half back and takes texel 2.
    const float x = u * w - 0.5f;
    const float y = v * h - 0.5f;
    if (m_filterMode == FilterMode::Point)
        return ToColor(
            at(static_cast<int>(std::floor(x + 0.5f)), static_cast<int>(std::floor(y + 0.5f))));
    // Trilinear also ends up here, since just the top level is read.
    const int x0 = static_cast<int>(std::floor(x));
    const int y0 = static_cast<int>(std::floor(y));
    const float fx = x - x0;
    const float fy = y - y0;
    const Color c00 = ToColor(at(x0, y0));
    const Color c10 = ToColor(at(x0 + 1, y0));
    const Color c01 = ToColor(at(x0, y0 + 1));
    const Color c11 = ToColor(at(x0 + 1, y0 + 1));
    return (c00 * (1.0f - fx) + c10 * fx) * (1.0f - fy) + (c01 * (1.0f - fx) + c11 * fx) * fy;
}

}  // namespace Platform
