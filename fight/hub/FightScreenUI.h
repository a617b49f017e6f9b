#pragma once
// The fight hub: the three fixed modes (campaign, arena, quests) and a
// horizontal list of the server's timed events (today the tower event).
//
// The list is rebuilt from every "s_update_server_events": all rows go back
// to a pool of three made in advance and are refilled in order. Pictures
// stay cached by event id for the hub's life, so a rebuilt list downloads
// nothing it already has. Picture addresses come from the server: only https
// is fetched (http too when the game server itself is on loopback, as in
// tests), a picture that fails or does not decode gets the default one.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include <functional>
#include "platform/core/Component.h"
#include "platform/core/Task.h"

namespace Platform {
class Image;
class Texture2D;
namespace Net {
class HttpClient;
}
}  // namespace Platform

namespace Korvane {

class FightScreenArena;
class FightScreenEvent;
class ScrollRectController;

class FightScreenUI : public Platform::Component {
public:
    using Json = nlohmann::ordered_json;

    static constexpr int K_POOL_SIZE = 3;
    static constexpr size_t K_MAX_PICTURE_BYTES = 2u << 20;
    static constexpr const char* K_DEFAULT_PICTURE = "GUI Previews/gui_fightmenu_04.png";

    Platform::Ref<FightScreenArena> fightScreenArena;
    std::vector<Platform::Ref<Platform::Image>> modesImages;
    // The sprite of each event id's picture, and the pictures downloaded
    // under those sprites (the default one has none here).
    std::map<int, std::string> eventImages;
    std::map<int, std::shared_ptr<const Platform::Texture2D>> eventPictures;
    // Makes one event row below the given parent (the scene's row template);
    // the default builds a plain row.
    std::function<Platform::Ref<FightScreenEvent>(Platform::GameObject& parent)> makeEventRow;
    std::map<std::string, Platform::Ref<FightScreenEvent>> currentItems;
    Platform::Ref<Platform::GameObject> contentTransform;
    Platform::Ref<ScrollRectController> scrollRectController;

    FightScreenUI();
    ~FightScreenUI() override;

    void GetCurrentEvents();
    void UpdateCurrentEvents(const Json& map);

    // Mode buttons.
    void OnCampaignButtonPressed();
    void OnVersusButtonPressed();
    void OnQuestsButtonPressed();

    // Whether a server's picture address may be fetched.
    static bool IsAllowedPictureUrl(const std::string& url);
    // The picture's sprite key once downloaded (none on failure).
    Platform::Task<std::optional<std::string>> DownloadPicture(int eventId, std::string url);
    // The downloaded picture of the event, or null.
    std::shared_ptr<const Platform::Texture2D> PictureOf(int eventId) const;
    // Rows in the pool, not shown.
    size_t FreeRows() const;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Platform::Task<void> LoadModeImages();

    Platform::Ref<FightScreenEvent> TakeRow();
    void ReleaseRow(const Platform::Ref<FightScreenEvent>& row);

    std::vector<Platform::Ref<FightScreenEvent>> m_freeRows;
    std::unique_ptr<Platform::Net::HttpClient> m_http;
    int m_eventsListener = 0;
};

}  // namespace Korvane
