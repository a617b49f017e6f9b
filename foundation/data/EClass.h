#pragma once
// The character classes. Items name the class that may use them; the
// character record holds its own.

#include <optional>
#include <string_view>

namespace Korvane {

enum class EClass : int { KNIGHT = 0, WARRIOR = 1, ASSASSIN = 2, NONE = 3 };

std::optional<EClass> ParseEClass(std::string_view text);
std::string_view ToName(EClass value);

}  // namespace Korvane
