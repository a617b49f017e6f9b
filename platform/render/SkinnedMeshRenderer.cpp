/*
 * Keeps one weight per blend shape in step with the mesh. Assigning a mesh resizes the weights,
 * and setting a weight can grow them again; reading one never does.
 */
#include "platform/render/SkinnedMeshRenderer.h"

#include <cmath>

#include "platform/core/Log.h"

namespace Platform {

void SkinnedMeshRenderer::SetSharedMesh(std::shared_ptr<Mesh> mesh) {
    m_mesh = std::move(mesh);
    // Going from 5 shapes to 3 keeps weights 0 to 2, and going back to 5 starts the last two at 0.
    // Without a mesh the list becomes empty.
    m_weights.resize(m_mesh ? static_cast<size_t>(m_mesh->BlendShapeCount()) : 0, 0.0f);
}

std::vector<std::string> SkinnedMeshRenderer::GetBoneNames() const {
    std::vector<std::string> names;
    names.reserve(m_bones.size());
    for (const auto& bone : m_bones) {
        const Transform* t = bone.Get();
        // A missing bone still adds an entry, so that names and bones match by index.
        names.push_back(t ? t->GetGameObject().GetName() : std::string());
    }
    return names;
}

int SkinnedMeshRenderer::GetBlendShapeIndex(std::string_view name) const {
    return m_mesh ? m_mesh->GetBlendShapeIndex(name) : -1;
}

void SkinnedMeshRenderer::SetBlendShapeWeight(int index, float weight) {
    // Shapes added to the mesh after it was assigned count too.
    if (m_mesh && static_cast<size_t>(m_mesh->BlendShapeCount()) > m_weights.size())
        m_weights.resize(static_cast<size_t>(m_mesh->BlendShapeCount()), 0.0f);
    if (index < 0 || static_cast<size_t>(index) >= m_weights.size()) {
        Log::Warning("Render", "blend shape index " + std::to_string(index) +
                                   " out of range on \"" + GetGameObject().GetName() + "\"");
        return;
    }
    // Checked before the store, so the shape keeps its earlier weight.
    if (!std::isfinite(weight)) {
        Log::Warning("Render", "non-finite blend shape weight refused on \"" +
                                   GetGameObject().GetName() + "\"");
        return;
    }
    m_weights[static_cast<size_t>(index)] = weight;
}

float SkinnedMeshRenderer::GetBlendShapeWeight(int index) const {
    // A shape added to the mesh since the last resize also reads 0 here.
    if (index < 0 || static_cast<size_t>(index) >= m_weights.size())
        return 0.0f;
    return m_weights[static_cast<size_t>(index)];
}

}  // namespace Platform
