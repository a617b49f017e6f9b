#pragma once
// The hit-particle source of a held object as the object drives it: the
// fighter's particle effects derive their source component from this, on
// the held object's template; the object tests for presence.

#include "platform/core/Component.h"

namespace Korvane {

class IHitParticlesSource : public Platform::Component {
public:
    // Looks for the blow's contact to spawn particles of that kind (the
    // touched fighter's cover state).
    virtual void ActivateCollisionSearch(int particleType) = 0;
    virtual void StopCollisionSearch() = 0;
    // Before the held object is destroyed.
    virtual void Delete() = 0;
};

}  // namespace Korvane
