#pragma once
// Colours written the way web pages write them, as the engine's colour
// utility reads them: "#RGB", "#RGBA", "#RRGGBB", "#RRGGBBAA" (hexadecimal
// digits in any letter case; a missing alpha is opaque) or one of the basic
// colour names ("red", "teal", ... in any letter case). Nothing else: no
// spaces, no "rgb(...)", no digits without the "#".
//
//   std::optional<Platform::Color> rim = Platform::HtmlColor::TryParse("#FF8000");

#include <optional>
#include <string_view>

#include "platform/ui/UITypes.h"

namespace Platform::HtmlColor {

// The colour, each channel n/255; nothing when the text is not one.
std::optional<Color> TryParse(std::string_view text);

}  // namespace Platform::HtmlColor
