#pragma once
// The statistics window (debug builds only): the frame rate of the last
// real frame, refreshed every update interval, and on request the
// triangles and vertices of every mesh in the loaded scenes.

#ifdef KORVANE_DEBUG

#include <string>

#include "platform/core/Component.h"

namespace Platform {
class Text;
}

namespace Korvane {

class DebugStatsWindow : public Platform::Component {
public:
    static inline int verts = 0;
    static inline int tris = 0;

    float updateInterval = 0.2f;
    float timeleft = 0.0f;
    float fps = 0.0f;
    Platform::Ref<Platform::Text> fpsText;
    Platform::Ref<Platform::Text> trisText;
    Platform::Ref<Platform::Text> vertsText;

    void GetObjectStats();

    // "1,234" for 1234.
    static std::string Grouped(long long value);

protected:
    void Start() override { timeleft = updateInterval; }
    void Update() override;
};

}  // namespace Korvane

#endif  // KORVANE_DEBUG
