/*
 * Adds a name, a shader name, a render queue and a keyword set to the property sheet it inherits,
 * where the main colour is an ordinary property with white as its fallback.
 */
#include "platform/render/Material.h"

namespace Platform {

Material::Material(std::string shaderName, std::string name)
    : m_name(std::move(name)), m_shaderName(std::move(shaderName)) {}

// Members are listed by hand: one added to the class and not here would silently take its default
// in every copied material.
Material::Material(const Material& source)
    : PropertySheet(source),
      m_name(source.m_name),
      m_shaderName(source.m_shaderName),
      m_renderQueue(source.m_renderQueue),
      m_keywords(source.m_keywords) {}

Color Material::GetMainColor() const {
    // Shaders without a tint draw their texture as it is.
    return HasColor("_Color") ? GetColor("_Color") : Colors::White;
}

void Material::EnableKeyword(std::string_view keyword) {
    if (!keyword.empty())
        m_keywords.emplace(keyword);
}

void Material::DisableKeyword(std::string_view keyword) {
    if (auto it = m_keywords.find(keyword); it != m_keywords.end())
        m_keywords.erase(it);
}

bool Material::IsKeywordEnabled(std::string_view keyword) const {
    return m_keywords.find(keyword) != m_keywords.end();
}

std::vector<std::string> Material::GetShaderKeywords() const {
    return {m_keywords.begin(), m_keywords.end()};
}

}  // namespace Platform
