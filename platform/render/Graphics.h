#pragma once
// Copies between pictures on the CPU, as the engine's plain copy operation:
// the source is stretched over the whole destination target.
//
//   Graphics::Blit(*mask, *scratch);     // scratch now holds the mask
//
// A same-sized copy takes the texels as they are; otherwise each destination
// pixel samples the source at its centre by the source's filter and wrap
// modes. An empty source or destination copies nothing (logged).

namespace Platform {

class RenderTexture;
class Texture;

namespace Graphics {

// False when nothing was copied.
bool Blit(const Texture& source, RenderTexture& destination);

}  // namespace Graphics
}  // namespace Platform
