#pragma once
// One server event on the home banner: its description, picture, end
// countdown, the event's leader and the player's place; the play button of
// a tower event (type 0) opens the tower event screen.
//
//   shortcut->SetValues(id, type, secondsToStart, secondsToEnd, imageUrl, title, description);
//
// Each SetValues asks for the shortcut data ("c_get_event_shortcut_data")
// and waits for the reply. Replies are routed, not broadcast: a reply that
// names its event goes to the oldest shortcut waiting for that event, one
// that does not to the oldest shortcut waiting at all; a destroyed shortcut
// stops waiting. The picture is downloaded over https (plain http only from
// a local game server), at most 2 MiB in 10 s, decoded up to 2048 x 2048;
// anything else shows the default picture, and a download that ends after
// the shortcut is gone or was filled again is dropped.

#include <chrono>
#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "platform/core/Component.h"

namespace Platform {
class Image;
class Text;
class Texture2D;
namespace Net {
class HttpClient;
struct HttpResponse;
}  // namespace Net
}  // namespace Platform

namespace Korvane {

class Countdown;
namespace Localization {
class LocalizedUIText;
}

class EventShortcut : public Platform::Component {
public:
    using Json = nlohmann::ordered_json;
    using DateTime = std::chrono::system_clock::time_point;

    static constexpr size_t K_MAX_PICTURE_BYTES = 2u << 20;
    static constexpr int K_MAX_PICTURE_SIDE = 2048;
    static constexpr std::chrono::seconds K_PICTURE_TIMEOUT{10};
    static constexpr const char* K_DEFAULT_PICTURE = "GUI Previews/gui_fightmenu_04.png";

    EventShortcut();
    ~EventShortcut() override;

    int EventExcelId = -1;
    int EventType = -1;
    DateTime EventStartTime{};
    DateTime EventEndTime{};

    Platform::Ref<Platform::Text> _topPlayerNameText;
    Platform::Ref<Platform::Text> _playerNameText;
    Platform::Ref<Platform::Text> _playerPositionText;
    Platform::Ref<Platform::Image> _eventImage;
    Platform::Ref<Localization::LocalizedUIText> _descriptionLocalizedText;
    Platform::Ref<Countdown> _endDateCountdown;
    Platform::Ref<Platform::GameObject> _eventHasToStartPanel;
    Platform::Ref<Platform::GameObject> _eventInProgressPanel;

    void SetValues(int eventExcelId, int eventType, int secondsToStart, int secondsToEnd,
                   const std::string& imageUrl, const std::string& title,
                   const std::string& description);
    void OnShortcutDataReceived(const Json& dic);
    void OnPlayEventPressed();
    void GetImageFromURL(const std::string& imageURL);
    void SetDefaultEventImage();
    void SetPanel();

    bool IsWaitingForData() const;
    // The downloaded picture, when one is shown.
    const Platform::Texture2D* Picture() const { return m_picture.get(); }

protected:
    void OnDestroy() override;

private:
    void TakePicture(const Platform::Net::HttpResponse& response, int generation);

    std::unique_ptr<Platform::Net::HttpClient> m_http;
    std::unique_ptr<Platform::Texture2D> m_picture;
    // Bumped by every SetValues: a picture of an older fill is dropped.
    int m_generation = 0;
};

}  // namespace Korvane
