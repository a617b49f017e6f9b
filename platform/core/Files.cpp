/*
 * Writes and reads whole files and settles which folder holds persistent data. A write fills a
 * temporary sibling, syncs it, renames it over the target and then syncs the folder; a failed
 * write or rename removes the temporary. The data folder is one process-wide path, given by Set or
 * worked out by the first Get.
 */
#include "platform/core/Files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <random>
#include <sstream>

#include "platform/core/Log.h"

namespace fs = std::filesystem;

namespace Platform::Files {
namespace {

bool WriteFully(int fd, std::string_view bytes) {
    const char* data = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
        // write may take only part of the data: with 10 bytes left and 4 taken, data advances by 4
        // and 6 remain for the next pass. A call interrupted by a signal is simply repeated.
        ssize_t n = ::write(fd, data, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

// Syncing a file does not cover its directory entry, so the folder is synced too. This is best
// effort, with no failure reported. An empty folder, from a bare file name, means the current
// directory.
void SyncFolder(const fs::path& folder) {
    int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

}  // namespace

bool WriteAtomically(const fs::path& path, std::string_view bytes) {
    std::error_code ec;
    if (path.has_parent_path()) fs::create_directories(path.parent_path(), ec);
    static std::mt19937 rng{std::random_device{}()};
    // Appending to the full path keeps the temporary in the target's own folder, since rename
    // cannot work across file systems.
    fs::path temp = path;
    temp += ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(rng() % 1000000);

    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        Log::Error("Files", "cannot create " + temp.string() + ": " + std::strerror(errno));
        return false;
    }
    bool ok = WriteFully(fd, bytes) && ::fsync(fd) == 0;
    int savedErrno = errno;
    if (::close(fd) != 0) ok = false;
    if (!ok) {
        Log::Error("Files", "cannot write " + temp.string() + ": " + std::strerror(savedErrno));
        fs::remove(temp, ec);
        return false;
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        Log::Error("Files", "cannot replace " + path.string() + ": " + std::strerror(errno));
        fs::remove(temp, ec);
        return false;
    }
    SyncFolder(path.parent_path());
    return true;
}

std::optional<std::string> ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream out;
    out << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return out.str();
}

std::optional<fs::path> MoveAside(const fs::path& path) {
    const std::string stamp = std::to_string(static_cast<long long>(std::time(nullptr)));
    // With a stamp of 1000 the names tried end in .damaged-1000, then .damaged-1000-1, up to
    // .damaged-1000-99.
    for (int n = 0; n < 100; ++n) {
        fs::path target = path;
        target += ".damaged-" + stamp + (n ? "-" + std::to_string(n) : "");
        std::error_code ec;
        if (fs::exists(target, ec)) continue;
        fs::rename(path, target, ec);
        if (ec) {
            Log::Error("Files", "cannot move aside " + path.string() + ": " + ec.message());
            return std::nullopt;
        }
        return target;
    }
    return std::nullopt;
}

}  // namespace Platform::Files

namespace Platform::DataFolder {
namespace {

fs::path& Folder() {
    static fs::path folder;
    return folder;
}

fs::path DefaultFolder() {
    // A variable that is set but empty counts as unset.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return fs::path(xdg) / "korvane";
    if (const char* home = std::getenv("HOME"); home && *home)
        return fs::path(home) / ".local" / "share" / "korvane";
    return fs::current_path() / "korvane-data";
}

}  // namespace

const fs::path& Get() {
    auto& folder = Folder();
    // An empty path means none has been chosen yet.
    if (folder.empty()) {
        folder = DefaultFolder();
        std::error_code ec;
        fs::create_directories(folder, ec);
    }
    return folder;
}

void Set(const fs::path& folder) {
    Folder() = folder;
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) Log::Error("DataFolder", "cannot create " + folder.string() + ": " + ec.message());
}

}  // namespace Platform::DataFolder
