#pragma once
// What the player reads for an error code the server sends. The server writes
// most codes without the "#" of their key ("ERR_NOT_ENOUGH_ENERGY"), some
// with it ("#ERR_WRONG_RECOVERY_CODE"); both read as the key's text.

#include <optional>
#include <string>
#include <string_view>

namespace Korvane {

// The code's text in the current language (or English); nothing when neither
// has one.
std::optional<std::string> ServerErrorTextOf(std::string_view code);
// The code's text, or the code itself (without "#") where no text exists,
// logged so the text can be added.
std::string ServerErrorText(std::string_view code);

}  // namespace Korvane
