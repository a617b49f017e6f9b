#pragma once
// The screen that stops the game when the server says this version is too
// old ("trigger_game_update_needed"): one button to the store page, no way
// to close it. Once shown it stays until the application ends, across scene
// loads; meanwhile the main menu ignores the back key (IsScreenActive).

#include <string_view>

#include "platform/core/Component.h"

namespace Platform {
class Canvas;
}

namespace Korvane {

class GameUpdateCheckerUI : public Platform::Component {
public:
    static constexpr std::string_view K_OBJECT_NAME = "GameUpdateCheckerUI";
    static constexpr int K_SORTING_ORDER = 2000;

    // The registered instance, or null.
    static GameUpdateCheckerUI* GetInstance();
    // Builds the persistent screen (hidden); a later copy destroys its root.
    static Platform::Ref<GameUpdateCheckerUI> Create();

    Platform::Ref<Platform::Canvas> m_canvas;

    bool IsScreenActive() const { return m_isScreenActive; }

    void TriggerUpdateNeeded();
    void ShowCanvas(bool flag);
    void OnUpdateGameButtonClick();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    bool m_isScreenActive = false;
    bool m_registered = false;
    int m_updateHandler = 0;
};

}  // namespace Korvane
