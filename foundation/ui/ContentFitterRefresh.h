#pragma once
// Brings the layouts below it up to date, innermost first, so size fitters
// nested in lists see their children's final sizes: when created and when
// a screen calls RefreshContentFitters after filling a list.

#include "platform/core/Component.h"

namespace Korvane {

class ContentFitterRefresh : public Platform::Component {
public:
    void RefreshContentFitters();

protected:
    void Awake() override;
};

}  // namespace Korvane
