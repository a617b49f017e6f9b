#pragma once
// One row of the fight hub's timed events, filled from a row of the server's
// "s_update_server_events" list: title, description, picture, whether it
// starts later, runs, is over or is locked by level, which day it is, the
// countdowns, and the three local notifications of the event (start, ending
// soon, end), keyed by the event id.
//
// Rows are pooled and refilled on every list: a picture download that ends
// after its row was refilled for another event sets nothing on it (it is
// still cached for its own event).

#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "platform/core/Component.h"
#include "platform/core/Task.h"

namespace Platform {
class Button;
class Image;
class Text;
class Texture2D;
}  // namespace Platform

namespace Korvane {

class Countdown;
class FightScreenUI;

class FightScreenEvent : public Platform::Component {
public:
    using Json = nlohmann::ordered_json;

    static constexpr int K_ONE_DAY_SECONDS = 86400;

    Platform::Ref<FightScreenUI> fightScreenUI;
    int eventExcelId = -1;
    int eventType = 0;
    Platform::Ref<Platform::Text> titleText;
    Platform::Ref<Platform::Text> descriptionText;
    Platform::Ref<Platform::Text> lockedText;
    Platform::Ref<Platform::GameObject> finishedText;
    Platform::Ref<Platform::GameObject> comingSoonText;
    Platform::Ref<Platform::Image> image;
    // The downloaded picture the image shows, or null for an asset's.
    const Platform::Texture2D* Picture() const { return m_picture.get(); }
    Platform::Ref<Platform::Button> bgmButton;
    Platform::Ref<Platform::GameObject> notAvailableButton;
    Platform::Ref<Countdown> eventStartCountdown;
    Platform::Ref<Countdown> dayEndTimeCountdown;
    Platform::Ref<Platform::Text> currentDayText;
    Platform::Ref<Platform::GameObject> dayInfo;
    int levelRequired = -1;
    bool isVisible = false;
    bool isFinished = false;
    bool showComingSoon = false;
    int secondsToStart = 0;

    // A plain row below parent, inactive, with every part the filling shows.
    static Platform::Ref<FightScreenEvent> Create(Platform::GameObject& parent);

    void SetValues(FightScreenUI& screen, const Json& row);

    // Row buttons.
    void OnPlayPressed();
    void OnNotAvailablePress();
    void HideCountdown();

    // The notifications' text suffix of an event type ("tower" for 0).
    static std::string Suffix(int eventType);
    // How many times this row was filled; a download compares it.
    int Generation() const { return m_generation; }

private:
    void ScheduleNotifications(int secondsToEnd);
    Platform::Task<void> DownloadPicture(int eventId, std::string url, int generation);

    int m_generation = 0;
    std::shared_ptr<const Platform::Texture2D> m_picture;
};

}  // namespace Korvane
