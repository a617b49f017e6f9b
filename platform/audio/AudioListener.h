#pragma once
// The ears of the scene: sources are heard only while an enabled listener
// exists. There should be one; a second one enabled at the same time is
// logged as a warning, as an engine would. The global listener volume scales
// everything heard.

#include <cstddef>

#include "platform/core/Component.h"

namespace Platform {

class AudioListener : public Component {
public:
    // Enabled listeners on active objects.
    static size_t ActiveCount();
    // 0 to 1, 1 unless set; reset by Reset().
    static float GetVolume();
    static void SetVolume(float volume);
    static void Reset();

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace Platform
