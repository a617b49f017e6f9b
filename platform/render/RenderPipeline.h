#pragma once
// The CPU compositor behind Camera::Render: clears the target by the
// camera's clear flags, then draws every enabled renderer on an active
// object in the camera's culling mask whose mesh has triangles, farthest
// first (by the camera-space depth of the renderer's object; equal depths
// by sorting order, then creation order).
//
// A triangle is drawn where it covers a pixel centre, with perspective-
// correct texture coordinates; the colour is the first material's
// "_MainTex" (white without one), sampled by the texture's own filter and
// wrap modes, times its "_Color" (white without one), property block
// values first. Triangles reaching behind the near plane or beyond the far
// plane are skipped whole; there is no depth buffer, the order alone decides.
//
// Colours are combined by the shader's blend, alpha blending unless a blend
// was registered for the material's shader name:
//
//   RenderPipeline::SetBlend("Custom/AlphaMask", [](const Color& src, const Color& dst) {
//       return Color{dst.r, dst.g, dst.b, dst.a * src.a};
//   });

#include <functional>
#include <string>

#include "platform/ui/UITypes.h"

namespace Platform {

class Camera;
class RenderTexture;

namespace RenderPipeline {

// source: the shaded colour of the pixel drawn; destination: what the target holds.
using BlendFunction = std::function<Color(const Color& source, const Color& destination)>;

// For the whole run (blends describe shaders, not scenes); an empty function removes it.
void SetBlend(std::string shaderName, BlendFunction blend);
// Source over destination by the source's alpha, alpha included.
Color AlphaBlend(const Color& source, const Color& destination);

void Draw(Camera& camera, RenderTexture& target);
// Renderers drawn by the last Draw, for tests and tools.
int LastDrawnCount();

}  // namespace RenderPipeline
}  // namespace Platform
