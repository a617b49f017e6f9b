/*
 * Looks the mesh up through the object's MeshFilter on each call, giving null without one.
 */
#include "platform/render/MeshRenderer.h"

#include "platform/render/MeshFilter.h"

namespace Platform {

std::shared_ptr<Mesh> MeshRenderer::DrawnMesh() const {
    if (auto* filter = GetComponent<MeshFilter>().Get())
        return filter->GetSharedMesh();
    return nullptr;
}

}  // namespace Platform
