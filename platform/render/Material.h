#pragma once
// A material: a name, the shader it is drawn with (by name), named colour,
// float and texture properties and shader keywords.
//
//   auto skin = std::make_shared<Material>("Custom/Skin", "naked_torso");
//   skin->SetTexture("_MainTex", target);
//   skin->EnableKeyword("_EMISSION");
//
// Materials are shared by std::shared_ptr: a renderer's shared material is
// the asset itself, and its own instance (Renderer::GetMaterial) is a copy
// made with the copy constructor, named with " (Instance)" appended.

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/PropertySheet.h"

namespace Platform {

class Material : public PropertySheet {
public:
    explicit Material(std::string shaderName = "Standard", std::string name = "");
    // Same shader, properties (the same textures) and keywords; same name.
    Material(const Material& source);
    Material& operator=(const Material&) = delete;

    const std::string& GetName() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }
    const std::string& GetShaderName() const { return m_shaderName; }
    void SetShaderName(std::string shaderName) { m_shaderName = std::move(shaderName); }
    int GetRenderQueue() const { return m_renderQueue; }
    void SetRenderQueue(int queue) { m_renderQueue = queue; }

    // "_Color" and "_MainTex", the properties most shaders share.
    Color GetMainColor() const;
    void SetMainColor(const Color& color) { SetColor("_Color", color); }
    std::shared_ptr<Texture> GetMainTexture() const { return GetTexture("_MainTex"); }
    void SetMainTexture(std::shared_ptr<Texture> texture) {
        SetTexture("_MainTex", std::move(texture));
    }
    bool HasProperty(std::string_view name) const { return Has(name); }

    void EnableKeyword(std::string_view keyword);
    void DisableKeyword(std::string_view keyword);
    bool IsKeywordEnabled(std::string_view keyword) const;
    // Sorted.
    std::vector<std::string> GetShaderKeywords() const;

private:
    std::string m_name;
    std::string m_shaderName;
    int m_renderQueue = 2000;
    std::set<std::string, std::less<>> m_keywords;
};

}  // namespace Platform
