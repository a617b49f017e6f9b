#pragma once
// The shaders the build has, found by name as materials are made from them.
// A material names its shader (Material.h); a component that needs a
// particular one looks it up first and copes with a build that lacks it.
//
//   const std::string* shader = Shader::Find("Custom/Outline");
//   if (!shader) { Log::Error(...); return; }
//   auto material = std::make_shared<Material>(*shader);
//
// The platform's own shaders are always there: "Standard", "Sprites/Default"
// and the compositor's layer shaders (RenderPipeline.h). The game adds the
// ones its scenes' materials are drawn with, once at start-up; the list
// lasts the whole run.

#include <string>
#include <string_view>

namespace Platform::Shader {

inline constexpr const char* K_STANDARD = "Standard";
inline constexpr const char* K_SPRITES_DEFAULT = "Sprites/Default";

void Add(std::string_view name);
// Forgets a shader the game added (a test's own); the platform's stay.
void Remove(std::string_view name);
// The stored name, or null when the build has no such shader.
const std::string* Find(std::string_view name);

}  // namespace Platform::Shader
