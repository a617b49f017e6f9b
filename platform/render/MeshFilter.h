#pragma once
// Hands a mesh to the MeshRenderer on the same object.

#include <memory>

#include "platform/core/Component.h"
#include "platform/render/Mesh.h"

namespace Platform {

class MeshFilter : public Component {
public:
    MeshFilter() = default;
    explicit MeshFilter(std::shared_ptr<Mesh> mesh) : m_mesh(std::move(mesh)) {}

    const std::shared_ptr<Mesh>& GetSharedMesh() const { return m_mesh; }
    void SetSharedMesh(std::shared_ptr<Mesh> mesh) { m_mesh = std::move(mesh); }

private:
    std::shared_ptr<Mesh> m_mesh;
};

}  // namespace Platform
