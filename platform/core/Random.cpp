/*
 * Draws every number from one generator, created on first use, so InitState restarts the sequence
 * behind all later draws, whichever function makes them.
 */
#include "platform/core/Random.h"

#include <cmath>
#include <random>
#include <utility>

namespace Platform::Random {
namespace {

std::mt19937& Engine() {
    static std::mt19937 engine{std::random_device{}()};
    return engine;
}

}  // namespace

void InitState(uint32_t seed) {
    Engine().seed(seed);
}

float Value() {
    // 24 random bits: every value is exact in a float and below 1.
    return static_cast<float>(Engine()() >> 8) * (1.0f / 16777216.0f);
}

float Range(float min, float max) {
    // One non-finite bound gives the other bound back; two give 0.
    if (!std::isfinite(min) || !std::isfinite(max))
        return std::isfinite(min) ? min : (std::isfinite(max) ? max : 0.0f);
    if (max < min)
        std::swap(min, max);
    const double t = static_cast<double>(Engine()()) / 4294967295.0;  // [0, 1]
    return static_cast<float>(min + (static_cast<double>(max) - min) * t);
}

int Range(int min, int maxExclusive) {
    if (maxExclusive <= min)
        return min;
    // Taken in 64 bits, as the span can exceed int: from -2000000000 to 2000000000 it is
    // 4000000000, which still fits uint32_t.
    const auto span = static_cast<uint32_t>(static_cast<int64_t>(maxExclusive) - min);
    std::uniform_int_distribution<uint32_t> pick(0, span - 1);
    return static_cast<int>(static_cast<int64_t>(min) + pick(Engine()));
}

}  // namespace Platform::Random
