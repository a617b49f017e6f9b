#pragma once
// Values laid over a renderer's materials without copying them: a property
// the block holds is drawn instead of the material's, every other property
// comes from the material. The renderer keeps its own copy of the block
// (Renderer::SetPropertyBlock / GetPropertyBlock), as engines do.

#include "platform/render/PropertySheet.h"

namespace Platform {

class MaterialPropertyBlock : public PropertySheet {};

}  // namespace Platform
