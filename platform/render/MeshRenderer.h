#pragma once
// A rigid renderer: draws the mesh of the MeshFilter on its object.

#include "platform/render/Renderer.h"

namespace Platform {

class MeshRenderer : public Renderer {
public:
    std::shared_ptr<Mesh> DrawnMesh() const override;
};

}  // namespace Platform
