#pragma once
// Helpers shared by the net integration tests: bounded loops over the I/O
// loop and a fresh temporary folder.

#include <chrono>
#include <filesystem>
#include <string>

#include "platform/net/IoLoop.h"

namespace NetTest {

using namespace std::chrono_literals;

// Runs the I/O loop until done() holds or the limit passes; true when done.
template <class Predicate>
bool RunUntil(Predicate done, std::chrono::milliseconds limit = 15s) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        Platform::Net::RunFor(5ms);
    }
    return true;
}

// Runs the loop for a while regardless (to let late handlers run).
inline void RunFor(std::chrono::milliseconds span) {
    const auto deadline = std::chrono::steady_clock::now() + span;
    while (std::chrono::steady_clock::now() < deadline) Platform::Net::RunFor(5ms);
}

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
};

}  // namespace NetTest
