#pragma once
// One fuzz target: a function of the input bytes, named after its file.
//
//   KORVANE_FUZZ_TARGET(engineio_packet) {
//       ... use data, size; return 0;
//   }
//
// In the fuzz build (clang, KORVANE_LIBFUZZER) every target file is its own
// libFuzzer program and the macro defines its entry point. In the ordinary
// build the same functions are registered by name, so fuzz_tests can run the
// kept regression cases and seeds through them with gcc.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace Korvane::Fuzz {

using TargetFunction = int (*)(const uint8_t* data, size_t size);

struct Target {
    std::string_view name;
    TargetFunction run;
};

bool RegisterTarget(std::string_view name, TargetFunction run);
// Every registered target, in registration order.
const std::vector<Target>& Targets();

}  // namespace Korvane::Fuzz

#ifdef KORVANE_LIBFUZZER
#define KORVANE_FUZZ_TARGET(name)                                             \
    static int FuzzOne_##name(const uint8_t* data, size_t size);              \
    extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) { \
        return FuzzOne_##name(data, size);                                    \
    }                                                                         \
    static int FuzzOne_##name(const uint8_t* data, size_t size)
#else
#define KORVANE_FUZZ_TARGET(name)                                \
    static int FuzzOne_##name(const uint8_t* data, size_t size); \
    [[maybe_unused]] static const bool kRegistered_##name =      \
        ::Korvane::Fuzz::RegisterTarget(#name, &FuzzOne_##name); \
    static int FuzzOne_##name(const uint8_t* data, size_t size)
#endif
