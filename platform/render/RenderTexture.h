#pragma once
// A render target as a CPU RGBA buffer: cameras draw into it, ReadPixels
// copies from the active one into a Texture2D, materials can show it live.
//
//   auto target = std::make_shared<RenderTexture>(512, 512, 0, RenderTextureFormat::ARGB32);
//   target->Create();                       // storage allocated, cleared
//   camera->SetTargetTexture(target);
//   camera->Render();
//   target->Release();                      // storage freed; Create fills it again
//
// Storage is allocated by Create, and on first use (made active, rendered
// into) as engines do; Release frees it and the target object stays. One
// target is active at a time (GetActive); the engine's shutdown clears it.

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "platform/render/Texture.h"

namespace Platform {

enum class RenderTextureFormat { ARGB32, Default };

class RenderTexture : public Texture {
public:
    RenderTexture(int width, int height, int depthBits = 0,
                  RenderTextureFormat format = RenderTextureFormat::ARGB32);
    ~RenderTexture() override;

    int GetDepth() const { return m_depth; }
    RenderTextureFormat GetFormat() const { return m_format; }

    // False (logged) for an empty (refused) size.
    bool Create();
    void Release();
    bool IsCreated() const { return !m_pixels.empty(); }
    // Times Create allocated storage, for tests that check a re-creation.
    int CreateCount() const { return m_createCount; }

    // Clear outside the picture or before Create.
    Color32 GetPixel32(int x, int y) const;
    Color GetPixel(int x, int y) const { return ToColor(GetPixel32(x, y)); }
    // Ignored outside the picture or before Create.
    void SetPixel32(int x, int y, Color32 color);
    void SetPixel(int x, int y, const Color& color) { SetPixel32(x, y, ToColor32(color)); }
    // Creates the storage if needed and fills it.
    void Clear(const Color& color);
    // Bottom row first; empty before Create.
    std::span<const Color32> Pixels() const { return m_pixels; }
    // Counts as a change of the picture (ContentVersion).
    std::span<Color32> MutablePixels() {
        ContentChanged();
        return m_pixels;
    }

    // PNG bytes of the picture, top row first; empty before Create.
    std::vector<uint8_t> EncodeToPNG() const;
    // Every target alive now, in the order they were made (main thread).
    static std::vector<const RenderTexture*> Live();

    // The target ReadPixels reads from; setting one creates its storage.
    static void SetActive(std::shared_ptr<RenderTexture> target);
    static std::shared_ptr<RenderTexture> GetActive();

protected:
    std::span<const Color32> TopLevel() const override { return m_pixels; }

private:
    int m_depth;
    RenderTextureFormat m_format;
    int m_createCount = 0;
    std::vector<Color32> m_pixels;

public:
    // What RenderPipeline last drew here: the inputs of the picture and the
    // version it left, so an unchanged camera is not drawn again.
    struct DrawRecord {
        std::vector<uint32_t> inputs;
        uint64_t version = 0;
        int drawn = 0;
        int copied = 0;
    };
    DrawRecord m_lastDraw;
};

}  // namespace Platform
