#pragma once
// Asynchronous asset loads on the frame loop, built on Assets::ReadText /
// ReadBytes. A load asked for now is read in the I/O step of the next frame
// and its task completes there, so game code sees loads finish later, as on
// the engine, and tests step through it deterministically.
//
//   Task<std::optional<std::string>> text = AssetLoader::LoadTextAsync("Localization/english");
//   auto body = co_await text;        // in a task or a routine
//   if (!body) ...                    // missing or refused key: nothing, logged
//
// Keys are catalogue keys, never paths (Assets::IsValidKey).

#include <optional>
#include <string>
#include <string_view>

#include "platform/core/Task.h"

namespace Platform::AssetLoader {

Task<std::optional<std::string>> LoadTextAsync(std::string_view key);
Task<std::optional<std::string>> LoadBytesAsync(std::string_view key);
bool Exists(std::string_view key);
// Loads asked for and not yet read.
size_t PendingCount();

}  // namespace Platform::AssetLoader
