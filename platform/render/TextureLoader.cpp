/*
 * Turns texture keys into shared Texture2Ds through one table of textures and the number of loads
 * holding each. Load and LoadAsync check the key, ask Hold for a texture already in the table, and
 * otherwise read and decode the file and call Hold again to enter the result. Release gives a hold
 * back and drops the entry with the last one.
 */
#include "platform/render/TextureLoader.h"

#include <map>
#include <span>
#include <vector>

#include "platform/core/AssetLoader.h"
#include "platform/core/Assets.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/render/Texture2D.h"

namespace Platform::TextureLoader {

namespace {

constexpr const char* K_TAG = "TextureLoader";

struct Held {
    std::shared_ptr<Texture2D> texture;
    int holds = 0;
};

struct State {
    std::map<std::string, Held, std::less<>> held;
    size_t loads = 0;
};

State& Loaded() {
    static State state;
    return state;
}

void RegisterReset() {
    Engine::RegisterSystemOnce([] {
        EngineSystem system;
        system.name = "TextureLoader";
        // Handles still out keep their pixels; the load count stays.
        system.reset = [] { Loaded().held.clear(); };
        return system;
    });
}

std::string FileKey(std::string_view key) {
    return "Textures/" + std::string(key) + ".png";
}

std::shared_ptr<Texture2D> Decode(std::string_view key, const std::optional<std::string>& bytes) {
    if (!bytes) {
        Log::Warning(K_TAG, "no texture \"" + std::string(key) + "\"");
        return nullptr;
    }
    auto texture = std::make_shared<Texture2D>(1, 1, TextureFormat::RGBA32, false);
    const auto* data = reinterpret_cast<const uint8_t*>(bytes->data());
    if (!texture->LoadImage(std::span<const uint8_t>(data, bytes->size()))) {
        Log::Warning(K_TAG, "texture \"" + std::string(key) + "\" is not a readable PNG");
        return nullptr;
    }
    texture->SetName(std::string(key));
    return texture;
}

// The held texture of a key after one more load, or the decoded one entered.
std::shared_ptr<Texture2D> Hold(std::string_view key, std::shared_ptr<Texture2D> decoded) {
    auto& held = Loaded().held;
    auto it = held.find(key);
    if (it != held.end()) {
        // A hit adds a hold even when the caller brought its own decoded copy, which is then
        // dropped.
        ++it->second.holds;
        return it->second.texture;
    }
    // Failures are not entered, so the next load of the key reads the file again.
    if (!decoded)
        return nullptr;
    held.emplace(std::string(key), Held{decoded, 1});
    return decoded;
}

}  // namespace

// The key is taken by value because the coroutine still needs it after the wait for the bytes.
Task<std::shared_ptr<Texture2D>> LoadAsync(std::string key) {
    RegisterReset();
    ++Loaded().loads;
    if (!Assets::IsValidKey(key)) {
        Log::Warning(K_TAG, "refused texture key \"" + key + "\"");
        co_return nullptr;
    }
    if (auto held = Hold(key, nullptr))
        co_return held;
    std::optional<std::string> bytes = co_await AssetLoader::LoadBytesAsync(FileKey(key));
    // Another load of the key may have finished meanwhile: share it.
    co_return Hold(key, Decode(key, bytes));
}

std::shared_ptr<Texture2D> Load(std::string_view key) {
    RegisterReset();
    ++Loaded().loads;
    if (!Assets::IsValidKey(key)) {
        Log::Warning(K_TAG, "refused texture key \"" + std::string(key) + "\"");
        return nullptr;
    }
    if (auto held = Hold(key, nullptr))
        return held;
    return Hold(key, Decode(key, Assets::ReadBytes(FileKey(key))));
}

void Release(std::shared_ptr<Texture2D>& texture) {
    if (!texture)
        return;
    auto& held = Loaded().held;
    // The handle carries no key, so the entry is found by pointer. A texture from before a reset
    // matches nothing, and a newer one under the same key keeps its holds.
    for (auto it = held.begin(); it != held.end(); ++it) {
        if (it->second.texture != texture)
            continue;
        // Two loads of a key give 2 holds: the first release leaves 1, the second erases the
        // entry.
        if (--it->second.holds <= 0)
            held.erase(it);
        break;
    }
    texture.reset();
}

bool Exists(std::string_view key) {
    return Assets::IsValidKey(key) && Assets::Exists(FileKey(key));
}

size_t LoadCount() {
    return Loaded().loads;
}

size_t HeldCount() {
    return Loaded().held.size();
}

void ResetCounts() {
    Loaded().loads = 0;
}

}  // namespace Platform::TextureLoader
