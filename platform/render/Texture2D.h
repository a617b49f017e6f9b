#pragma once
// A picture held as CPU pixels with an optional mip chain: generated
// textures, baked copies of render targets, decals, portraits.
//
//   auto baked = std::make_shared<Texture2D>(512, 512, TextureFormat::RGBA32, true);
//   RenderTexture::SetActive(target);
//   baked->ReadPixels({0, 0, 512, 512}, 0, 0);
//   baked->Apply();                       // rebuilds the mip levels
//   RenderTexture::SetActive(nullptr);
//   std::vector<uint8_t> png = baked->EncodeToPNG();
//
// Edits (SetPixels, ReadPixels, LoadImage) change the pixels at once; Apply
// rebuilds mip levels 1.. from level 0 by a 2 x 2 box filter and marks the
// texture as applied (IsDirty tells whether edits wait for an Apply).
// RGB24 textures keep alpha at 1. A texture made no longer readable refuses
// pixel reads and writes (logged).

#include <cstdint>
#include <span>
#include <vector>

#include "platform/render/Texture.h"
#include "platform/ui/UITypes.h"

namespace Platform {

enum class TextureFormat { RGBA32, ARGB32, RGB24 };

class Texture2D : public Texture {
public:
    Texture2D(int width, int height, TextureFormat format = TextureFormat::RGBA32,
              bool mipChain = true);

    TextureFormat GetFormat() const { return m_format; }
    int MipmapCount() const override { return static_cast<int>(m_levels.size()); }
    int MipWidth(int mip) const;
    int MipHeight(int mip) const;
    bool IsReadable() const { return m_readable; }
    bool IsDirty() const { return m_dirty; }
    int ApplyCount() const { return m_applyCount; }

    // Outside the picture the wrap mode applies; a bad mip level reads clear.
    Color GetPixel(int x, int y, int mip = 0) const;
    // Bilinear at texture coordinates (u, v) on one level.
    Color GetPixelBilinear(float u, float v, int mip = 0) const;
    // Bottom row first; empty for a bad level or an unreadable texture.
    std::vector<Color> GetPixels(int mip = 0) const;
    std::vector<Color32> GetPixels32(int mip = 0) const;
    // Refused (logged, false) unless the count is the level's width x height.
    bool SetPixels(std::span<const Color> colors, int mip = 0);
    bool SetPixels32(std::span<const Color32> colors, int mip = 0);
    // Outside the level: ignored.
    void SetPixel(int x, int y, const Color& color, int mip = 0);

    // Copies the rectangle of the active render target (RenderTexture::GetActive)
    // into this texture with its lower-left corner at (destX, destY); the parts
    // outside either picture are skipped. Without an active target nothing is
    // read (logged), false. The mip levels follow at the next Apply.
    bool ReadPixels(const Rect& source, int destX, int destY, bool recalculateMipMaps = true);

    void Apply(bool updateMipmaps = true, bool makeNoLongerReadable = false);

    // PNG bytes of level 0 (RGB for RGB24, else RGBA), top row first as image
    // files are; empty for an empty or unreadable texture.
    std::vector<uint8_t> EncodeToPNG() const;
    // Replaces size and pixels by a decoded PNG, format RGBA32, mips rebuilt. A broken image or one
    // beyond kMaxSize leaves the texture unchanged and returns false (logged).
    bool LoadImage(std::span<const uint8_t> bytes);

    // Level pixels for the compositor and tools.
    std::span<const Color32> Level(int mip = 0) const;

protected:
    std::span<const Color32> TopLevel() const override { return Level(0); }

private:
    bool CanAccess(const char* what) const;
    bool ValidLevel(int mip) const { return mip >= 0 && mip < MipmapCount(); }
    void Allocate(int width, int height, bool mipChain);
    void RebuildMips();
    Color32 Stored(Color32 color) const;

    TextureFormat m_format;
    bool m_mipChain;
    bool m_readable = true;
    bool m_dirty = false;
    int m_applyCount = 0;
    std::vector<std::vector<Color32>> m_levels;
};

// The mip count of a full chain for a size: floor(log2(max side)) + 1.
int FullMipCount(int width, int height);

}  // namespace Platform
