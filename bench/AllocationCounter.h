#pragma once
// Counts heap allocations of the whole program (every malloc, calloc,
// realloc and aligned allocation, so C++ new and the C libraries alike),
// for benchmarks that hold a frame to allocating nothing. Linking
// AllocationCounter.cpp into a benchmark turns the counting on.
//
//   const auto before = Bench::AllocationCount();
//   Platform::Engine::Step(1.0 / 60.0);
//   allocations += Bench::AllocationCount() - before;

#include <cstdint>

namespace Bench {

uint64_t AllocationCount();

}  // namespace Bench
