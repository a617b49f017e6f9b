#pragma once
// The client's one I/O loop. The frame polls it without blocking, so every
// socket, timer and HTTP completion runs on the main thread.

#include <chrono>
#include <cstddef>

namespace Platform::Net {

// Runs the handlers that are ready now; returns how many ran.
std::size_t Poll();

// Blocks up to the given time for work, then runs what is ready (tools and
// tests that have no frame loop).
std::size_t RunFor(std::chrono::milliseconds timeout);

}  // namespace Platform::Net
