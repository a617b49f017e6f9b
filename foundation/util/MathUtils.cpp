/*
 * Stateless helpers for angles, vector parsing and number texts. The vector getters share one
 * route: ParseVector splits the text, the Try forms wrap its result, and the plain forms add a
 * warning and a zero vector. The two FormatMillars overloads shorten large numbers with different
 * rounding and grouping, so the same amount can read differently as int and as float.
 */
#include "foundation/util/MathUtils.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <vector>

#include <glm/geometric.hpp>

#include "platform/core/Log.h"
#include "platform/core/Loose.h"

namespace Korvane {
namespace {

constexpr const char* kTag = "MathUtils";

// Digits grouped in threes from the right with one space between groups.
std::string GroupDigits(int64_t value) {
    const bool negative = value < 0;
    // Negated as unsigned, because the smallest int64_t has no positive counterpart.
    const uint64_t magnitude =
        negative ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    std::string digits = std::to_string(magnitude);
    std::string out;
    out.reserve(digits.size() + digits.size() / 3 + 1);
    if (negative)
        out.push_back('-');
    for (size_t i = 0; i < digits.size(); ++i) {
        // A space goes in where a multiple of three digits remains: 1234567 breaks at i = 1 and i
        // = 4, giving "1 234 567".
        if (i > 0 && (digits.size() - i) % 3 == 0)
            out.push_back(' ');
        out.push_back(digits[i]);
    }
    return out;
}

// A whole number held in a double, in plain digits (no exponent).
std::string WholeNumberText(double value) {
    // The largest double has 309 digits before the point, so 400 characters hold any finite value.
    char buffer[400];
    auto [end, ec] =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 0);
    if (ec != std::errc())
        return "0";
    return std::string(buffer, end);
}

// Reads N comma-separated floats; one part that does not parse fails the whole vector.
template <size_t N>
std::optional<std::array<float, N>> ParseVector(std::string_view text) {
    if (text.size() < 2)
        return std::nullopt;
    std::string_view inner = text.substr(1, text.size() - 2);
    std::array<float, N> out{};
    for (size_t i = 0; i < N; ++i) {
        const size_t comma = inner.find(',');
        // Only the last part may lack a comma after it. With N = 2, "(1)" fails here, while "(1,
        // 2, 3)" gives 1 and 2.
        if (comma == std::string_view::npos && i + 1 < N)
            return std::nullopt;
        auto value = Platform::Loose::ParseFloat(inner.substr(0, comma));
        if (!value)
            return std::nullopt;
        out[i] = *value;
        inner = comma == std::string_view::npos ? std::string_view{} : inner.substr(comma + 1);
    }
    return out;
}

}  // namespace

float MathUtils::AngleBetweenVectors(const glm::vec3& a, const glm::vec3& b,
                                     E3DAxisDirection axisDirection) {
    // Rounding can push the dot product of unit vectors just past 1, where acos gives NaN. Longer
    // vectors are not normalised, so their angle would be wrong.
    const float dot = std::clamp(glm::dot(a, b), -1.0f, 1.0f);
    const float angle = std::acos(dot);
    const glm::vec3 cross = glm::cross(a, b);
    // For a = (1, 0, 0) and b = (0, 1, 0) the cross product is (0, 0, 1): Z gives pi/2, MINUS_Z
    // gives -pi/2. A zero component leaves the angle positive.
    switch (axisDirection) {
        case E3DAxisDirection::X:
            return cross.x < 0 ? -angle : angle;
        case E3DAxisDirection::Y:
            return cross.y < 0 ? -angle : angle;
        case E3DAxisDirection::Z:
            return cross.z < 0 ? -angle : angle;
        case E3DAxisDirection::MINUS_X:
            return cross.x > 0 ? -angle : angle;
        case E3DAxisDirection::MINUS_Y:
            return cross.y > 0 ? -angle : angle;
        case E3DAxisDirection::MINUS_Z:
            return cross.z > 0 ? -angle : angle;
    }
    return angle;
}

float MathUtils::GetYawFromVector(const glm::vec2& v) {
    const float length = glm::length(v);
    const glm::vec2 n = length > 1e-5f ? v / length : glm::vec2(0.0f);
    const float angle = std::acos(std::clamp(glm::dot(n, glm::vec2(0.0f, 1.0f)), -1.0f, 1.0f));
    // acos covers only [0, pi], so the left half is mirrored: (-1, 0) has angle pi/2 and yaw 3
    // pi/2.
    return n.x < 0 ? DOUBLE_PI - angle : angle;
}

// The inverse of GetYawFromVector for unit vectors.
glm::vec2 MathUtils::GetVector2DFromYaw(float yaw) {
    return {std::sin(yaw), std::cos(yaw)};
}

float MathUtils::MaintainAngleInRange(float radians) {
    // Subtracting 2 pi from infinity changes nothing, so the loop below would never end.
    if (!std::isfinite(radians))
        return 0.0f;
    // Far from the range, stepping by 2 pi would not move the value (or take
    // ages); bring it close first.
    if (std::fabs(radians) > 64 * DOUBLE_PI)
        radians = std::fmod(radians, DOUBLE_PI);
    while (radians < 0) radians += DOUBLE_PI;
    while (radians > DOUBLE_PI) radians -= DOUBLE_PI;
    return radians;
}

float MathUtils::SquaredDistance(const glm::vec3& a, const glm::vec3& b) {
    const glm::vec3 between = b - a;
    return glm::dot(between, between);
}

float MathUtils::Smoothstep(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    // For example, t = 0.25 gives 0.1875 - 0.03125 = 0.15625.
    return 3.0f * t * t - 2.0f * t * t * t;
}

std::string MathUtils::FormatMillars(int value) {
    if (value == 0)
        return "0";
    // Negative values all land here and are written in full, however large: -1234567 gives "-1 234
    // 567".
    if (value <= 99999)
        return GroupDigits(value);
    if (value <= 999999)
        return GroupDigits(value / 1000) + "k";
    // Integer division cuts off the rest, here and for thousands: 1999999 gives "1M", 123999 gives
    // "123k".
    return std::to_string(value / 1000000) + "M";
}

std::string MathUtils::FormatMillars(float value) {
    if (!std::isfinite(value) || value < 0.5f)
        return "0";
    const double v = value;
    // The branch is chosen before rounding, so 999600 reads "1000k" and not "1M". Digits are not
    // grouped in this overload.
    if (v < 100000.0)
        return WholeNumberText(std::round(v));
    // Halves go to the even neighbour here, unlike the plain number above.
    if (v < 1000000.0)
        return WholeNumberText(std::nearbyint(v / 1000.0)) + "k";
    return WholeNumberText(std::nearbyint(v / 1000000.0)) + "M";
}

std::optional<glm::vec2> MathUtils::TryGetVector2(std::string_view text) {
    auto parts = ParseVector<2>(text);
    if (!parts)
        return std::nullopt;
    return glm::vec2((*parts)[0], (*parts)[1]);
}

std::optional<glm::vec3> MathUtils::TryGetVector3(std::string_view text) {
    auto parts = ParseVector<3>(text);
    if (!parts)
        return std::nullopt;
    return glm::vec3((*parts)[0], (*parts)[1], (*parts)[2]);
}

glm::vec2 MathUtils::GetVector2(std::string_view text) {
    if (auto v = TryGetVector2(text))
        return *v;
    // Only the first 64 characters are logged, which bounds the line for long input.
    Platform::Log::Warning(kTag, "not a 2D vector: \"" + std::string(text.substr(0, 64)) + "\"");
    return glm::vec2(0.0f);
}

glm::vec3 MathUtils::GetVector3(std::string_view text) {
    if (auto v = TryGetVector3(text))
        return *v;
    Platform::Log::Warning(kTag, "not a 3D vector: \"" + std::string(text.substr(0, 64)) + "\"");
    return glm::vec3(0.0f);
}

std::string MathUtils::IntegerToRoman(int value) {
    if (value <= 0)
        return "";
    // The numerals have nothing above M, so the cap also bounds the length: 100000 is already a
    // hundred Ms.
    if (value > K_MAX_ROMAN)
        return std::to_string(value);
    // Must stay in descending order with the subtractive pairs as entries of their own: 1994 takes
    // M, CM, XC, IV and gives "MCMXCIV".
    static constexpr std::pair<int, std::string_view> kNumerals[] = {
        {1000, "M"}, {900, "CM"}, {500, "D"}, {400, "CD"}, {100, "C"}, {90, "XC"}, {50, "L"},
        {40, "XL"},  {10, "X"},   {9, "IX"},  {5, "V"},    {4, "IV"},  {1, "I"}};
    std::string out;
    for (const auto& [amount, numeral] : kNumerals) {
        while (value >= amount) {
            out += numeral;
            value -= amount;
        }
    }
    return out;
}

bool MathUtils::FloatEqual(float a, float b, float epsilon) {
    // Strictly less, so an epsilon of 0 makes even identical values unequal.
    return std::fabs(a - b) < epsilon;
}

}  // namespace Korvane
