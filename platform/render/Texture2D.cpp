/*
 * Holds a picture in CPU memory as a list of mip levels, level 0 being the full size, and copies
 * pixels between it and callers, the active render target and PNG data. The setters and ReadPixels
 * pass colours through Stored, which applies the format's alpha rule, and mark the texture dirty.
 * They change a single level; Apply then rebuilds the smaller ones from level 0 and clears the
 * mark. LoadImage replaces the size, the format and every level, and calls Apply itself.
 */
#include "platform/render/Texture2D.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "platform/core/Log.h"
#include "platform/render/RenderTexture.h"

// stb stays in this file; static so no other user of stb clashes with it.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

namespace Platform {

// Counts the levels until the longer side reaches 1, rounding down as the shifts in Allocate do: 8
// x 4 goes 8, 4, 2, 1 and has 4 levels, 5 x 3 goes 5, 2, 1 and has 3.
int FullMipCount(int width, int height) {
    int side = std::max(width, height);
    int count = 1;
    while (side > 1) {
        side /= 2;
        ++count;
    }
    return count;
}

Texture2D::Texture2D(int width, int height, TextureFormat format, bool mipChain)
    : Texture(width, height, "Texture2D"), m_format(format), m_mipChain(mipChain) {
    // Asks the base for the size instead of using the arguments: after a refused size both sides
    // are 0 and no level is made.
    Allocate(GetWidth(), GetHeight(), mipChain);
}

// Replaces all levels but does not record the size. MipWidth, MipHeight and RebuildMips work from
// GetWidth and GetHeight, so those must already agree with the arguments.
void Texture2D::Allocate(int width, int height, bool mipChain) {
    ContentChanged();
    m_levels.clear();
    if (width <= 0 || height <= 0)
        return;
    const int count = mipChain ? FullMipCount(width, height) : 1;
    // The fill colour goes through Stored as well, so a new RGB24 texture has alpha 255 from the
    // start.
    const Color32 initial = Stored(Color32{});
    for (int mip = 0; mip < count; ++mip) {
        // Stops the shorter side from shifting down to 0: 8 x 2 is followed by 4 x 1, 2 x 1 and 1
        // x 1.
        const int w = std::max(1, width >> mip);
        const int h = std::max(1, height >> mip);
        m_levels.emplace_back(static_cast<size_t>(w) * h, initial);
    }
}

int Texture2D::MipWidth(int mip) const {
    return ValidLevel(mip) ? std::max(1, GetWidth() >> mip) : 0;
}

int Texture2D::MipHeight(int mip) const {
    return ValidLevel(mip) ? std::max(1, GetHeight() >> mip) : 0;
}

// Forces alpha to 255 for RGB24 when a colour is written, so that readers can use the stored alpha
// without asking for the format.
Color32 Texture2D::Stored(Color32 color) const {
    if (m_format == TextureFormat::RGB24)
        color.a = 255;
    return color;
}

// The text passed in names the refused operation in the log. Callers that test ValidLevel first
// give up on a missing level without logging.
bool Texture2D::CanAccess(const char* what) const {
    if (!m_readable) {
        Log::Error("Render", std::string("Texture2D \"") + GetName() +
                                 "\" is not readable: " + what + " refused");
        return false;
    }
    return true;
}

// Makes no readability check, so an unreadable texture still shows its pixels here. The span views
// the level's own storage and must not be kept across a call that allocates the levels again.
std::span<const Color32> Texture2D::Level(int mip) const {
    if (!ValidLevel(mip))
        return {};
    return m_levels[static_cast<size_t>(mip)];
}

Color Texture2D::GetPixel(int x, int y, int mip) const {
    if (!ValidLevel(mip) || !CanAccess("GetPixel"))
        return Colors::Clear;
    const int w = MipWidth(mip);
    const int h = MipHeight(mip);
    // Reads outside the level wrap, whereas SetPixel drops such positions.
    const int wx = WrapIndex(x, w, GetWrapMode());
    const int wy = WrapIndex(y, h, GetWrapMode());
    return ToColor(m_levels[static_cast<size_t>(mip)][static_cast<size_t>(wy) * w + wx]);
}

Color Texture2D::GetPixelBilinear(float u, float v, int mip) const {
    if (!ValidLevel(mip) || !CanAccess("GetPixelBilinear") || !std::isfinite(u) ||
        !std::isfinite(v))
        return Colors::Clear;
    const int w = MipWidth(mip);
    const int h = MipHeight(mip);
    // The remainder keeps the product within 4096 * 8192 = 33554432, which an int can hold. At u =
    // 0 the result is x = -0.5, so x0 is -1 and fx is 0.5: under Repeat, the last and first
    // columns mix equally.
    const float x = std::fmod(u, 4096.0f) * w - 0.5f;
    const float y = std::fmod(v, 4096.0f) * h - 0.5f;
    const int x0 = static_cast<int>(std::floor(x));
    const int y0 = static_cast<int>(std::floor(y));
    const float fx = x - x0;
    const float fy = y - y0;
    // Each neighbour goes through GetPixel, which wraps x0 - or x0 + 1 - back into the level.
    auto at = [&](int px, int py) { return GetPixel(px, py, mip); };
    return (at(x0, y0) * (1.0f - fx) + at(x0 + 1, y0) * fx) * (1.0f - fy) +
           (at(x0, y0 + 1) * (1.0f - fx) + at(x0 + 1, y0 + 1) * fx) * fy;
}

std::vector<Color> Texture2D::GetPixels(int mip) const {
    std::vector<Color> out;
    if (!ValidLevel(mip) || !CanAccess("GetPixels"))
        return out;
    const auto& level = m_levels[static_cast<size_t>(mip)];
    out.reserve(level.size());
    for (const auto& c : level) out.push_back(ToColor(c));
    return out;
}

std::vector<Color32> Texture2D::GetPixels32(int mip) const {
    if (!ValidLevel(mip) || !CanAccess("GetPixels32"))
        return {};
    return m_levels[static_cast<size_t>(mip)];
}

bool Texture2D::SetPixels(std::span<const Color> colors, int mip) {
    // Moves the version on before the checks, so a refused call changes it too. Whoever caches by
    // version may then redraw needlessly, but won't keep an outdated picture.
    ContentChanged();
    if (!ValidLevel(mip) || !CanAccess("SetPixels"))
        return false;
    auto& level = m_levels[static_cast<size_t>(mip)];
    // The count must match exactly, and it is checked before the first write, so a refusal leaves
    // the level as it was. Level 1 of a 4 x 4 texture takes 4 colours.
    if (colors.size() != level.size()) {
        Log::Error("Render", "SetPixels on \"" + GetName() +
                                 "\": " + std::to_string(colors.size()) + " colours for " +
                                 std::to_string(level.size()) + " pixels, refused");
        return false;
    }
    for (size_t i = 0; i < level.size(); ++i) level[i] = Stored(ToColor32(colors[i]));
    // Other levels still show the old picture until Apply rebuilds them.
    m_dirty = true;
    return true;
}

bool Texture2D::SetPixels32(std::span<const Color32> colors, int mip) {
    ContentChanged();
    if (!ValidLevel(mip) || !CanAccess("SetPixels32"))
        return false;
    auto& level = m_levels[static_cast<size_t>(mip)];
    if (colors.size() != level.size()) {
        Log::Error("Render", "SetPixels32 on \"" + GetName() +
                                 "\": " + std::to_string(colors.size()) + " colours for " +
                                 std::to_string(level.size()) + " pixels, refused");
        return false;
    }
    // The colours are bytes already, so nothing but the alpha rule is applied.
    for (size_t i = 0; i < level.size(); ++i) level[i] = Stored(colors[i]);
    m_dirty = true;
    return true;
}

void Texture2D::SetPixel(int x, int y, const Color& color, int mip) {
    ContentChanged();
    if (!ValidLevel(mip) || !CanAccess("SetPixel"))
        return;
    const int w = MipWidth(mip);
    const int h = MipHeight(mip);
    // Dropped rather than wrapped, so drawing past one edge does not mark the opposite one.
    if (x < 0 || y < 0 || x >= w || y >= h)
        return;
    m_levels[static_cast<size_t>(mip)][static_cast<size_t>(y) * w + x] = Stored(ToColor32(color));
    m_dirty = true;
}

// Copies a rectangle of the active render target into level 0, with its lower left corner at
// (destX, destY). The last argument has no effect: smaller levels wait for Apply.
bool Texture2D::ReadPixels(const Rect& source, int destX, int destY, bool /*recalculateMipMaps*/) {
    ContentChanged();
    if (!CanAccess("ReadPixels") || m_levels.empty())
        return false;
    const auto target = RenderTexture::GetActive();
    if (!target || !target->IsCreated()) {
        Log::Error("Render",
                   "ReadPixels into \"" + GetName() + "\" without an active render target");
        return false;
    }
    if (!std::isfinite(source.x) || !std::isfinite(source.y) || !std::isfinite(source.width) ||
        !std::isfinite(source.height))
        return false;
    // Casting a float too large for int is undefined, so values are first limited to 16384 either
    // way, twice the largest side. That also keeps the sums below from overflowing.
    const auto clampInt = [](float v) {
        return static_cast<int>(std::clamp(v, -1.0f * kMaxSize * 2, 1.0f * kMaxSize * 2));
    };
    const int sx = clampInt(std::floor(source.x));
    const int sy = clampInt(std::floor(source.y));
    const int sw = clampInt(std::floor(source.width));
    const int sh = clampInt(std::floor(source.height));
    auto& level = m_levels[0];
    const int w = GetWidth();
    const int h = GetHeight();
    // Only the rows and columns inside both pictures.
    destX = std::clamp(destX, -2 * kMaxSize, 2 * kMaxSize);
    destY = std::clamp(destY, -2 * kMaxSize, 2 * kMaxSize);
    // Rows count from the rectangle's lower edge. A destY of -2 skips the first two; with sy = 90,
    // sh = 20 and a target 100 high, at most rows 0 to 9 are copied. Columns work the same way.
    const int rowFrom = std::max({0, -destY, -sy});
    const int rowTo = std::min({sh, h - destY, target->GetHeight() - sy});
    const int colFrom = std::max({0, -destX, -sx});
    const int colTo = std::min({sw, w - destX, target->GetWidth() - sx});
    for (int row = rowFrom; row < rowTo; ++row) {
        for (int col = colFrom; col < colTo; ++col) {
            level[static_cast<size_t>(destY + row) * w + (destX + col)] =
                Stored(target->GetPixel32(sx + col, sy + row));
        }
    }
    // Reached even when the pictures don't overlap and the loops copied nothing; that counts as
    // success.
    m_dirty = true;
    return true;
}

void Texture2D::RebuildMips() {
    ContentChanged();
    // Each level is made from the one just above it, so the order must run from large to small.
    // Level 0 is only read.
    for (size_t mip = 1; mip < m_levels.size(); ++mip) {
        const auto& src = m_levels[mip - 1];
        const int sw = std::max(1, GetWidth() >> (mip - 1));
        const int sh = std::max(1, GetHeight() >> (mip - 1));
        // Halving rounds down, so an odd side leaves its last row or column out: 5 texels become
        // 2, made from texels 0 to 3.
        const int dw = std::max(1, GetWidth() >> mip);
        const int dh = std::max(1, GetHeight() >> mip);
        auto& dst = m_levels[mip];
        for (int y = 0; y < dh; ++y) {
            for (int x = 0; x < dw; ++x) {
                // A side already at 1 texel is not halved: its texel is taken twice.
                const int x0 = std::min(2 * x, sw - 1), x1 = std::min(2 * x + 1, sw - 1);
                const int y0 = std::min(2 * y, sh - 1), y1 = std::min(2 * y + 1, sh - 1);
                const Color32 a = src[static_cast<size_t>(y0) * sw + x0];
                const Color32 b = src[static_cast<size_t>(y0) * sw + x1];
                const Color32 c = src[static_cast<size_t>(y1) * sw + x0];
                const Color32 d = src[static_cast<size_t>(y1) * sw + x1];
                auto avg = [](int p, int q, int r, int s) {
                    // Adding 2 rounds to the nearest value: 0, 0, 1, 1 gives 4 / 4 = 1. Four times
                    // 255 gives 1022 / 4 = 255, so opaque texels stay opaque without going through
                    // Stored.
                    return static_cast<uint8_t>((p + q + r + s + 2) / 4);
                };
                dst[static_cast<size_t>(y) * dw + x] = {
                    avg(a.r, b.r, c.r, d.r), avg(a.g, b.g, c.g, d.g), avg(a.b, b.b, c.b, d.b),
                    avg(a.a, b.a, c.a, d.a)};
            }
        }
    }
}

void Texture2D::Apply(bool updateMipmaps, bool makeNoLongerReadable) {
    ContentChanged();
    if (!m_readable) {
        Log::Error("Render", "Apply on unreadable texture \"" + GetName() + "\" refused");
        return;
    }
    // Without the rebuild, smaller levels keep whatever was last written to them, which suits a
    // caller that fills each level itself.
    if (updateMipmaps)
        RebuildMips();
    m_dirty = false;
    ++m_applyCount;
    // From here on every method that asks CanAccess refuses, Apply included.
    if (makeNoLongerReadable)
        m_readable = false;
}

// Writes level 0 alone. The result is empty when there are no pixels, the texture is unreadable or
// the encoder fails.
std::vector<uint8_t> Texture2D::EncodeToPNG() const {
    std::vector<uint8_t> out;
    if (m_levels.empty() || !CanAccess("EncodeToPNG"))
        return out;
    const int w = GetWidth();
    const int h = GetHeight();
    // RGB24 is written without an alpha channel, and the row stride passed to the encoder shrinks
    // with it.
    const int channels = m_format == TextureFormat::RGB24 ? 3 : 4;
    std::vector<uint8_t> rows(static_cast<size_t>(w) * h * channels);
    for (int y = 0; y < h; ++y) {
        // Image files run top row first; ours bottom row first.
        const auto* src = &m_levels[0][static_cast<size_t>(h - 1 - y) * w];
        uint8_t* dst = &rows[static_cast<size_t>(y) * w * channels];
        for (int x = 0; x < w; ++x) {
            dst[x * channels + 0] = src[x].r;
            dst[x * channels + 1] = src[x].g;
            dst[x * channels + 2] = src[x].b;
            if (channels == 4)
                dst[x * channels + 3] = src[x].a;
        }
    }
    // Has no captures, so it converts to the plain function pointer stb wants; the output vector
    // travels through the context pointer. Appending keeps the result right however many pieces
    // arrive.
    auto write = [](void* context, void* data, int size) {
        auto* bytes = static_cast<std::vector<uint8_t>*>(context);
        const auto* p = static_cast<const uint8_t*>(data);
        bytes->insert(bytes->end(), p, p + size);
    };
    if (!stbi_write_png_to_func(write, &out, w, h, channels, rows.data(), w * channels)) {
        Log::Error("Render", "PNG encoding of \"" + GetName() + "\" failed");
        // Drops bytes written before the failure, so an empty result means no image.
        out.clear();
    }
    return out;
}

// Replaces the picture with a decoded PNG. The size, format and levels change only once decoding
// has succeeded, so a failed load keeps the old picture, although the version has moved on.
bool Texture2D::LoadImage(std::span<const uint8_t> bytes) {
    ContentChanged();
    if (!CanAccess("LoadImage"))
        return false;
    // stb takes the length as an int, so a longer span could not be passed on correctly.
    if (bytes.empty() || bytes.size() > static_cast<size_t>(std::numeric_limits<int>::max())) {
        Log::Error("Render", "LoadImage: no image data");
        return false;
    }
    const int length = static_cast<int>(bytes.size());
    int w = 0, h = 0, channels = 0;
    // Reads the size from the image header first, so an oversized picture is refused before memory
    // is spent on decoding it.
    if (!stbi_info_from_memory(bytes.data(), length, &w, &h, &channels) || !IsValidSize(w, h)) {
        Log::Error("Render", "LoadImage: unreadable image or size " + std::to_string(w) + " x " +
                                 std::to_string(h) + " beyond the limit");
        return false;
    }
    // The final 4 asks for four channels whatever the file has, with alpha 255 where it has none.
    // That is why the copy below steps by 4 and ignores the channel count.
    stbi_uc* decoded = stbi_load_from_memory(bytes.data(), length, &w, &h, &channels, 4);
    if (!decoded || !IsValidSize(w, h)) {
        if (decoded)
            stbi_image_free(decoded);
        Log::Error("Render", std::string("LoadImage: ") + stbi_failure_reason());
        return false;
    }
    // Must come before Allocate, whose fill colour depends on the format. An RGB24 texture becomes
    // RGBA32 here, so the file's alpha is kept.
    m_format = TextureFormat::RGBA32;
    SetSize(w, h);
    Allocate(w, h, m_mipChain);
    auto& level = m_levels[0];
    for (int y = 0; y < h; ++y) {
        // Turns the rows over, since the decoder gives the top row first: with h = 4, our row 0
        // comes from decoded row 3.
        const stbi_uc* src = decoded + static_cast<size_t>(h - 1 - y) * w * 4;
        for (int x = 0; x < w; ++x) {
            level[static_cast<size_t>(y) * w + x] = {src[x * 4], src[x * 4 + 1], src[x * 4 + 2],
                                                     src[x * 4 + 3]};
        }
    }
    stbi_image_free(decoded);
    // Fills the smaller levels, which so far hold just the initial colour, and leaves the texture
    // readable.
    Apply(true, false);
    return true;
}

}  // namespace Platform
