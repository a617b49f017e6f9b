#pragma once
// The clip events every fighter's clips may call: an action camera switched
// off at once, held objects dropped, and two move markers without effect.

#include "combat/AnimationEventsReceiver.h"

namespace Korvane {

class CommonEvents : public AnimationEventsReceiver {
protected:
    void RegisterEvents() override;
};

}  // namespace Korvane
