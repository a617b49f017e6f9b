#pragma once
// The base of every picture a material can show: a name, a size, and how it
// is sampled (wrap and filter modes). Texture2D holds CPU pixels with a mip
// chain; RenderTexture is a render target the cameras draw into.
//
// Pixels are stored row by row from the bottom row up (y = 0 is the lower
// edge), as texture coordinates run. Textures are shared between materials
// and owners by std::shared_ptr.
//
// Sizes are capped at kMaxSize per side; a texture asked for a zero,
// negative or larger size is made empty (0 x 0) with a logged error and every
// pixel operation on it does nothing.

#include <cstdint>
#include <span>
#include <string>

#include "platform/render/ColorSpace.h"

namespace Platform {

enum class TextureWrapMode { Repeat, Clamp, Mirror, MirrorOnce };
enum class FilterMode { Point, Bilinear, Trilinear };

class Texture {
public:
    static constexpr int kMaxSize = 8192;
    // Both sides in 1..kMaxSize.
    static bool IsValidSize(int width, int height);

    virtual ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    const std::string& GetName() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }
    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    TextureWrapMode GetWrapMode() const { return m_wrapMode; }
    void SetWrapMode(TextureWrapMode mode) { m_wrapMode = mode; }
    FilterMode GetFilterMode() const { return m_filterMode; }
    void SetFilterMode(FilterMode mode) { m_filterMode = mode; }
    virtual int MipmapCount() const { return 1; }

    // The colour at texture coordinates (u, v), 0..1 across the picture, by
    // the filter mode (point or bilinear on the top level) and the wrap mode.
    // Clear when there are no pixels.
    Color Sample(float u, float v) const;
    // A texel by integer position, the wrap mode applied outside the picture.
    Color32 Texel(int x, int y) const;
    // The top level's pixels, bottom row first; empty when not allocated.
    std::span<const Color32> TopLevelPixels() const { return TopLevel(); }
    // Moves on whenever the pixels may have changed (or been handed out for
    // writing); no two textures ever share a value, so a picture drawn from
    // (texture, version) is the same picture as long as both match.
    uint64_t ContentVersion() const { return m_contentVersion; }

protected:
    Texture(int width, int height, const char* kind);
    // The top level's pixels, bottom row first; empty when not allocated.
    virtual std::span<const Color32> TopLevel() const = 0;
    void ContentChanged();
    void SetSize(int width, int height) {
        m_width = width;
        m_height = height;
    }

private:
    std::string m_name;
    int m_width = 0;
    int m_height = 0;
    TextureWrapMode m_wrapMode = TextureWrapMode::Repeat;
    FilterMode m_filterMode = FilterMode::Bilinear;
    uint64_t m_contentVersion = 0;
};

// The index of coordinate i in a row of n texels under the wrap mode.
int WrapIndex(int i, int n, TextureWrapMode mode);

}  // namespace Platform
