#pragma once
// What the list adjusters add up: the sizes of a layout group's children
// that take part in its layout (active, not ignoring layout).

#include "platform/ui/LayoutGroup.h"
#include "platform/ui/UITypes.h"

namespace Korvane::LayoutSums {

// Sizes closer than this count as equal (no recompute for rounding).
inline constexpr float K_TOLERANCE = 0.01f;

struct Sum {
    float size = 0.0f;
    int count = 0;
};

Sum ChildrenAlong(const Platform::LayoutGroup& group, Platform::Axis axis);

}  // namespace Korvane::LayoutSums
