#pragma once
// The button placed in a scene that opens the developer panel (debug builds only).

#ifdef KORVANE_DEBUG

#include "platform/core/Component.h"

namespace Platform {
class Image;
}

namespace Korvane {

class DebugCanvasController;

class EnableDebugButton : public Platform::Component {
public:
    Platform::Ref<DebugCanvasController> m_debugCanvasController;
    Platform::Ref<Platform::Image> m_buttonImage;

    void OnClick();
};

}  // namespace Korvane

#endif  // KORVANE_DEBUG
