/*
 * Switches the chest's meshes and materials to one configuration, skipping absent parts.
 */
#include "items/ConfigurableChest.h"

namespace Korvane {

void ConfigurableChest::SetAsChest(int value) {
    if (value < 0 || value >= static_cast<int>(chestConfigurations.size()))
        return;
    const ConfigurableChestInfo& info = chestConfigurations[static_cast<size_t>(value)];
    if (Platform::MeshFilter* filter = chestBaseFilter.Get())
        filter->SetSharedMesh(info.chestBase);
    if (Platform::MeshFilter* filter = chestTopFilter.Get())
        filter->SetSharedMesh(info.chestTop);
    if (Platform::MeshFilter* filter = chestLockFilter.Get())
        filter->SetSharedMesh(info.chestLock);
    for (Platform::Renderer* renderer :
         {chestBaseRenderer.Get(), chestTopRenderer.Get(), chestLockRenderer.Get()})
        if (renderer)
            renderer->SetSharedMaterials(info.materials);
    // Recorded even when filters and renderers are absent, so CurrentChest tells the last accepted
    // index, not that a mesh was drawn. A rejected index keeps the earlier one.
    m_current = value;
}

}  // namespace Korvane
