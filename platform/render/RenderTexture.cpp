/*
 * Keeps a target's pixels in one vector whose emptiness is the created state, so no separate flag
 * can disagree with the storage. The methods that change the picture call ContentChanged, which is
 * how a record of an earlier draw can be told from the current content. Two function-local statics
 * are shared by the instances: the list of live targets, kept by constructor and destructor, and
 * the active target, which SetActive replaces.
 */
#include "platform/render/RenderTexture.h"

#include <algorithm>
#include <cstdint>

#include "platform/render/Texture2D.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace Platform {

namespace {

// An owning pointer: the active target stays alive here after its other holders let go, until it
// is replaced or reset.
std::shared_ptr<RenderTexture>& Active() {
    static std::shared_ptr<RenderTexture> active;
    return active;
}

// Raw pointers on purpose: owning ones would keep every target alive, and the destructor that
// removes the entry would not run.
std::vector<const RenderTexture*>& Registry() {
    static std::vector<const RenderTexture*> live;
    return live;
}

void RegisterReset() {
    Engine::RegisterSystemOnce([] {
        EngineSystem system;
        system.name = "RenderTextureActive";
        system.reset = [] { Active().reset(); };
        return system;
    });
}

}  // namespace

RenderTexture::RenderTexture(int width, int height, int depthBits, RenderTextureFormat format)
    : Texture(width, height, "RenderTexture"), m_depth(depthBits), m_format(format) {
    Registry().push_back(this);
}

RenderTexture::~RenderTexture() {
    auto& live = Registry();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

std::vector<const RenderTexture*> RenderTexture::Live() {
    return Registry();
}

std::vector<uint8_t> RenderTexture::EncodeToPNG() const {
    if (!IsCreated())
        return {};
    Texture2D copy(GetWidth(), GetHeight(), TextureFormat::RGBA32, false);
    copy.SetName(GetName());
    if (!copy.SetPixels32(m_pixels))
        return {};
    return copy.EncodeToPNG();
}

bool RenderTexture::Create() {
    if (IsCreated())
        return true;
    ContentChanged();
    if (GetWidth() <= 0 || GetHeight() <= 0) {
        Log::Error("Render", "RenderTexture \"" + GetName() + "\" has no valid size; not created");
        return false;
    }
    // Widened before multiplying, since the product of two ints can overflow: 65536 x 65536 does
    // not fit in 32 bits.
    m_pixels.assign(static_cast<size_t>(GetWidth()) * GetHeight(), Color32{});
    ++m_createCount;
    return true;
}

void RenderTexture::Release() {
    ContentChanged();
    m_pixels.clear();
    // Clearing alone keeps the vector's capacity; this asks for the memory back.
    m_pixels.shrink_to_fit();
}

Color32 RenderTexture::GetPixel32(int x, int y) const {
    if (!IsCreated() || x < 0 || y < 0 || x >= GetWidth() || y >= GetHeight())
        return {};
    // Row y starts at y * width: in a target 4 wide, (1, 2) is index 2 * 4 + 1 = 9.
    return m_pixels[static_cast<size_t>(y) * GetWidth() + x];
}

void RenderTexture::SetPixel32(int x, int y, Color32 color) {
    ContentChanged();
    if (!IsCreated() || x < 0 || y < 0 || x >= GetWidth() || y >= GetHeight())
        return;
    m_pixels[static_cast<size_t>(y) * GetWidth() + x] = color;
}

void RenderTexture::Clear(const Color& color) {
    ContentChanged();
    if (!Create())
        return;
    std::fill(m_pixels.begin(), m_pixels.end(), ToColor32(color));
}

void RenderTexture::SetActive(std::shared_ptr<RenderTexture> target) {
    RegisterReset();
    if (target)
        target->Create();
    Active() = std::move(target);
}

std::shared_ptr<RenderTexture> RenderTexture::GetActive() {
    return Active();
}

}  // namespace Platform
