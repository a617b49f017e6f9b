#pragma once
// Angles and yaw on the ground plane, vectors read from text, short number
// texts and Roman numerals.
//
// Angles are radians. Yaw is measured on the ground plane clockwise from the
// +y axis (forward): yaw 0 points to (0, 1), yaw pi/2 to (1, 0). Text read
// here may come from the server: malformed or out-of-range input falls back
// (logged), it never throws or hangs.

#include <optional>
#include <string>
#include <string_view>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace Korvane {

class MathUtils {
public:
    enum class E3DAxisDirection : int {
        X = 0,
        Y = 1,
        Z = 2,
        MINUS_X = 3,
        MINUS_Y = 4,
        MINUS_Z = 5
    };

    static constexpr float PI = 3.1415927f;
    static constexpr float DOUBLE_PI = 6.2831855f;
    static constexpr float HALF_PI = 1.5707964f;
    static constexpr float THREE_HALF_PI = 4.712389f;
    static constexpr float QUARTER_PI = 0.7853982f;
    static constexpr float THREE_QUARTER_PI = 2.3561945f;
    static constexpr float FIVE_QUARTER_PI = 3.9269907f;
    static constexpr float SEVEN_QUARTER_PI = 5.497787f;

    // Angle between two unit vectors, signed by the chosen component of a x b.
    static float AngleBetweenVectors(const glm::vec3& a, const glm::vec3& b,
                                     E3DAxisDirection axisDirection);
    // In [0, 2 pi]; a zero vector gives pi/2, as the engine's normalisation
    // turns it into (0, 0).
    static float GetYawFromVector(const glm::vec2& v);
    static glm::vec2 GetVector2DFromYaw(float yaw);
    // Into [0, 2 pi]; exactly 2 pi stays. Non-finite input gives 0.
    static float MaintainAngleInRange(float radians);
    // 3 t^2 - 2 t^3 of t clamped to [0, 1]: eases in and out.
    static float Smoothstep(float t);
    // |b - a|^2, for reach tests against squared ranges.
    static float SquaredDistance(const glm::vec3& a, const glm::vec3& b);

    static std::string FormatMillars(int value);
    static std::string FormatMillars(float value);

    // "(x, y)" and "(x, y, z)": the first and last characters are dropped, the
    // rest split at ","; extra parts are ignored. Malformed text gives nothing
    // from the Try forms and a zero vector (with a warning) from the others.
    static std::optional<glm::vec2> TryGetVector2(std::string_view text);
    static std::optional<glm::vec3> TryGetVector3(std::string_view text);
    static glm::vec2 GetVector2(std::string_view text);
    static glm::vec3 GetVector3(std::string_view text);

    // "" for 0 or less. Values above K_MAX_ROMAN come back in decimal digits.
    static constexpr int K_MAX_ROMAN = 100000;
    static std::string IntegerToRoman(int value);

    static bool FloatEqual(float a, float b, float epsilon);
};

}  // namespace Korvane
