/*
 * Stores shader properties in three separate maps, one each for colours, floats and textures. The
 * calls that take an id turn it into a name through Shader and go on to the calls that take a
 * name, so both reach the same entry. Setters check their input before they touch a map, and
 * getters fall back to a default without adding anything.
 */
#include "platform/render/PropertySheet.h"

#include <cmath>
#include <set>

#include "platform/core/Log.h"
#include "platform/render/Shader.h"
#include "platform/render/Texture.h"

namespace Platform {

namespace {

bool Finite(const Color& c) {
    return std::isfinite(c.r) && std::isfinite(c.g) && std::isfinite(c.b) && std::isfinite(c.a);
}

// An id is unknown when Shader has no name for it. Only the setters ask, so a bad id can never
// store a value under the empty name.
bool KnownId(int id) {
    if (!Shader::PropertyName(id).empty())
        return true;
    Log::Warning("Render", "unknown shader property id " + std::to_string(id) + " ignored");
    return false;
}

}  // namespace

void PropertySheet::SetColor(std::string_view name, const Color& color) {
    // A refused value leaves the earlier one in place.
    if (!Finite(color)) {
        Log::Warning("Render", "non-finite colour for \"" + std::string(name) + "\" refused");
        return;
    }
    // The maps compare with std::less<>, so the lookup needs no temporary string; one is built
    // only for a new name.
    if (auto it = m_colors.find(name); it != m_colors.end())
        it->second = color;
    else
        m_colors.emplace(std::string(name), color);
}

void PropertySheet::SetColor(int id, const Color& color) {
    if (KnownId(id))
        SetColor(Shader::PropertyName(id), color);
}

Color PropertySheet::GetColor(std::string_view name) const {
    auto it = m_colors.find(name);
    return it == m_colors.end() ? Colors::Clear : it->second;
}

Color PropertySheet::GetColor(int id) const {
    // An unknown id looks up the empty name, with no warning, unlike the setter.
    return GetColor(Shader::PropertyName(id));
}

bool PropertySheet::HasColor(std::string_view name) const {
    return m_colors.find(name) != m_colors.end();
}

void PropertySheet::SetFloat(std::string_view name, float value) {
    if (!std::isfinite(value)) {
        Log::Warning("Render", "non-finite float for \"" + std::string(name) + "\" refused");
        return;
    }
    if (auto it = m_floats.find(name); it != m_floats.end())
        it->second = value;
    else
        m_floats.emplace(std::string(name), value);
}

void PropertySheet::SetFloat(int id, float value) {
    if (KnownId(id))
        SetFloat(Shader::PropertyName(id), value);
}

float PropertySheet::GetFloat(std::string_view name) const {
    auto it = m_floats.find(name);
    return it == m_floats.end() ? 0.0f : it->second;
}

float PropertySheet::GetFloat(int id) const {
    return GetFloat(Shader::PropertyName(id));
}

bool PropertySheet::HasFloat(std::string_view name) const {
    return m_floats.find(name) != m_floats.end();
}

void PropertySheet::SetTexture(std::string_view name, std::shared_ptr<Texture> texture) {
    if (auto it = m_textures.find(name); it != m_textures.end())
        it->second = std::move(texture);
    else
        m_textures.emplace(std::string(name), std::move(texture));
}

void PropertySheet::SetTexture(int id, std::shared_ptr<Texture> texture) {
    if (KnownId(id))
        SetTexture(Shader::PropertyName(id), std::move(texture));
}

std::shared_ptr<Texture> PropertySheet::GetTexture(std::string_view name) const {
    auto it = m_textures.find(name);
    // Null means either a missing property or one set to null; HasTexture tells them apart.
    return it == m_textures.end() ? nullptr : it->second;
}

std::shared_ptr<Texture> PropertySheet::GetTexture(int id) const {
    return GetTexture(Shader::PropertyName(id));
}

bool PropertySheet::HasTexture(std::string_view name) const {
    return m_textures.find(name) != m_textures.end();
}

bool PropertySheet::Has(std::string_view name) const {
    // The maps are independent, so one name may hold a colour, a float and a texture at once.
    return HasColor(name) || HasFloat(name) || HasTexture(name);
}

void PropertySheet::Clear() {
    m_colors.clear();
    m_floats.clear();
    m_textures.clear();
}

std::vector<std::string> PropertySheet::Names() const {
    // The set sorts the names and merges one that occurs in several maps.
    std::set<std::string> names;
    for (const auto& [name, _] : m_colors) names.insert(name);
    for (const auto& [name, _] : m_floats) names.insert(name);
    for (const auto& [name, _] : m_textures) names.insert(name);
    return {names.begin(), names.end()};
}

}  // namespace Platform
