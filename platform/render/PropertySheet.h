#pragma once
// Named colour, float and texture values: what a material holds and what a
// material property block lays over it. Names are the shader's property
// names ("_MainTex", "_Color", "_BumpMap"); ids from Shader::PropertyToID
// work wherever a name does.
//
// A missing property reads as clear, 0 or no texture. Non-finite floats and
// colours are refused (logged) so that no NaN reaches a picture.

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/UITypes.h"

namespace Platform {

class Texture;

class PropertySheet {
public:
    void SetColor(std::string_view name, const Color& color);
    void SetColor(int id, const Color& color);
    Color GetColor(std::string_view name) const;
    Color GetColor(int id) const;
    bool HasColor(std::string_view name) const;

    void SetFloat(std::string_view name, float value);
    void SetFloat(int id, float value);
    float GetFloat(std::string_view name) const;
    float GetFloat(int id) const;
    bool HasFloat(std::string_view name) const;

    // A null texture is kept as a set property that shows nothing.
    void SetTexture(std::string_view name, std::shared_ptr<Texture> texture);
    void SetTexture(int id, std::shared_ptr<Texture> texture);
    std::shared_ptr<Texture> GetTexture(std::string_view name) const;
    std::shared_ptr<Texture> GetTexture(int id) const;
    bool HasTexture(std::string_view name) const;

    bool Has(std::string_view name) const;
    bool IsEmpty() const { return m_colors.empty() && m_floats.empty() && m_textures.empty(); }
    void Clear();
    // Every property name, sorted, for dumps.
    std::vector<std::string> Names() const;

private:
    std::map<std::string, Color, std::less<>> m_colors;
    std::map<std::string, float, std::less<>> m_floats;
    std::map<std::string, std::shared_ptr<Texture>, std::less<>> m_textures;
};

}  // namespace Platform
