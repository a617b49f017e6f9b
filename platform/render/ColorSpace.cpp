/*
 * Converts colours between floats and bytes, and between linear and gamma space one channel at a
 * time.
 */
#include "platform/render/ColorSpace.h"

#include <algorithm>
#include <cmath>

namespace Platform {

namespace {

uint8_t ToByte(float value) {
    if (!std::isfinite(value))
        return value > 0.0f ? 255 : 0;
    // Adding 0.5 before the truncating cast rounds to nearest: 0.5 becomes 127.5 + 0.5 = 128.
    return static_cast<uint8_t>(std::clamp(value, 0.0f, 1.0f) * 255.0f + 0.5f);
}

}  // namespace

Color32 ToColor32(const Color& color) {
    return {ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a)};
}

Color ToColor(const Color32& color) {
    return {color.r / 255.0f, color.g / 255.0f, color.b / 255.0f, color.a / 255.0f};
}

float LinearToGammaSpace(float value) {
    if (!std::isfinite(value) || value <= 0.0f)
        return 0.0f;
    // The limit matches the one in GammaToLinearSpace, as 0.0031308 * 12.92 is about 0.04045;
    // changing one alone would stop the two curves being inverses.
    if (value <= 0.0031308f)
        return value * 12.92f;
    if (value < 1.0f)
        return 1.055f * std::pow(value, 1.0f / 2.4f) - 0.055f;
    // Both this power and the curve below it reach 1 at 1, so the two pieces meet without a jump.
    return std::pow(value, 1.0f / 2.2f);
}

float GammaToLinearSpace(float value) {
    if (!std::isfinite(value) || value <= 0.0f)
        return 0.0f;
    if (value <= 0.04045f)
        return value / 12.92f;
    if (value < 1.0f)
        return std::pow((value + 0.055f) / 1.055f, 2.4f);
    return std::pow(value, 2.2f);
}

Color LinearToGamma(const Color& color) {
    return {LinearToGammaSpace(color.r), LinearToGammaSpace(color.g), LinearToGammaSpace(color.b),
            color.a};
}

Color GammaToLinear(const Color& color) {
    return {GammaToLinearSpace(color.r), GammaToLinearSpace(color.g), GammaToLinearSpace(color.b),
            color.a};
}

}  // namespace Platform
