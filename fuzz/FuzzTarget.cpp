#include "fuzz/FuzzTarget.h"

namespace Korvane::Fuzz {
namespace {

// Built on first use: target files register from their static initialisers.
std::vector<Target>& Registry() {
    static std::vector<Target> targets;
    return targets;
}

}  // namespace

bool RegisterTarget(std::string_view name, TargetFunction run) {
    Registry().push_back({name, run});
    return true;
}

const std::vector<Target>& Targets() {
    return Registry();
}

}  // namespace Korvane::Fuzz
