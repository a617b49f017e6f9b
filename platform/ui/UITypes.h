#pragma once
// Small value types shared by the UI widgets: rectangles, paddings, colours,
// the nine text anchors and the two layout axes.

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

namespace Platform {

// RGBA, each channel 0..1.
using Color = glm::vec4;

namespace Colors {
inline constexpr Color White{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Color Black{0.0f, 0.0f, 0.0f, 1.0f};
inline constexpr Color Clear{0.0f, 0.0f, 0.0f, 0.0f};
inline constexpr Color Grey{0.5f, 0.5f, 0.5f, 1.0f};
}  // namespace Colors

// An axis-aligned rectangle: x, y is the lower-left corner (y grows upward).
struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    float XMin() const { return x; }
    float YMin() const { return y; }
    float XMax() const { return x + width; }
    float YMax() const { return y + height; }
    glm::vec2 Min() const { return {x, y}; }
    glm::vec2 Max() const { return {x + width, y + height}; }
    glm::vec2 Size() const { return {width, height}; }
    glm::vec2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    bool Contains(const glm::vec2& point) const {
        return point.x >= x && point.x <= x + width && point.y >= y && point.y <= y + height;
    }
    bool operator==(const Rect&) const = default;
};

// Inner margins of a layout group, in layout units.
struct RectOffset {
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;
    int Horizontal() const { return left + right; }
    int Vertical() const { return top + bottom; }
};

// Where content sits in its rectangle; the value / 3 is the row (upper,
// middle, lower) and the value % 3 the column (left, center, right).
enum class TextAnchor : int {
    UpperLeft = 0,
    UpperCenter = 1,
    UpperRight = 2,
    MiddleLeft = 3,
    MiddleCenter = 4,
    MiddleRight = 5,
    LowerLeft = 6,
    LowerCenter = 7,
    LowerRight = 8,
};

enum class Axis : int { Horizontal = 0, Vertical = 1 };

}  // namespace Platform
