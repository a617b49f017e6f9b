/*
 * Checks that a picture key loads and decodes before handing it back as a sprite, and runs queued
 * callbacks at a late point of the frame. AtLateUpdate registers the engine system on demand and
 * queues the callback; Flush, called by that system after the routines, empties the queue.
 */
#include "items/ItemPictures.h"

#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "platform/core/AssetLoader.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/render/Texture2D.h"

namespace Korvane::ItemPictures {
namespace {

constexpr const char* kTag = "ItemPictures";

std::vector<std::function<void()>>& Pending() {
    static std::vector<std::function<void()>> pending;
    return pending;
}

void Flush() {
    // Callbacks queued while flushing wait for the next frame.
    std::vector<std::function<void()>> now;
    // The swap empties the shared queue before the first callback runs, so a callback may call
    // AtLateUpdate without growing the vector being looped over.
    now.swap(Pending());
    for (auto& fn : now)
        if (fn)
            fn();
}

void EnsureSystem() {
    Platform::Engine::RegisterSystemOnce([] {
        return Platform::EngineSystem{.name = "ItemPictures",
                                      .phase = Platform::EEngineSystemPhase::AFTER_ROUTINES,
                                      .run = [] { Flush(); },
                                      .reset = [] { Pending().clear(); }};
    });
}

bool Decodes(const std::string& bytes) {
    // The small texture serves only to test the decoding; callers get the key back, not pixels.
    Platform::Texture2D probe(1, 1, Platform::TextureFormat::RGBA32, false);
    return probe.LoadImage(
        std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
}

}  // namespace

Platform::Task<std::optional<std::string>> LoadSprite(std::string key) {
    std::optional<std::string> bytes = co_await Platform::AssetLoader::LoadBytesAsync(key);
    if (!bytes) {
        Platform::Log::Warning(kTag, "no picture \"" + key + "\"");
        co_return std::nullopt;
    }
    if (!Decodes(*bytes)) {
        Platform::Log::Warning(kTag, "\"" + key + "\" holds no picture");
        // Unlike nullopt, an empty string lets ItemPreview carry on and fill its frame, badge and
        // balls.
        co_return std::string();
    }
    co_return key;
}

void AtLateUpdate(std::function<void()> fn) {
    EnsureSystem();
    Pending().push_back(std::move(fn));
}

}  // namespace Korvane::ItemPictures
