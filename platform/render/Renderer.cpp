/*
 * Holds a renderer's materials beside a list of flags telling which entries are its own. Both
 * lists must keep the same length, so the setters change them together. Access for editing goes
 * through InstantiateAt, which swaps a shared material for a copy once, while the Resolved methods
 * copy nothing and look in the property block before the material.
 */
#include "platform/render/Renderer.h"

namespace Platform {

void Renderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
    m_materials = std::move(materials);
    m_instanced.assign(m_materials.size(), false);
}

std::shared_ptr<Material> Renderer::GetSharedMaterial() const {
    return m_materials.empty() ? nullptr : m_materials.front();
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    if (m_materials.empty()) {
        m_materials.push_back(std::move(material));
        m_instanced.push_back(false);
        return;
    }
    m_materials.front() = std::move(material);
    m_instanced.front() = false;
}

// An index past the list is ignored, and a flagged entry is left alone, so repeated calls return
// the same copy and keep its edits.
void Renderer::InstantiateAt(size_t index) {
    if (index >= m_materials.size() || m_instanced[index])
        return;
    if (const auto& shared = m_materials[index]) {
        auto copy = std::make_shared<Material>(*shared);
        // The name is read before the slot is overwritten, because shared is a reference to that
        // slot.
        copy->SetName(shared->GetName() + " (Instance)");
        m_materials[index] = std::move(copy);
    }
    // A null entry is flagged too, though there is nothing to copy.
    m_instanced[index] = true;
}

std::shared_ptr<Material> Renderer::GetMaterial() {
    if (m_materials.empty())
        return nullptr;
    InstantiateAt(0);
    return m_materials.front();
}

const std::vector<std::shared_ptr<Material>>& Renderer::GetMaterials() {
    for (size_t i = 0; i < m_materials.size(); ++i) InstantiateAt(i);
    return m_materials;
}

void Renderer::SetMaterial(std::shared_ptr<Material> material) {
    SetSharedMaterial(std::move(material));
    // Must follow SetSharedMaterial, which clears the flag and leaves at least one entry, so
    // front() is valid even if the list was empty.
    m_instanced.front() = true;
}

void Renderer::SetMaterials(std::vector<std::shared_ptr<Material>> materials) {
    m_materials = std::move(materials);
    m_instanced.assign(m_materials.size(), true);
}

bool Renderer::IsMaterialInstanced(size_t index) const {
    return index < m_instanced.size() && m_instanced[index];
}

Color Renderer::ResolvedColor(size_t materialIndex, std::string_view property) const {
    // The block is asked before the index is checked and applies to every material: with "_Color"
    // in the block and no materials, the block's colour is returned, not clear.
    if (m_block.HasColor(property))
        return m_block.GetColor(property);
    if (materialIndex >= m_materials.size() || !m_materials[materialIndex])
        return Colors::Clear;
    return m_materials[materialIndex]->GetColor(property);
}

float Renderer::ResolvedFloat(size_t materialIndex, std::string_view property) const {
    if (m_block.HasFloat(property))
        return m_block.GetFloat(property);
    if (materialIndex >= m_materials.size() || !m_materials[materialIndex])
        return 0.0f;
    return m_materials[materialIndex]->GetFloat(property);
}

std::shared_ptr<Texture> Renderer::ResolvedTexture(size_t materialIndex,
                                                   std::string_view property) const {
    if (m_block.HasTexture(property))
        return m_block.GetTexture(property);
    if (materialIndex >= m_materials.size() || !m_materials[materialIndex])
        return nullptr;
    return m_materials[materialIndex]->GetTexture(property);
}

}  // namespace Platform
