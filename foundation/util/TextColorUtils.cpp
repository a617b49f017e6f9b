/*
 * Maps colour schemes and item rarities to fixed colours. The two getters hold the tables and
 * return nothing where no colour is defined; the two setters call them and write only when there
 * is a result, so the target otherwise keeps the colour it had.
 */
#include "foundation/util/TextColorUtils.h"

#include "foundation/ui/GradientColor.h"

namespace Korvane {
namespace {

constexpr glm::vec4 Rgb(float r, float g, float b) {
    return glm::vec4(r, g, b, 1.0f);
}

}  // namespace

std::optional<std::pair<glm::vec4, glm::vec4>> TextColorUtils::GetGradientColors(EColor color) {
    switch (color) {
        case EColor::WHITE:
            return std::pair{Rgb(1, 1, 1), Rgb(0.82f, 0.82f, 0.82f)};
        case EColor::BLUE:
            return std::pair{Rgb(1, 1, 1), Rgb(0.69f, 1, 1)};
        case EColor::ORANGE:
            return std::pair{Rgb(1, 1, 0.73f), Rgb(1, 0.95f, 0.48f)};
        case EColor::GREEN:
            return std::pair{Rgb(1, 1, 0.3f), Rgb(1, 0.95f, 0.2f)};
        case EColor::RED:
            return std::pair{Rgb(1, 0.53f, 0.53f), Rgb(1, 0.14f, 0.14f)};
        case EColor::GREY:
            return std::pair{Rgb(0.82f, 0.82f, 0.82f), Rgb(0.3f, 0.3f, 0.3f)};
        case EColor::GOLD:
            return std::pair{Rgb(1, 0.9f, 0.62f), Rgb(1, 0.72f, 0)};
        case EColor::DEEP_RED:
            return std::pair{Rgb(1, 0, 0), Rgb(0.45f, 0, 0)};
        // Leaves the switch to share the empty result with values outside the enumeration.
        case EColor::GEM:
            break;
    }
    return std::nullopt;
}

GradientColor* TextColorUtils::SetTextGradientColor(GradientColor* text, EColor color) {
    if (!text)
        return text;
    if (auto colors = GetGradientColors(color)) {
        // Both ends are set together, so a text never mixes two schemes here.
        text->SetFirstColor(colors->first);
        text->SetSecondColor(colors->second);
    }
    return text;
}

std::optional<glm::vec4> TextColorUtils::GetCategoryColor(EItemRarityType rarity) {
    switch (rarity) {
        case EItemRarityType::COMMON:
            // The constants' names run one step behind the rarities: COMMON takes the junk colour
            // and UNCOMMON the common one.
            return K_JUNK_COLOR;
        case EItemRarityType::UNCOMMON:
            return K_COMMON_COLOR;
        case EItemRarityType::RARE:
            return K_RARE_COLOR;
        case EItemRarityType::EPIC:
            return K_EPIC_COLOR;
        case EItemRarityType::LEGENDARY:
            return K_LEGENDARY_COLOR;
        case EItemRarityType::RUNIC:
            break;
    }
    return std::nullopt;
}

void TextColorUtils::SetCategoryColor(glm::vec4& pictureColor, EItemRarityType rarity) {
    // For RUNIC pictureColor stays as the caller passed it, alpha included.
    if (auto color = GetCategoryColor(rarity))
        pictureColor = *color;
}

}  // namespace Korvane
