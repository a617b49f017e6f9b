/*
 * Fills an event shortcut with its times, text and picture, then asks the server for the leading
 * player and the player's own place. Shortcuts expecting a reply stand in one shared list, served
 * by a single listener that exists only while someone waits. SetValues starts both the request and
 * the download; the answers come back through OnShortcutDataReceived and TakePicture. A fill
 * counter lets a late picture be told from the current one.
 */
#include "progression/events/EventShortcut.h"

#include <algorithm>
#include <span>
#include <vector>

#include <nlohmann/json.hpp>

#include "connection/ConnectionManager.h"
#include "connection/CoreManager.h"
#include "fight/hub/FightScreenUI.h"
#include "foundation/data/CharacterManager.h"
#include "foundation/localization/LocalizedUIText.h"
#include "foundation/ui/Countdown.h"
#include "menu/MainMenuUI.h"
#include "platform/core/Log.h"
#include "platform/core/Loose.h"
#include "platform/core/Time.h"
#include "platform/core/Trace.h"
#include "platform/net/HttpClient.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "progression/tower/TowerEventUI.h"

namespace Korvane {

namespace Loose = Platform::Loose;

namespace {

constexpr const char* K_TAG = "EventShortcut";
// 94,867,200 seconds, which fits an int with either sign.
constexpr int K_MAX_SECONDS = 3 * 366 * 24 * 3600;

// The shortcuts waiting for their data, oldest first, and the one listener
// that hands each reply to its claimant.
std::vector<Platform::Ref<EventShortcut>>& Waiting() {
    static std::vector<Platform::Ref<EventShortcut>> waiting;
    return waiting;
}
// The listener's registration number; 0 means none is registered.
int g_listener = 0;

// Drops dead references before testing for emptiness, otherwise a shortcut that vanished would
// keep the listener registered.
void StopListeningWhenNoneWaits() {
    auto& waiting = Waiting();
    std::erase_if(waiting, [](const Platform::Ref<EventShortcut>& s) { return !s; });
    if (waiting.empty() && g_listener != 0) {
        CoreManager::OnEventShortcutDataReceived.Remove(g_listener);
        g_listener = 0;
    }
}

// Gives a reply to one shortcut at most, the oldest that matches. With events 7 and 9 waiting in
// that order, a reply for 9 goes to the second, and a reply whose id is absent or unreadable goes
// to the first. Two shortcuts of the same event therefore need a reply each.
void Route(const nlohmann::ordered_json& dic) {
    auto& waiting = Waiting();
    std::erase_if(waiting, [](const Platform::Ref<EventShortcut>& s) { return !s; });
    std::optional<int> id;
    if (const auto* value = Loose::Find(dic, "event_excel_id"))
        id = Loose::ParseInt(Loose::ToText(*value));
    Platform::Ref<EventShortcut> claimant;
    for (const auto& shortcut : waiting)
        if (!id || shortcut->EventExcelId == *id) {
            claimant = shortcut;
            break;
        }
    if (!claimant) {
        Platform::Log::Info(K_TAG, "a shortcut reply nobody waits for; dropped");
        return;
    }
    // Called after the loop and through a copied reference, because the claimant erases itself
    // from the list and would invalidate the iteration.
    claimant->OnShortcutDataReceived(dic);
}

// A shortcut filled again while still waiting keeps its place in the list and is not entered
// twice.
void StartWaiting(EventShortcut& shortcut) {
    auto& waiting = Waiting();
    const Platform::Ref<EventShortcut> self(shortcut);
    if (std::find(waiting.begin(), waiting.end(), self) == waiting.end())
        waiting.push_back(self);
    if (g_listener == 0)
        g_listener = CoreManager::OnEventShortcutDataReceived.Add(
            [](const nlohmann::ordered_json& dic) { Route(dic); });
}

void StopWaiting(EventShortcut& shortcut) {
    auto& waiting = Waiting();
    const Platform::Ref<EventShortcut> self(shortcut);
    std::erase(waiting, self);
    StopListeningWhenNoneWaits();
}

// Negative seconds give a moment in the past, which is how an event already started or ended is
// expressed. The clamp bounds the distance from now in both directions.
Countdown::DateTime FromNow(int seconds) {
    return Platform::Time::WallClock() +
           std::chrono::seconds(std::clamp(seconds, -K_MAX_SECONDS, K_MAX_SECONDS));
}

}  // namespace

EventShortcut::EventShortcut() = default;
EventShortcut::~EventShortcut() = default;

bool EventShortcut::IsWaitingForData() const {
    const auto& waiting = Waiting();
    return std::any_of(waiting.begin(), waiting.end(),
                       [this](const Platform::Ref<EventShortcut>& s) { return s.Get() == this; });
}

// Leaves the waiting list first, so no later reply is routed here, then cancels the downloads
// still running.
void EventShortcut::OnDestroy() {
    StopWaiting(*this);
    if (m_http)
        m_http->CancelAll();
}

void EventShortcut::SetValues(int eventExcelId, int eventType, int secondsToStart, int secondsToEnd,
                              const std::string& imageUrl, const std::string& /*title*/,
                              const std::string& description) {
    // Raised before the download starts, so the new request carries the new number and pictures of
    // earlier fills no longer match.
    ++m_generation;
    EventExcelId = eventExcelId;
    EventType = eventType;
    EventStartTime = FromNow(secondsToStart);
    EventEndTime = FromNow(secondsToEnd);
    if (Countdown* countdown = _endDateCountdown.Get())
        countdown->SetEndDateTime(EventEndTime);
    if (Localization::LocalizedUIText* text = _descriptionLocalizedText.Get())
        text->SetValues(description);
    GetImageFromURL(imageUrl);
    // Joins the list before the request goes out, so the listener is in place whenever the reply
    // arrives.
    StartWaiting(*this);
    ConnectionManager* manager = ConnectionManager::Instance();
    if (CoreManager* core = manager ? manager->GetCoreManager() : nullptr)
        core->C_GetEventShortcutData(EventExcelId);
}

void EventShortcut::OnShortcutDataReceived(const Json& dic) {
    // Any routed reply ends the wait, even one that turns out to be unusable below; nothing is
    // requested again from here.
    StopWaiting(*this);
    const Json* top = Loose::Find(dic, "top_character_name");
    if (!top) {
        Platform::Log::Warning(K_TAG, "shortcut data without \"top_character_name\"");
        return;
    }
    if (Platform::Text* text = _topPlayerNameText.Get())
        text->SetText(Loose::ToText(*top));
    if (Platform::Text* text = _playerNameText.Get())
        text->SetText(CharacterManager::Player.NameVisible);
    const Json* position = Loose::Find(dic, "character_position");
    const std::optional<int> place =
        position ? Loose::ParseInt(Loose::ToText(*position)) : std::nullopt;
    // Both names are already on screen at this point, so an unreadable place leaves only the
    // position text as it was.
    if (!place) {
        Platform::Log::Warning(K_TAG, "shortcut data without a readable \"character_position\"");
        return;
    }
    // A place of -1 is shown as a dash; other numbers are shown as they are.
    if (Platform::Text* text = _playerPositionText.Get())
        text->SetText(*place == -1 ? "-" : std::to_string(*place));
}

// Only events of type 0 open the tower screen; a press on another type does nothing.
void EventShortcut::OnPlayEventPressed() {
    if (EventType != 0)
        return;
    // Strictly earlier, so an event ending at this very instant still counts as running.
    const bool isFinished = EventEndTime < Platform::Time::WallClock();
    MainMenuUI* menu = MainMenuUI::GetInstance();
    TowerEventUI* tower = menu ? menu->m_towerEventUI.Get() : nullptr;
    if (!tower) {
        Platform::Log::Warning(K_TAG, "no tower event screen in this scene");
        return;
    }
    Platform::Trace::Emit("event_shortcut", {{"play", EventExcelId}, {"finished", isFinished}});
    tower->Show(true, EventExcelId, isFinished);
}

void EventShortcut::GetImageFromURL(const std::string& imageURL) {
    if (!FightScreenUI::IsAllowedPictureUrl(imageURL)) {
        Platform::Log::Warning(K_TAG, "event picture address refused: " + imageURL.substr(0, 120));
        SetDefaultEventImage();
        return;
    }
    // The client is made on the first accepted address and reused by later fills, with the size
    // and time limits fixed then.
    if (!m_http) {
        Platform::Net::HttpRequestOptions options;
        options.maxBodyBytes = K_MAX_PICTURE_BYTES;
        options.timeout = K_PICTURE_TIMEOUT;
        m_http = std::make_unique<Platform::Net::HttpClient>(options);
    }
    // The callback carries a reference and tests it, since the shortcut may be gone when the
    // response comes.
    const Platform::Ref<EventShortcut> self(*this);
    const int generation = m_generation;
    m_http->DownloadImage(imageURL,
                          [self, generation](const Platform::Net::HttpResponse& response) {
                              if (EventShortcut* shortcut = self.Get())
                                  shortcut->TakePicture(response, generation);
                          });
}

void EventShortcut::TakePicture(const Platform::Net::HttpResponse& response, int generation) {
    // If the shortcut was filled twice, the counter stands at 2 and a response started by fill 1
    // is dropped, whether it succeeded or failed. It must not even set the default image, which
    // would overwrite the newer picture.
    if (generation != m_generation) {
        Platform::Log::Info(K_TAG, "a picture of an earlier fill; dropped");
        return;
    }
    if (response.Ok()) {
        auto texture = std::make_unique<Platform::Texture2D>(2, 2);
        const auto* bytes = reinterpret_cast<const uint8_t*>(response.body.data());
        // The sides can be checked only once the bytes are decoded; the byte limit of the download
        // alone does not bound them.
        if (texture->LoadImage(std::span<const uint8_t>(bytes, response.body.size())) &&
            texture->GetWidth() <= K_MAX_PICTURE_SIDE &&
            texture->GetHeight() <= K_MAX_PICTURE_SIDE) {
            m_picture = std::move(texture);
            if (Platform::Image* image = _eventImage.Get())
                image->SetSprite("ServerEvents/shortcut_" + std::to_string(EventExcelId));
            return;
        }
        Platform::Log::Warning(K_TAG, "event picture unreadable or too large");
    } else {
        Platform::Log::Warning(K_TAG, "event picture failed: " + response.error);
    }
    // Reached by a failed download and by an unusable picture alike, so an earlier event's image
    // does not stay up.
    SetDefaultEventImage();
}

void EventShortcut::SetDefaultEventImage() {
    m_picture.reset();
    if (Platform::Image* image = _eventImage.Get())
        image->SetSprite(std::string("GUI Previews/") + "gui_fightmenu_04" + ".png");
}

// Compares the clock with the start time once per call, so a panel shown before the start changes
// only when this is called again. The start instant itself counts as in progress.
void EventShortcut::SetPanel() {
    const bool started = EventStartTime <= Platform::Time::WallClock();
    if (Platform::GameObject* panel = _eventHasToStartPanel.Get())
        panel->SetActive(!started);
    if (Platform::GameObject* panel = _eventInProgressPanel.Get())
        panel->SetActive(started);
}

}  // namespace Korvane
