#pragma once
// Durable file writes and the persistent data folder.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace Platform::Files {

// Writes bytes to a temporary file beside path, flushes it to disk and renames
// it over path, so a crash leaves either the old or the new content, never a
// mix. Returns false (and logs) when any step fails; path is then unchanged.
bool WriteAtomically(const std::filesystem::path& path, std::string_view bytes);

// The whole file, or nothing when it cannot be read.
std::optional<std::string> ReadAll(const std::filesystem::path& path);

// Moves a damaged file out of the way as "<name>.damaged-<unix time>[-n]" and
// returns the new path; nothing when it could not be moved.
std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& path);

}  // namespace Platform::Files

namespace Platform::DataFolder {

// The persistent data folder: the one set (from --data-dir), else
// $XDG_DATA_HOME/korvane, else ~/.local/share/korvane. Created on first use.
const std::filesystem::path& Get();
void Set(const std::filesystem::path& folder);

}  // namespace Platform::DataFolder
