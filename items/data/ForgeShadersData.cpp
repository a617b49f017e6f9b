/*
 * Finds the effect's colour once, then sets it on the renderer's materials.
 */
#include "items/data/ForgeShadersData.h"

#include "platform/render/Material.h"
#include "platform/render/Renderer.h"

namespace Korvane {

void ForgeShadersData::SetEffect(Platform::Renderer& renderer, int effectId) {
    const auto colour = rimColors.find(effectId);
    if (colour == rimColors.end())
        return;
    // Null materials are skipped; the name test is case-sensitive and matches "naked" anywhere in
    // the name.
    for (const auto& material : renderer.GetMaterials())
        if (material && material->GetName().find("naked") == std::string::npos)
            material->SetColor("_RimEmissionColor", colour->second);
}

}  // namespace Korvane
