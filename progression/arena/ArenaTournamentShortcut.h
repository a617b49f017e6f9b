#pragma once
// The home screen's tournament shortcut: the current tournament's end
// countdown, the player's position and the leader, two local notifications
// about the tournament's end, and the way to the arena's rankings. Locked
// below the arena level.

#include <nlohmann/json_fwd.hpp>

#include "platform/core/Component.h"

namespace Platform {
class GameObject;
class Text;
}  // namespace Platform

namespace Korvane {

class Countdown;

class ArenaTournamentShortcut : public Platform::Component {
public:
    using Json = nlohmann::ordered_json;
    static constexpr const char* K_CHANNEL = "arena_channel";
    static constexpr int K_SECONDS_PER_DAY = 86400;

    Platform::Ref<Countdown> endDateCountdown;
    Platform::Ref<Platform::Text> playerPositionText;
    Platform::Ref<Platform::Text> playerNameText;
    Platform::Ref<Platform::Text> topPlayerPositionText;
    Platform::Ref<Platform::Text> topPlayerNameText;
    Platform::Ref<Platform::GameObject> shortcutButtonActive;
    Platform::Ref<Platform::GameObject> shortcutButtonInactive;
    Platform::Ref<Platform::Text> lockedText;
    Platform::Ref<Platform::GameObject> endDateGO;

    void SetButtonValues();
    void UpdateCurrentTournamentData(const Json& map);
    void UpdateLocalNotification(int end);
    void OnShortcutPressed();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    int m_listener = 0;
};

}  // namespace Korvane
