#pragma once
// What an item tile shows beyond its icon. A flag counts when all its bits
// are set in the value, so ALL (-1) includes DISABLE_BUTTON: a tile made with
// ALL stays hidden until EnableButton.

namespace Korvane {

enum class EInventoryItemOptions : int {
    NONE = 0,
    CLASS_ICON = 1,
    ENHANCE_LEVEL = 2,
    FUSION_LEVEL = 4,
    RARITY = 8,
    DISABLE_BUTTON = 16,
    ALL = -1,
};

constexpr bool HasOption(EInventoryItemOptions value, EInventoryItemOptions flag) {
    return (static_cast<int>(value) & static_cast<int>(flag)) == static_cast<int>(flag);
}

constexpr EInventoryItemOptions operator|(EInventoryItemOptions a, EInventoryItemOptions b) {
    return static_cast<EInventoryItemOptions>(static_cast<int>(a) | static_cast<int>(b));
}

}  // namespace Korvane
