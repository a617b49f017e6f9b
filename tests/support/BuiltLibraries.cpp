#include "tests/support/BuiltLibraries.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace Korvane::Testing {
namespace {

// Read in large blocks, each searched with the tail of the one before, so a
// library of hundreds of megabytes takes a moment even in a sanitizer build.
bool FileHolds(const std::filesystem::path& path, std::string_view text, bool& opened) {
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"),
                                                         &std::fclose);
    opened = file != nullptr;
    if (!file || text.empty())
        return opened && text.empty();
    constexpr size_t kBlock = 8u << 20;
    const size_t keep = text.size() - 1;
    std::vector<char> buffer(kBlock + keep);
    size_t carried = 0;
    for (;;) {
        const size_t got = std::fread(buffer.data() + carried, 1, kBlock, file.get());
        if (got == 0)
            return false;
        const std::string_view window(buffer.data(), carried + got);
        if (window.find(text) != std::string_view::npos)
            return true;
        carried = std::min(keep, window.size());
        std::copy(window.end() - static_cast<std::ptrdiff_t>(carried), window.end(), buffer.data());
    }
}

}  // namespace

bool LibrariesHold(std::string_view text, std::initializer_list<const char*> names,
                   int& libraries) {
    // The test sits in <build>/tests; the libraries in <build>.
    const auto build = std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path();
    bool found = false;
    libraries = 0;
    for (const char* name : names) {
        for (const char* suffix : {".so", ".a"}) {
            bool opened = false;
            const bool held = FileHolds(build / (std::string("lib") + name + suffix), text, opened);
            if (!opened)
                continue;
            ++libraries;
            found = found || held;
            break;
        }
    }
    return found;
}

}  // namespace Korvane::Testing
