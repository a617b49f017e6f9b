#pragma once
// A skinned renderer as data: the shared mesh, the bones it is bound to
// (transforms, by weak handle), the root bone, and one weight per blend
// shape of the mesh, by index.
//
//   int chin = face->GetBlendShapeIndex("slim_chin");   // -1 when unknown
//   face->SetBlendShapeWeight(chin, 50.0f);
//
// Weights are kept as given (the art works in 0..100 but values beyond are
// not clipped); a non-finite weight or an index outside the mesh's shapes is
// ignored with a logged warning, and reads back as 0. Changing the mesh keeps
// the weights of the indices both meshes have.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/Mesh.h"
#include "platform/render/Renderer.h"

namespace Platform {

class SkinnedMeshRenderer : public Renderer {
public:
    const std::shared_ptr<Mesh>& GetSharedMesh() const { return m_mesh; }
    void SetSharedMesh(std::shared_ptr<Mesh> mesh);
    std::shared_ptr<Mesh> DrawnMesh() const override { return m_mesh; }

    // Entries may be null (a bone that could not be mapped) or read null later.
    const std::vector<Ref<Transform>>& GetBones() const { return m_bones; }
    void SetBones(std::vector<Ref<Transform>> bones) { m_bones = std::move(bones); }
    size_t BoneCount() const { return m_bones.size(); }
    // The bone objects' names, "" for a missing bone.
    std::vector<std::string> GetBoneNames() const;
    const Ref<Transform>& GetRootBone() const { return m_rootBone; }
    void SetRootBone(Ref<Transform> bone) { m_rootBone = std::move(bone); }

    bool GetUpdateWhenOffscreen() const { return m_updateWhenOffscreen; }
    void SetUpdateWhenOffscreen(bool value) { m_updateWhenOffscreen = value; }

    int BlendShapeCount() const { return m_mesh ? m_mesh->BlendShapeCount() : 0; }
    // -1 without a mesh or for an unknown name.
    int GetBlendShapeIndex(std::string_view name) const;
    void SetBlendShapeWeight(int index, float weight);
    float GetBlendShapeWeight(int index) const;

private:
    std::shared_ptr<Mesh> m_mesh;
    std::vector<Ref<Transform>> m_bones;
    Ref<Transform> m_rootBone;
    bool m_updateWhenOffscreen = false;
    std::vector<float> m_weights;
};

}  // namespace Platform
