#pragma once
// Colours of texts and pictures: the two-colour gradient schemes of labels,
// rarity tints of item pictures, and the rich-text tags screens build texts
// with.
//
// The gradient is the GradientColor component a text carries (none means
// the text has no gradient; foundation/ui/GradientColor.h).

#include <optional>
#include <string_view>
#include <utility>

#include <glm/vec4.hpp>

#include "foundation/data/ItemEnums.h"
#include "foundation/util/EColor.h"

namespace Korvane {

class GradientColor;

class TextColorUtils {
public:
    static constexpr glm::vec4 K_JUNK_COLOR{0.85f, 0.85f, 0.85f, 1.0f};
    static constexpr glm::vec4 K_COMMON_COLOR{0.24f, 1.0f, 0.34f, 1.0f};
    static constexpr glm::vec4 K_RARE_COLOR{0.2f, 0.667f, 1.0f, 1.0f};
    static constexpr glm::vec4 K_EPIC_COLOR{0.89f, 0.38f, 1.0f, 1.0f};
    static constexpr glm::vec4 K_LEGENDARY_COLOR{1.0f, 0.6f, 0.18f, 1.0f};

    static constexpr std::string_view K_REPLACEABLE_CHAR = "$";
    static constexpr std::string_view K_COLOR_START = "<color=$>";
    static constexpr std::string_view K_COLOR_END = "</color>";
    static constexpr std::string_view K_BOLD_START = "<b>";
    static constexpr std::string_view K_BOLD_END = "</b>";

    // The first and second colour of a scheme; nothing for GEM (and for
    // numbers outside the enumeration), which leave a text as it is.
    static std::optional<std::pair<glm::vec4, glm::vec4>> GetGradientColors(EColor color);
    // Sets the text's gradient from the scheme and returns it; a text without
    // a gradient (nullptr) is left alone.
    static GradientColor* SetTextGradientColor(GradientColor* text, EColor color);

    // The tint of a rarity; nothing for RUNIC and any other value.
    static std::optional<glm::vec4> GetCategoryColor(EItemRarityType rarity);
    static void SetCategoryColor(glm::vec4& pictureColor, EItemRarityType rarity);
};

}  // namespace Korvane
