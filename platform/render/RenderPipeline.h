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
// The blend rule. Each pixel's source is s = texel x tint, channel by
// channel, and a = s.a (texel alpha x tint alpha):
//
//   ordinary shaders       rgb = s.rgb * a + dst.rgb * (1 - a)   alpha = a + dst.a * (1 - a)
//   K_LAYER_SHADER         rgb = s.rgb * a + dst.rgb * (1 - a)   alpha = dst.a (kept)
//   K_LAYER_MASK_SHADER    rgb = dst.rgb (kept)                  alpha = a
//
// The texture generators' cameras clear their target opaque and draw their
// stack back to front: the mask quad, deepest, writes the picture's
// transparency first, and the colour layers in front of it only tint. So red
// at weight 0.5 in front of blue at weight 1 gives (128, 0, 128, 255).
//
// An orthographic camera draws an axis-aligned quad whose texture has one
// texel per covered pixel by copying rows (the generators' stacks, the
// bench's goal); the result equals the general path's.
//
// A shader can be given its own blend function instead:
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

// Colour layers of a generated texture: tint over the target, its alpha kept.
inline constexpr const char* K_LAYER_SHADER = "Custom/TextureLayer";
// The alpha-mask layer: writes only the target's alpha.
inline constexpr const char* K_LAYER_MASK_SHADER = "Custom/TextureLayerMask";

// source: the shaded colour of the pixel drawn; destination: what the target holds.
using BlendFunction = std::function<Color(const Color& source, const Color& destination)>;

// For the whole run (blends describe shaders, not scenes); an empty function removes it.
void SetBlend(std::string shaderName, BlendFunction blend);
// Source over destination by the source's alpha, alpha included.
Color AlphaBlend(const Color& source, const Color& destination);
// K_LAYER_SHADER's rule: colour over by the source's alpha, alpha kept.
Color LayerBlend(const Color& source, const Color& destination);
// K_LAYER_MASK_SHADER's rule: the source's alpha, colour kept.
Color MaskBlend(const Color& source, const Color& destination);

void Draw(Camera& camera, RenderTexture& target);
// Renderers the last Draw took (enabled, active, in the mask, with
// triangles), for tests and tools; those wholly beside the target among them.
int LastDrawnCount();
// Of those, the ones reaching the target drawn by row copies (aligned quads,
// one texel a pixel).
int LastCopiedCount();

}  // namespace RenderPipeline
}  // namespace Platform
