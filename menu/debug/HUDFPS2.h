#pragma once
// A frame-rate text (debug builds only): frames counted per second of game
// time, or estimated from the frame time every short duration; with the
// screen's dots per inch and, in a fight, the active camera count. Green
// from 20 frames per second, yellow from 10, red below, and red whenever
// more than one fight camera is active.

#ifdef KORVANE_DEBUG

#include <string>

#include "platform/core/Component.h"
#include "platform/ui/UITypes.h"

namespace Platform {
class Text;
}

namespace Korvane {

class HUDFPS2 : public Platform::Component {
public:
    static constexpr Platform::Color K_GREEN{0.0f, 1.0f, 0.0f, 1.0f};
    static constexpr Platform::Color K_YELLOW{1.0f, 0.92f, 0.016f, 1.0f};
    static constexpr Platform::Color K_RED{1.0f, 0.0f, 0.0f, 1.0f};

    enum class option : int { PerDuration = 0, PerSecond = 1 };

    option PerSecond = option::PerSecond;
    int fps = 0;
    int fpsCount = 0;
    float sec = 0.0f;
    float duration = 0.1f;
    float lastTime = 0.0f;
    std::string text;

protected:
    void Awake() override;
    void Update() override;

private:
    Platform::Ref<Platform::Text> m_text;
};

}  // namespace Korvane

#endif  // KORVANE_DEBUG
