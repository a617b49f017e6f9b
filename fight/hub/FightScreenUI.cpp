/*
 * Runs the fight hub: it asks the server for events, turns each answer into rows and opens the
 * three fixed modes. A request goes out through CoreManager, and the answer returns through
 * OnServerEventsUpdated to UpdateCurrentEvents, which recycles the rows and has each one fill
 * itself. The rows call back into DownloadPicture for images missing from the cache shared by the
 * whole hub. Awake has to create the HTTP client and the pool before a list can be served, and
 * OnDestroy detaches the listener and cancels the transfers.
 */
#include "fight/hub/FightScreenUI.h"

#include <cstdint>
#include <span>

#include <nlohmann/json.hpp>

#include "connection/ConnectionManager.h"
#include "connection/CoreManager.h"
#include "fight/hub/FightScreenArena.h"
#include "fight/hub/FightScreenEvent.h"
#include "foundation/ui/ScrollRectController.h"
#include "foundation/ui/SetShown.h"
#include "foundation/ui/SignalBus.h"
#include "foundation/ui/Signals.h"
#include "foundation/util/Constants.h"
#include "menu/MainMenuFighter.h"
#include "menu/MainMenuUI.h"
#include "platform/core/AssetLoader.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Loose.h"
#include "platform/core/Trace.h"
#include "platform/net/HttpClient.h"
#include "platform/net/Url.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/Image.h"
#include "progression/arena/ArenaModeScreen.h"
#include "progression/campaign/CampaignUI.h"

namespace Korvane {
namespace {

constexpr const char* K_TAG = "FightScreenUI";

// Compares the text of the host only; no name is resolved.
bool IsLoopback(const std::string& host) {
    return host == "127.0.0.1" || host == "localhost" || host == "::1";
}

}  // namespace

FightScreenUI::FightScreenUI() = default;
// Defined here, where HttpClient is a complete type; the header only declares it, and the
// unique_ptr needs the full type to delete it.
FightScreenUI::~FightScreenUI() = default;

// An address that cannot be parsed is refused, and so is any scheme other than https and http.
// Plain http needs both hosts on loopback: the picture's and the game server's.
bool FightScreenUI::IsAllowedPictureUrl(const std::string& url) {
    const auto parsed = Platform::Net::Url::Parse(url);
    if (!parsed)
        return false;
    if (parsed->scheme == "https")
        return true;
    if (parsed->scheme != "http" || !IsLoopback(parsed->host))
        return false;
    // Plain http only for a game server on this machine (tests, demos).
    const auto server = Platform::Net::Url::Parse(Constants::SOCKET_SERVER());
    return server && IsLoopback(server->host);
}

void FightScreenUI::Awake() {
    Platform::Net::HttpRequestOptions options;
    // Limits a picture to 2 << 20, that is 2097152 bytes, so a huge answer cannot fill the memory.
    options.maxBodyBytes = K_MAX_PICTURE_BYTES;
    options.timeout = std::chrono::milliseconds(15000);
    m_http = std::make_unique<Platform::Net::HttpClient>(options);
    eventImages.clear();
    eventPictures.clear();
    GetCurrentEvents();
    const Platform::Ref<FightScreenUI> self(*this);
    m_eventsListener = CoreManager::OnServerEventsUpdated.Add([self](const Json& map) {
        if (FightScreenUI* screen = self.Get())
            screen->UpdateCurrentEvents(map);
    });
    // A factory assigned before Awake is kept; the plain row is only the fallback.
    if (!makeEventRow)
        makeEventRow = [](Platform::GameObject& parent) {
            return FightScreenEvent::Create(parent);
        };
    // New rows pass through ReleaseRow, so they start out like returned ones: inactive, below the
    // hub and in the free list.
    for (int i = 0; i < K_POOL_SIZE; ++i)
        if (auto row = makeEventRow(GetGameObject()))
            ReleaseRow(row);
    currentItems.clear();
    LoadModeImages();
    if (FightScreenArena* arena = fightScreenArena.Get())
        arena->CheckArenaMinEnterLevel();
}

void FightScreenUI::OnDestroy() {
    // The listener's id is needed to detach it; without this step the event would keep calling a
    // callback for a hub that is gone.
    CoreManager::OnServerEventsUpdated.Remove(m_eventsListener);
    m_eventsListener = 0;
    if (m_http)
        m_http->CancelAll();
}

// Names count from 1, so index 0 loads "gui_fightmenu_01.png". The loaded bytes only prove that
// the asset exists; the image is then set by its key.
Platform::Task<void> FightScreenUI::LoadModeImages() {
    for (size_t i = 0; i < modesImages.size(); ++i) {
        const std::string key =
            std::string("GUI Previews/") + "gui_fightmenu_0" + std::to_string(i + 1) + ".png";
        const std::optional<std::string> bytes =
            co_await Platform::AssetLoader::LoadBytesAsync(key);
        if (!bytes)
            co_return;  // the rest keep their scene pictures
        if (Platform::Image* image = modesImages[i].Get())
            image->SetSprite(key);
    }
}

void FightScreenUI::GetCurrentEvents() {
    ConnectionManager* manager = ConnectionManager::Instance();
    if (CoreManager* core = manager ? manager->GetCoreManager() : nullptr)
        core->C_GetServerEvents();
    else
        Platform::Log::Warning(K_TAG, "no connection; the events are not asked for");
}

size_t FightScreenUI::FreeRows() const {
    return m_freeRows.size();
}

// Takes the row returned last and drops references whose row no longer exists. With the pool empty
// it makes a new row, so a fourth event still gets one, and that row joins the pool when released.
// The result is null if the factory yields nothing.
Platform::Ref<FightScreenEvent> FightScreenUI::TakeRow() {
    while (!m_freeRows.empty()) {
        Platform::Ref<FightScreenEvent> row = m_freeRows.back();
        m_freeRows.pop_back();
        if (row)
            return row;
    }
    return makeEventRow ? makeEventRow(GetGameObject()) : Platform::Ref<FightScreenEvent>();
}

// Moves the row out of the list's content before pooling it, so the content keeps only rows in
// use. A dead reference is dropped instead of stored.
void FightScreenUI::ReleaseRow(const Platform::Ref<FightScreenEvent>& row) {
    FightScreenEvent* item = row.Get();
    if (!item)
        return;
    item->GetTransform().SetParent(&GetTransform(), false);
    item->GetGameObject().SetActive(false);
    m_freeRows.push_back(row);
}

void FightScreenUI::UpdateCurrentEvents(const Json& map) {
    // Happens before the new list is checked, so an answer without a valid list leaves the hub
    // empty rather than showing old events.
    for (auto& [id, row] : currentItems) ReleaseRow(row);
    currentItems.clear();
    const Json* events = Platform::Loose::Find(map, "events");
    if (!events || !events->is_array()) {
        Platform::Log::Warning(K_TAG, "no event list in the server's events");
        return;
    }
    Platform::GameObject* content = contentTransform.Get();
    int shown = 0;
    for (const Json& row : *events) {
        if (!row.is_object())
            continue;
        Platform::Ref<FightScreenEvent> item = TakeRow();
        if (!item)
            break;
        // Must come before the key is built, because it is what sets eventExcelId for this row.
        item->SetValues(*this, row);
        Platform::Transform& t = item->GetTransform();
        if (content) {
            // Read before the parent changes and written back after it, with z set to 0 so the row
            // lies in the content's plane.
            const glm::vec3 local = t.GetLocalPosition();
            t.SetParent(&content->GetTransform(), false);
            t.SetLocalPosition({local.x, local.y, 0.0f});
            t.SetLocalScale({1.0f, 1.0f, 1.0f});
        }
        std::string key = std::to_string(item->eventExcelId);
        // A repeated id must not lose the row it already holds.
        if (auto same = currentItems.find(key); same != currentItems.end()) {
            Platform::Log::Warning(K_TAG, "event " + key + " listed twice");
            // The count of rows so far makes the key unique: event 7 listed first and second gives
            // "7" and "7#1". Rows without an id share -1 and are told apart the same way.
            key += "#" + std::to_string(shown);
        }
        currentItems[key] = item;
        ++shown;
    }
    if (ScrollRectController* scroll = scrollRectController.Get())
        scroll->SnapXToInitLeft();
    Platform::Trace::Emit("fight_hub", {{"events", shown}});
}

// Ends with a sprite key in every case, since a refused address and a failed transfer both yield
// the default picture. Texture and key are stored by event id, so later rows find them without
// asking again.
Platform::Task<std::optional<std::string>> FightScreenUI::DownloadPicture(int eventId,
                                                                          std::string url) {
    const std::string sprite = "ServerEvents/event_" + std::to_string(eventId);
    bool ok = false;
    if (!IsAllowedPictureUrl(url)) {
        Platform::Log::Warning(K_TAG, "event picture address refused: " + url.substr(0, 120));
    } else if (m_http) {
        // Bridges the client's callback to the coroutine: the callback completes the source, and
        // the await below resumes with the response.
        Platform::TaskSource<Platform::Net::HttpResponse> done;
        m_http->DownloadImage(url, [done](const Platform::Net::HttpResponse& response) mutable {
            done.TrySetResult(response);
        });
        const Platform::Net::HttpResponse response = co_await done.GetTask();
        if (response.Ok()) {
            auto texture = std::make_shared<Platform::Texture2D>(2, 2);
            const auto* bytes = reinterpret_cast<const uint8_t*>(response.body.data());
            // The span only points into the response's body, which stays alive in this coroutine
            // while the image is decoded.
            ok = texture->LoadImage(std::span<const uint8_t>(bytes, response.body.size()));
            // Kept for the hub's life: the rows show it under its sprite.
            if (ok)
                eventPictures[eventId] = std::move(texture);
        }
        if (!ok)
            Platform::Log::Warning(K_TAG, "event picture failed: " + response.error);
    }
    const std::string picture = ok ? sprite : std::string(K_DEFAULT_PICTURE);
    // Stored for failures too, so a broken picture is not fetched again with each new list.
    eventImages[eventId] = picture;
    co_return picture;
}

// Null covers both an event not downloaded yet and one showing the default picture.
std::shared_ptr<const Platform::Texture2D> FightScreenUI::PictureOf(int eventId) const {
    const auto found = eventPictures.find(eventId);
    return found == eventPictures.end() ? nullptr : found->second;
}

void FightScreenUI::OnCampaignButtonPressed() {
    MainMenuUI* menu = MainMenuUI::GetInstance();
    if (CampaignUI* campaign = menu ? menu->m_campaignUI.Get() : nullptr)
        campaign->GetGameObject().SetActive(true);
    // Fired whether or not the campaign screen was found, so a tutorial waiting for the click
    // still gets it.
    SignalBus<SignalTutorialClick>::Fire({});
}

void FightScreenUI::OnVersusButtonPressed() {
    MainMenuUI* menu = MainMenuUI::GetInstance();
    if (!menu)
        return;
    if (ArenaModeScreen* arena = menu->m_arenaModeScreen.Get())
        arena->Show(1);
    // Runs even when the arena screen is absent; only a missing menu stops it.
    SetShown(menu->m_menuFighter, true);
}

void FightScreenUI::OnQuestsButtonPressed() {
    Platform::Trace::Emit("fight_hub", {{"open", "quests"}});
    // The quests screen is found by its object's name, so renaming "QuestsCanvas" in the scene
    // would leave this button with just the warning.
    if (auto quests = Platform::GameObject::Find("QuestsCanvas"))
        quests->SetActive(true);
    else
        Platform::Log::Warning(K_TAG, "no quests screen in this scene");
}

}  // namespace Korvane
