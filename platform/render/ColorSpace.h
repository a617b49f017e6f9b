#pragma once
// Colours as the renderer stores them: Color (four floats, 0..1 per channel,
// shared with the UI) and Color32 (four bytes, what textures hold), and the
// sRGB transfer curves between linear and gamma space.
//
//   Color glow = LinearToGamma(Color{0.5f, 0.2f, 0.1f, 1.0f});   // alpha untouched
//   Color32 stored = ToColor32(glow);                             // clamped, rounded
//
// The curves are the sRGB ones (a linear toe, a 2.4 power above it); values
// above 1 (bright emission) follow a plain 2.2 power so they stay monotonic.
// Non-finite input reads as 0.

#include <cstdint>

#include "platform/ui/UITypes.h"

namespace Platform {

struct Color32 {
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
    uint8_t a = 0;
    bool operator==(const Color32&) const = default;
};

// Each channel clamped to 0..1 and rounded to the nearest byte; NaN gives 0.
Color32 ToColor32(const Color& color);
Color ToColor(const Color32& color);

float LinearToGammaSpace(float value);
float GammaToLinearSpace(float value);
// Red, green and blue converted; alpha is kept as it is.
Color LinearToGamma(const Color& color);
Color GammaToLinear(const Color& color);

}  // namespace Platform
