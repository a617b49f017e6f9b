#pragma once
// What draws an object: a list of materials, a property block laid over
// them, an enabled flag (the component's), optional bounds and the light
// and shadow switches. Base of MeshRenderer and SkinnedMeshRenderer;
// GetComponent<Renderer>() finds either.
//
//   renderer->GetSharedMaterial()->SetColor("_Color", red);  // every renderer sharing it
//   renderer->GetMaterial()->SetColor("_Color", red);        // this renderer only
//
// GetMaterial / GetMaterials give this renderer's own copies: on first
// access each shared material is copied (named "<name> (Instance)") and the
// copy replaces it in this renderer, so later edits leave the shared one as
// it was. Assigning with SetMaterials counts as this renderer's own
// materials (no further copy); assigning with SetSharedMaterials does not.

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include <glm/vec4.hpp>

#include "platform/core/Component.h"
#include "platform/render/Bounds.h"
#include "platform/render/Material.h"
#include "platform/render/MaterialPropertyBlock.h"

namespace Platform {

class Mesh;

class Renderer : public Component {
public:
    const std::vector<std::shared_ptr<Material>>& GetSharedMaterials() const { return m_materials; }
    void SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials);
    // The first material; null when there is none.
    std::shared_ptr<Material> GetSharedMaterial() const;
    // Replaces the first material (adds one to an empty list).
    void SetSharedMaterial(std::shared_ptr<Material> material);

    // The first own material (copied on first access); null without materials.
    std::shared_ptr<Material> GetMaterial();
    // Every material as an own copy.
    const std::vector<std::shared_ptr<Material>>& GetMaterials();
    void SetMaterial(std::shared_ptr<Material> material);
    void SetMaterials(std::vector<std::shared_ptr<Material>> materials);
    bool IsMaterialInstanced(size_t index) const;
    size_t MaterialCount() const { return m_materials.size(); }

    // The renderer keeps a copy; an empty block removes it.
    void SetPropertyBlock(const MaterialPropertyBlock& block) { m_block = block; }
    // Fills block with a copy of the renderer's (empty when none).
    void GetPropertyBlock(MaterialPropertyBlock& block) const { block = m_block; }
    bool HasPropertyBlock() const { return !m_block.IsEmpty(); }

    // What is drawn for material index: the block's value when it has the
    // property, else the material's; clear / 0 / null past the list.
    Color ResolvedColor(size_t materialIndex, std::string_view property) const;
    float ResolvedFloat(size_t materialIndex, std::string_view property) const;
    std::shared_ptr<Texture> ResolvedTexture(size_t materialIndex, std::string_view property) const;

    const std::optional<Bounds>& GetBounds() const { return m_bounds; }
    void SetBounds(std::optional<Bounds> bounds) { m_bounds = std::move(bounds); }

    bool GetCastShadows() const { return m_castShadows; }
    void SetCastShadows(bool value) { m_castShadows = value; }
    bool GetReceiveShadows() const { return m_receiveShadows; }
    void SetReceiveShadows(bool value) { m_receiveShadows = value; }
    bool GetUseLightProbes() const { return m_useLightProbes; }
    void SetUseLightProbes(bool value) { m_useLightProbes = value; }
    bool GetUseReflectionProbes() const { return m_useReflectionProbes; }
    void SetUseReflectionProbes(bool value) { m_useReflectionProbes = value; }
    // Among renderers at the same depth, higher orders draw later (on top).
    int GetSortingOrder() const { return m_sortingOrder; }
    void SetSortingOrder(int order) { m_sortingOrder = order; }

    // Which of the scene's light maps (Lightmaps.h) lights it; -1 none. The
    // scale-offset maps its light-map coordinates into that map: (x, y)
    // scale, (z, w) offset.
    int GetLightmapIndex() const { return m_lightmapIndex; }
    void SetLightmapIndex(int index) { m_lightmapIndex = index; }
    const glm::vec4& GetLightmapScaleOffset() const { return m_lightmapScaleOffset; }
    void SetLightmapScaleOffset(const glm::vec4& scaleOffset) {
        m_lightmapScaleOffset = scaleOffset;
    }

    // The mesh this renderer draws (its MeshFilter's, or the skinned mesh); may be null.
    virtual std::shared_ptr<Mesh> DrawnMesh() const { return nullptr; }

private:
    void InstantiateAt(size_t index);

    std::vector<std::shared_ptr<Material>> m_materials;
    std::vector<bool> m_instanced;
    MaterialPropertyBlock m_block;
    std::optional<Bounds> m_bounds;
    bool m_castShadows = true;
    bool m_receiveShadows = true;
    bool m_useLightProbes = true;
    bool m_useReflectionProbes = true;
    int m_sortingOrder = 0;
    int m_lightmapIndex = -1;
    glm::vec4 m_lightmapScaleOffset{1.0f, 1.0f, 0.0f, 0.0f};
};

}  // namespace Platform
