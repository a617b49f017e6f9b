#pragma once
// Sits on a grid's object and tells its AdjustHeightFromGridLayoutGroup
// when the grid's children change (added, removed, reordered), checked once
// a frame.

#include <vector>

#include "platform/core/Component.h"

namespace Korvane {

class AdjustHeightFromGridLayoutGroup;

class AdjustHeightFromGridLayoutGroupListener : public Platform::Component {
public:
    Platform::Ref<AdjustHeightFromGridLayoutGroup> adjustHeightFromGridLayoutGroup;

    // Compares the children with those seen last; tells the adjuster on a change.
    void CheckChildren();

protected:
    void Awake() override;
    void LateUpdate() override;

private:
    std::vector<const Platform::Transform*> m_children;
};

}  // namespace Korvane
