#pragma once
// The face's blend shapes: the race and chin weights go onto the master face
// mesh (shapes 8, 9, 10) and every master weight is copied each frame onto
// the same-named shapes of the other face meshes. Runs after the animator,
// and only on an object that has one.

#include <map>
#include <vector>

#include "platform/core/Component.h"
#include "platform/render/SkinnedMeshRenderer.h"

namespace Platform::Anim {
class Animator;
}

namespace Korvane {

class FacialController : public Platform::Component {
public:
    static constexpr int K_RACE_AFRICAN_SHAPE = 8;
    static constexpr int K_RACE_ASIAN_SHAPE = 9;
    static constexpr int K_SLIM_CHIN_SHAPE = 10;

    struct MeshAndBlendMap {
        Platform::Ref<Platform::SkinnedMeshRenderer> mesh;
        // Master shape index -> this mesh's shape index.
        std::map<int, int> blendMapToMaster;
    };

    float m_raceAfricanValue = 0;
    float m_raceAsianValue = 0;
    float m_shapeChinValue = 0;
    Platform::Ref<Platform::SkinnedMeshRenderer> m_masterMesh;
    std::vector<MeshAndBlendMap> m_meshesAndBlendMaps;
    Platform::Ref<Platform::Anim::Animator> m_animator;

    void SetMasterMesh(Platform::SkinnedMeshRenderer* master);
    void AddMeshToControl(Platform::SkinnedMeshRenderer* mesh);
    void ClearMeshesToControl();
    // Weights 0..100; applied from the next frame.
    void SetFacialShape(float african, float asian, float chin);
    void ReMapBlendIndices(size_t entry);
    // One frame's copy (LateUpdate calls it).
    void ApplyShapes();

protected:
    void Awake() override;
    void LateUpdate() override;
};

}  // namespace Korvane
