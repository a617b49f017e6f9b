#pragma once
// The 3D chest model's appearances: each configuration names the meshes of
// the base, the lid and the lock and one material list shared by all three.
// SetAsChest switches to one; an index outside the configurations leaves
// the chest as it was. Any filter or renderer may be absent.
// ChestAnimation only holds the chest's animator for scene bindings.

#include <memory>
#include <vector>

#include "platform/anim/Animator.h"
#include "platform/core/Component.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/Renderer.h"

namespace Korvane {

struct ConfigurableChestInfo {
    std::shared_ptr<Platform::Mesh> chestBase;
    std::shared_ptr<Platform::Mesh> chestTop;
    std::shared_ptr<Platform::Mesh> chestLock;
    std::vector<std::shared_ptr<Platform::Material>> materials;
};

class ConfigurableChest : public Platform::Component {
public:
    std::vector<ConfigurableChestInfo> chestConfigurations;
    Platform::Ref<Platform::MeshFilter> chestBaseFilter;
    Platform::Ref<Platform::MeshFilter> chestTopFilter;
    Platform::Ref<Platform::MeshFilter> chestLockFilter;
    Platform::Ref<Platform::Renderer> chestBaseRenderer;
    Platform::Ref<Platform::Renderer> chestTopRenderer;
    Platform::Ref<Platform::Renderer> chestLockRenderer;

    void SetAsChest(int value);
    // Reached from scene bindings (animation events, buttons).
    void SetAsChest0() { SetAsChest(0); }
    void SetAsChest1() { SetAsChest(1); }
    void SetAsChest2() { SetAsChest(2); }
    void SetAsChest3() { SetAsChest(3); }
    void SetAsChest4() { SetAsChest(4); }
    void SetAsChest5() { SetAsChest(5); }

    // The configuration shown last, -1 before any.
    int CurrentChest() const { return m_current; }

private:
    int m_current = -1;
};

class ChestAnimation : public Platform::Component {
public:
    Platform::Ref<Platform::Anim::Animator> animator;
};

}  // namespace Korvane
