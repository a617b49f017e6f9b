#pragma once
// Assets by key. A key is a catalogue key ("Localization/english"), never a
// path: keys that could leave the assets root are refused.
//
// Text assets are looked up as "<root>/<key>" and then "<root>/<key>.txt" and
// ".json". Asynchronous loading on the frame loop is built on these reads.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace Platform::Assets {

// The assets root: the one set, else $KORVANE_ASSETS, else <source>/assets.
const std::filesystem::path& Root();
void SetRoot(const std::filesystem::path& root);

// True for keys made of relative, non-empty segments without "." or "..",
// backslashes, NUL or control characters.
bool IsValidKey(std::string_view key);

// The file a key names, when it is valid and exists.
std::optional<std::filesystem::path> Resolve(std::string_view key);
bool Exists(std::string_view key);

std::optional<std::string> ReadText(std::string_view key);
std::optional<std::string> ReadBytes(std::string_view key);

}  // namespace Platform::Assets
