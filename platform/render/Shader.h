#pragma once
// Shader property names as numbers: game code keeps the id of "_MainTex"
// once and passes it to materials and property blocks. Ids stay the same for
// the whole run (they are never reset), as static ids in game code expect.
//
//   static const int kMainTex = Shader::PropertyToID("_MainTex");
//   material->SetTexture(kMainTex, baked);

#include <string>
#include <string_view>

namespace Platform::Shader {

int PropertyToID(std::string_view name);
// The name of an id; "" for an id never handed out.
const std::string& PropertyName(int id);

}  // namespace Platform::Shader
