#pragma once
// The marker every screen carries: whether it is a full screen (showing it
// replaces everything open) or a pop-up stacked over what is open, the
// screen to show again when a full screen closes, and an optional close
// action set in the scene that replaces the default deactivation.

#include <optional>

#include "platform/core/Component.h"
#include "platform/ui/UIEvent.h"

namespace Korvane {

enum class EScreenType : int {
    BASE_SCREEN = 0,
    POP_UP = 1,
};

const char* ToString(EScreenType type);

class ScreenTypeInfo : public Platform::Component {
public:
    EScreenType screenType = EScreenType::BASE_SCREEN;
    // For a base screen: activated when this one closes. May be empty.
    Platform::Ref<ScreenTypeInfo> previousScreen;
    // May be absent. Only listeners set in the scene (persistent ones) make
    // it replace the deactivation; listeners added at run time do not count.
    std::optional<Platform::UIEvent<>> onCloseEvent;

    bool HasPersistentCloseListener() const {
        return onCloseEvent && onCloseEvent->GetPersistentEventCount() > 0;
    }
};

}  // namespace Korvane
