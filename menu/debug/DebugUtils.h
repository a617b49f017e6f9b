#pragma once
// A "Reset" button that wipes the local settings store, kept across scene
// loads; a newer copy loaded with a scene replaces the older one (debug
// builds only).

#ifdef KORVANE_DEBUG

#include "platform/core/Component.h"

namespace Korvane {

class DebugUtils : public Platform::Component {
public:
    bool showGUI = false;

    // Deletes every value of the local settings store.
    void OnResetPressed();

protected:
    void Start() override;
};

}  // namespace Korvane

#endif  // KORVANE_DEBUG
