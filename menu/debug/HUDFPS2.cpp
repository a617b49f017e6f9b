/*
 * Every frame it updates fps by one of two methods, composes the line and colours the label found
 * in Awake. Without a label on the same object Update returns first, so nothing is counted either.
 */
#ifdef KORVANE_DEBUG

#include "menu/debug/HUDFPS2.h"

#include <cmath>
#include <cstdio>

#include "combat/CombatController.h"
#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/ui/Text.h"

namespace Korvane {

void HUDFPS2::Awake() {
    m_text = GetGameObject().GetComponent<Platform::Text>();
}

void HUDFPS2::Update() {
    Platform::Text* label = m_text.Get();
    if (!label)
        return;
    const float frame = Platform::Time::DeltaTime();
    const float scale = Platform::Time::TimeScale();
    if (PerSecond == option::PerSecond) {
        sec += frame;
        // The window is as long as the time scale: at 0.5 it closes once 0.5 has been summed. The
        // closing frame opens the next window, hence the restart at 1.
        if (sec >= scale) {
            fps = fpsCount;
            sec = 0.0f;
            fpsCount = 1;
        } else {
            ++fpsCount;
        }
    } else {
        lastTime += frame;
        if (lastTime >= duration) {
            // Scale 1 and a frame of 0.03 give 33.3, rounded up to 34; a zero scale or frame gives
            // 0 instead of a division by zero.
            fps = scale <= 0.0f || frame <= 0.0f ? 0 : static_cast<int>(std::ceil(scale / frame));
            lastTime = 0.0f;
        }
    }
    char line[64];
    std::snprintf(line, sizeof line, "%.2f FPS, %g DPI", static_cast<double>(fps),
                  static_cast<double>(Platform::Application::ScreenDpi()));
    text = line;
    int cameras = 0;
    if (const CombatController* fight = CombatController::GetInstance()) {
        cameras = fight->GetActiveCameraCount();
        text += "\n " + std::to_string(cameras) + " cams";
    }
    label->SetText(text);
    Platform::Color color = fps >= 20 ? K_GREEN : fps >= 10 ? K_YELLOW : K_RED;
    if (cameras > 1)
        color = K_RED;
    label->SetColor(color);
}

}  // namespace Korvane

#endif  // KORVANE_DEBUG
