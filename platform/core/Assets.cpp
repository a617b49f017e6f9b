/*
 * Turns asset keys into files under one root and reads them whole. Reads and existence checks go
 * through Resolve, which validates the key before touching the disk. The root is worked out on
 * first use and then kept until SetRoot replaces it.
 */
#include "platform/core/Assets.h"

#include <cstdlib>

#include "platform/core/Files.h"
#include "platform/core/Log.h"

namespace fs = std::filesystem;

namespace Platform::Assets {
namespace {

fs::path& RootRef() {
    static fs::path root;
    return root;
}

}  // namespace

const fs::path& Root() {
    auto& root = RootRef();
    // Empty means not chosen yet, so SetRoot with an empty path makes the next call consult the
    // environment again.
    if (root.empty()) {
        if (const char* env = std::getenv("KORVANE_ASSETS"); env && *env) {
            root = env;
        } else {
#ifdef KORVANE_SOURCE_DIR
            root = fs::path(KORVANE_SOURCE_DIR) / "assets";
#else
            root = fs::current_path() / "assets";
#endif
        }
    }
    return root;
}

void SetRoot(const fs::path& root) { RootRef() = root; }

bool IsValidKey(std::string_view key) {
    if (key.empty() || key.front() == '/' || key.back() == '/') return false;
    size_t start = 0;
    // The last segment moves start to size + 1, which ends the loop: for a/b, start goes 0, 2, 4.
    while (start <= key.size()) {
        size_t end = key.find('/', start);
        if (end == std::string_view::npos) end = key.size();
        std::string_view segment = key.substr(start, end - start);
        if (segment.empty() || segment == "." || segment == "..") return false;
        for (char c : segment) {
            if (c == '\\' || static_cast<unsigned char>(c) < 0x20 || c == ':') return false;
        }
        start = end + 1;
    }
    return true;
}

std::optional<fs::path> Resolve(std::string_view key) {
    if (!IsValidKey(key)) {
        Log::Warning("Assets", "refused asset key \"" + std::string(key) + "\"");
        return std::nullopt;
    }
    const fs::path base = Root() / fs::path(std::string(key));
    for (const char* ext : {"", ".txt", ".json"}) {
        fs::path candidate = base;
        // Appends instead of replacing an extension: menu.v2 is tried as menu.v2, menu.v2.txt and
        // menu.v2.json, and the first regular file wins.
        candidate += ext;
        std::error_code ec;
        if (fs::is_regular_file(candidate, ec)) return candidate;
    }
    return std::nullopt;
}

bool Exists(std::string_view key) { return Resolve(key).has_value(); }

std::optional<std::string> ReadBytes(std::string_view key) {
    auto path = Resolve(key);
    if (!path) return std::nullopt;
    return Files::ReadAll(*path);
}

std::optional<std::string> ReadText(std::string_view key) { return ReadBytes(key); }

}  // namespace Platform::Assets
