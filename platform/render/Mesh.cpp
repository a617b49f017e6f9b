/*
 * Holds mesh data and derives from it only what is asked for. Setting vertices updates the count
 * but leaves the bounds alone, so callers that need them call RecalculateBounds afterwards, as
 * CreateQuad does.
 */
#include "platform/render/Mesh.h"

#include <glm/common.hpp>

namespace Platform {

Mesh::Mesh(std::string name) : m_name(std::move(name)) {}

std::shared_ptr<Mesh> Mesh::CreateQuad(std::string name) {
    auto quad = std::make_shared<Mesh>(std::move(name));
    quad->SetVertices(
        {{-0.5f, -0.5f, 0.0f}, {0.5f, -0.5f, 0.0f}, {-0.5f, 0.5f, 0.0f}, {0.5f, 0.5f, 0.0f}});
    quad->SetUV({{0.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 1.0f}});
    // Vertices run bottom left, bottom right, top left, top right; both triangles share the
    // diagonal from 0 to 3.
    quad->SetTriangles({0, 3, 1, 3, 0, 2});
    quad->RecalculateBounds();
    return quad;
}

void Mesh::SetVertices(std::vector<glm::vec3> vertices) {
    m_vertices = std::move(vertices);
    m_vertexCount = static_cast<int>(m_vertices.size());
}

void Mesh::RecalculateBounds() {
    if (!m_readable || m_vertices.empty())
        return;
    glm::vec3 lo = m_vertices.front(), hi = m_vertices.front();
    for (const auto& v : m_vertices) {
        lo = glm::min(lo, v);
        hi = glm::max(hi, v);
    }
    // Midpoint and full extent: the quad's corners at -0.5 and 0.5 give (0, 0, 0) and (1, 1, 0).
    m_bounds = {(lo + hi) * 0.5f, hi - lo};
}

int Mesh::GetBlendShapeIndex(std::string_view name) const {
    for (size_t i = 0; i < m_blendShapes.size(); ++i) {
        if (m_blendShapes[i] == name)
            return static_cast<int>(i);
    }
    return -1;
}

const std::string& Mesh::GetBlendShapeName(int index) const {
    // Static, so the reference returned for a bad index outlives the call.
    static const std::string none;
    if (index < 0 || index >= BlendShapeCount())
        return none;
    return m_blendShapes[static_cast<size_t>(index)];
}

}  // namespace Platform
