#pragma once
// Marks editor-only helper objects in a scene: the object destroys itself as
// soon as it is created, so it never exists in a running game.

#include "platform/core/Component.h"

namespace Korvane {

class DestroyIfNotEditor : public Platform::Component {
protected:
    void Awake() override;
};

}  // namespace Korvane
