#pragma once
// The multi-melt tool as the item tiles use it: switched on by a long press,
// told of every selection change. The multi-melt screen implements it and
// registers itself in the item screens' registry while it lives; tiles
// follow OnMultiMeltToolActivated while they are enabled.

#include "platform/core/Event.h"

namespace Korvane {

class IMultiMeltTool {
public:
    // Raised with the tool's new state each time it is switched on or off.
    static inline Platform::Event<bool> OnMultiMeltToolActivated;

    virtual void EnableMultiMeltTool(bool enable) = 0;
    // One more (+1) or one fewer (-1) tile selected.
    virtual void ChangeCurrentlySelectedItems(int delta) = 0;

protected:
    ~IMultiMeltTool() = default;
};

}  // namespace Korvane
