#pragma once
// An object that animates itself when its user asks: Animate gives the
// routine (the user starts it on its own component), GetAnimatedObject the
// object it moves.

#include "platform/core/GameObject.h"
#include "platform/core/Routine.h"

namespace Korvane {

class IAnimatedTransform {
public:
    virtual Platform::Routine Animate() = 0;
    virtual Platform::GameObject* GetAnimatedObject() = 0;

protected:
    ~IAnimatedTransform() = default;
};

}  // namespace Korvane
