/*
 * Keeps the blend shapes of several skinned meshes in step with one master mesh. Setting the
 * master or adding a mesh builds a map, by shape name, from master shape index to that mesh's own
 * index, so the two may come in either order. ApplyShapes, run from LateUpdate, writes the three
 * stored face values into the master and copies its weights out through the maps. SetFacialShape
 * only stores values, which show at the next ApplyShapes.
 */
#include "appearance/FacialController.h"

#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"

namespace Korvane {

void FacialController::Awake() {
    m_animator = GetComponent<Platform::Anim::Animator>();
}

void FacialController::SetMasterMesh(Platform::SkinnedMeshRenderer* master) {
    m_masterMesh = master ? Platform::Ref<Platform::SkinnedMeshRenderer>(master)
                          : Platform::Ref<Platform::SkinnedMeshRenderer>{};
    for (size_t i = 0; i < m_meshesAndBlendMaps.size(); ++i) ReMapBlendIndices(i);
}

void FacialController::AddMeshToControl(Platform::SkinnedMeshRenderer* mesh) {
    MeshAndBlendMap entry;
    if (mesh)
        entry.mesh = Platform::Ref<Platform::SkinnedMeshRenderer>(mesh);
    m_meshesAndBlendMaps.push_back(std::move(entry));
    ReMapBlendIndices(m_meshesAndBlendMaps.size() - 1);
}

void FacialController::ClearMeshesToControl() {
    for (auto& entry : m_meshesAndBlendMaps) entry.blendMapToMaster.clear();
    m_meshesAndBlendMaps.clear();
}

void FacialController::SetFacialShape(float african, float asian, float chin) {
    m_raceAfricanValue = african;
    m_raceAsianValue = asian;
    m_shapeChinValue = chin;
}

// The map holds indices, so it must be rebuilt if either shared mesh is replaced by one with
// another shape order.
void FacialController::ReMapBlendIndices(size_t index) {
    const Platform::SkinnedMeshRenderer* master = m_masterMesh.Get();
    if (!master || index >= m_meshesAndBlendMaps.size())
        return;
    MeshAndBlendMap& entry = m_meshesAndBlendMaps[index];
    entry.blendMapToMaster.clear();
    const Platform::SkinnedMeshRenderer* mesh = entry.mesh.Get();
    if (!mesh || !master->GetSharedMesh() || !mesh->GetSharedMesh())
        return;
    const auto& masterNames = master->GetSharedMesh()->GetBlendShapeNames();
    const auto& names = mesh->GetSharedMesh()->GetBlendShapeNames();
    // Master shapes {A, B} and mesh shapes {B} give the single entry 1 to 0. Shapes without a
    // partner get no entry, and ApplyShapes skips them.
    for (size_t m = 0; m < masterNames.size(); ++m)
        for (size_t s = 0; s < names.size(); ++s)
            if (names[s] == masterNames[m])
                entry.blendMapToMaster[static_cast<int>(m)] = static_cast<int>(s);
}

void FacialController::LateUpdate() {
    ApplyShapes();
}

void FacialController::ApplyShapes() {
    Platform::SkinnedMeshRenderer* master = m_masterMesh.Get();
    if (!m_animator || !master)
        return;
    const int count = master->BlendShapeCount();
    for (int k = 0; k < count; ++k) {
        if (k == K_SLIM_CHIN_SHAPE)
            master->SetBlendShapeWeight(k, m_shapeChinValue);
        else if (k == K_RACE_ASIAN_SHAPE)
            master->SetBlendShapeWeight(k, m_raceAsianValue);
        else if (k == K_RACE_AFRICAN_SHAPE)
            master->SetBlendShapeWeight(k, m_raceAfricanValue);
        // Read after the overrides above, so the three face values reach the other meshes as well.
        const float weight = master->GetBlendShapeWeight(k);
        for (auto& entry : m_meshesAndBlendMaps) {
            auto found = entry.blendMapToMaster.find(k);
            if (found == entry.blendMapToMaster.end())
                continue;
            if (auto* mesh = entry.mesh.Get())
                mesh->SetBlendShapeWeight(found->second, weight);
        }
    }
}

}  // namespace Korvane
