#pragma once
// Pictures by key, loaded asynchronously from "Textures/<key>.png" under the
// assets root and decoded into readable Texture2Ds.
//
//   auto skin = co_await TextureLoader::LoadAsync("rtt_head_quadType0_base_asian");
//   material->SetMainTexture(skin);      // null when missing or broken (logged)
//   TextureLoader::Release(skin);        // the loader lets go of it
//
// A key still held is not read again: its load gives the same texture. A
// release ends one load's hold; when the last hold ends the loader forgets
// the texture, but its pixels stay as long as anyone else (a material) keeps
// the texture, so a released picture that is still shown never goes blank.
// Keys are catalogue keys, never paths (Assets::IsValidKey).

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/Task.h"

namespace Platform {

class Texture2D;

namespace TextureLoader {

// Read in the I/O step of a following frame, as every asset load.
Task<std::shared_ptr<Texture2D>> LoadAsync(std::string key);
// Reads at once (tests, tools); counted as a load.
std::shared_ptr<Texture2D> Load(std::string_view key);
// Ends one load's hold on the texture and clears the handle; null does nothing.
void Release(std::shared_ptr<Texture2D>& texture);
bool Exists(std::string_view key);

// Loads asked for since the start (or the last ResetCounts), for tests.
size_t LoadCount();
// Keys loaded and not released.
size_t HeldCount();
void ResetCounts();

}  // namespace TextureLoader
}  // namespace Platform
