#pragma once
// A mesh as data: a name, its blend shapes by name, a vertex count, bounds,
// and optional geometry (positions, normals, texture coordinates, triangles) for the
// CPU compositor and for RecalculateBounds. Shared by std::shared_ptr
// between the renderers that show it.
//
// Blend shapes are known by index; a name may repeat (imported art does
// that), and GetBlendShapeIndex finds the first.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/render/Bounds.h"

namespace Platform {

class Mesh {
public:
    explicit Mesh(std::string name = "");

    // The 1 x 1 quad in the x-y plane, centred, texture coordinates 0..1.
    static std::shared_ptr<Mesh> CreateQuad(std::string name = "Quad");

    const std::string& GetName() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }

    // Positions set with SetVertices fix the count; without geometry it can be set alone.
    int GetVertexCount() const { return m_vertexCount; }
    void SetVertexCount(int count) { m_vertexCount = count < 0 ? 0 : count; }
    const std::vector<glm::vec3>& GetVertices() const { return m_vertices; }
    void SetVertices(std::vector<glm::vec3> vertices);
    // One a vertex; empty unless set.
    const std::vector<glm::vec3>& GetNormals() const { return m_normals; }
    void SetNormals(std::vector<glm::vec3> normals) { m_normals = std::move(normals); }
    const std::vector<glm::vec2>& GetUV() const { return m_uv; }
    void SetUV(std::vector<glm::vec2> uv) { m_uv = std::move(uv); }
    // Three vertex indices a triangle.
    const std::vector<int>& GetTriangles() const { return m_triangles; }
    void SetTriangles(std::vector<int> triangles) { m_triangles = std::move(triangles); }

    bool IsReadable() const { return m_readable; }
    void SetReadable(bool readable) { m_readable = readable; }
    const Bounds& GetBounds() const { return m_bounds; }
    void SetBounds(const Bounds& bounds) { m_bounds = bounds; }
    // From the positions; keeps the bounds when there are none or the mesh is unreadable.
    void RecalculateBounds();

    int BlendShapeCount() const { return static_cast<int>(m_blendShapes.size()); }
    void AddBlendShape(std::string name) { m_blendShapes.push_back(std::move(name)); }
    void SetBlendShapeNames(std::vector<std::string> names) { m_blendShapes = std::move(names); }
    const std::vector<std::string>& GetBlendShapeNames() const { return m_blendShapes; }
    // -1 for an unknown name.
    int GetBlendShapeIndex(std::string_view name) const;
    // "" out of range.
    const std::string& GetBlendShapeName(int index) const;

private:
    std::string m_name;
    int m_vertexCount = 0;
    std::vector<glm::vec3> m_vertices;
    std::vector<glm::vec3> m_normals;
    std::vector<glm::vec2> m_uv;
    std::vector<int> m_triangles;
    bool m_readable = true;
    Bounds m_bounds;
    std::vector<std::string> m_blendShapes;
};

}  // namespace Platform
