/*
 * Builds a row for a timed event, fills it from the server's JSON and reacts to its buttons.
 * Create wires the parts once and leaves the row inactive; SetValues can then run many times on
 * the same row, as the hub pools it. Each filling sets the texts, buttons and countdowns, and
 * schedules or cancels the event's local notifications. Its picture comes from the hub's cache or
 * from a download that finishes later, and a generation counter ties that download to the filling
 * that started it.
 */
#include "fight/hub/FightScreenEvent.h"

#include <chrono>

#include <nlohmann/json.hpp>

#include "connection/notifications/LocalNotifications.h"
#include "fight/hub/FightScreenUI.h"
#include "foundation/data/CharacterManager.h"
#include "foundation/localization/LocalizationManager.h"
#include "foundation/ui/Countdown.h"
#include "foundation/ui/MessageBox.h"
#include "foundation/ui/SetShown.h"
#include "foundation/util/TextCase.h"
#include "foundation/util/TextReplace.h"
#include "menu/MainMenuUI.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Loose.h"
#include "platform/core/Time.h"
#include "platform/core/Trace.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIFactory.h"
#include "progression/tower/TowerEventUI.h"

namespace Korvane {
namespace {

using Localization::LocalizationManager;
namespace Loose = Platform::Loose;

constexpr const char* K_TAG = "FightScreenEvent";
constexpr const char* K_CHANNEL = "event_channel";

// Goes through text, so that a number and the same number in quotes are read by one parser. A
// missing key and an unreadable value both give nullopt, which leaves the fallback to the caller.
std::optional<int> OptionalInt(const nlohmann::ordered_json& row, std::string_view key) {
    const auto* value = Loose::Find(row, key);
    return value ? Loose::ParseInt(Loose::ToText(*value)) : std::nullopt;
}

// A missing or unreadable flag counts as false, so a row without "is_visible" stays hidden.
bool BoolOf(const nlohmann::ordered_json& row, std::string_view key) {
    const auto* value = Loose::Find(row, key);
    return value && Loose::ParseBool(Loose::ToText(*value)).value_or(false);
}

std::string Upper(const std::string& text) {
    return TextCase::ToUpperInvariant(text);
}

}  // namespace

Platform::Ref<FightScreenEvent> FightScreenEvent::Create(Platform::GameObject& parent) {
    namespace UI = Platform::UIFactory;
    auto object =
        UI::CreateRect("EventRow", Platform::Ref<Platform::GameObject>(&parent), {500, 700});
    // Inactive while the parts are attached; SetValues decides in its last step whether the row is
    // shown.
    object->SetActive(false);
    auto row = object->AddComponent<FightScreenEvent>();
    row->image = UI::CreateImage("Picture", object, "", {480, 300});
    row->titleText = UI::CreateText("Title", object, "", 40);
    row->descriptionText = UI::CreateText("Description", object, "", 28);
    row->lockedText = UI::CreateText("Locked", object, "", 28);
    // Kept as a game object, since its text is fixed and the filling only shows or hides it.
    row->finishedText = Platform::Ref<Platform::GameObject>(
        UI::CreateText("Finished", object, "#FINISHED", 28)->GetGameObject());
    row->comingSoonText = Platform::Ref<Platform::GameObject>(
        UI::CreateText("ComingSoon", object, "#coming_soon", 28)->GetGameObject());
    auto play = UI::CreateButton("PlayButton", object, "GUIUtils/ButtonBlue", "#PLAY", {260, 90});
    row->bgmButton = play;
    // The handlers below hold this reference instead of a bare pointer, and skip their work when
    // the row no longer exists.
    const Platform::Ref<FightScreenEvent> self = row;
    play->onClick.AddPersistentListener(*row, [self] {
        if (FightScreenEvent* r = self.Get())
            r->OnPlayPressed();
    });
    auto notAvailable =
        UI::CreateButton("NotAvailableButton", object, "GUIUtils/ButtonGrey", "#PLAY", {260, 90});
    row->notAvailableButton = Platform::Ref<Platform::GameObject>(notAvailable->GetGameObject());
    notAvailable->onClick.AddPersistentListener(*row, [self] {
        if (FightScreenEvent* r = self.Get())
            r->OnNotAvailablePress();
    });
    auto start = UI::CreateText("StartCountdown", object, "", 28);
    row->eventStartCountdown = start->GetGameObject().AddComponent<Countdown>();
    // The countdown needs its label assigned here: OnNotAvailablePress reads the remaining time
    // back from that text.
    row->eventStartCountdown->countdownText = start;
    row->eventStartCountdown->OnEndCountdown.AddPersistentListener(*row, [self] {
        if (FightScreenEvent* r = self.Get())
            r->HideCountdown();
    });
    start->GetGameObject().SetActive(false);
    auto info = UI::CreateRect("DayInfo", object, {480, 80});
    row->dayInfo = info;
    row->currentDayText = UI::CreateText("Day", info, "", 28);
    auto dayEnd = UI::CreateText("DayEndCountdown", info, "", 28);
    row->dayEndTimeCountdown = dayEnd->GetGameObject().AddComponent<Countdown>();
    row->dayEndTimeCountdown->countdownText = dayEnd;
    dayEnd->GetGameObject().SetActive(false);
    return row;
}

// Completes the notification keys: type 0 turns "#end_event_" into "#end_event_tower". Other types
// add nothing, so their key ends at the underscore.
std::string FightScreenEvent::Suffix(int type) {
    return type == 0 ? "tower" : "";
}

void FightScreenEvent::SetValues(FightScreenUI& screen, const Json& row) {
    // Raised before anything else, so a download still running for the previous filling finds a
    // different number and leaves this row alone.
    ++m_generation;
    fightScreenUI = Platform::Ref<FightScreenUI>(screen);
    eventExcelId = OptionalInt(row, "event_excel_id").value_or(-1);
    if (const auto type = OptionalInt(row, "event_type"))
        eventType = *type;

    // Drops this row's hold on the previous event's texture; the hub's cache has its own. A cached
    // sprite is set at once, and PictureOf gives null when that sprite is the default picture.
    // Only an event id missing from the cache starts a download.
    m_picture.reset();
    if (auto cached = screen.eventImages.find(eventExcelId); cached != screen.eventImages.end()) {
        if (Platform::Image* picture = image.Get())
            picture->SetSprite(cached->second);
        m_picture = screen.PictureOf(eventExcelId);
    } else if (const auto* url = Loose::Find(row, "image_url"); url && url->is_string()) {
        // Not awaited: the rest of the row is filled without waiting for the picture. The new
        // generation goes along for the check after the download.
        DownloadPicture(eventExcelId, url->get<std::string>(), m_generation);
    }

    // The server may send a key instead of a text, as the home banner reads it.
    if (const auto* title = Loose::Find(row, "title"))
        if (Platform::Text* text = titleText.Get())
            text->SetText(Upper(LocalizationManager::GetLocalizedValue(Loose::ToText(*title))));
    if (const auto* description = Loose::Find(row, "description"))
        if (Platform::Text* text = descriptionText.Get())
            text->SetText(LocalizationManager::GetLocalizedValue(Loose::ToText(*description)));

    // Without a required level the value is -1, which no level of zero or more falls below, so the
    // row is not locked.
    levelRequired = OptionalInt(row, "level_required").value_or(-1);
    isVisible = BoolOf(row, "is_visible");
    isFinished = BoolOf(row, "is_finished");
    showComingSoon = BoolOf(row, "show_coming_soon");
    secondsToStart = OptionalInt(row, "seconds_to_start").value_or(0);
    const int secondsToEnd = OptionalInt(row, "seconds_to_end").value_or(0);

    // Zero, negative and missing start times all mean that the event has begun.
    const bool notStarted = secondsToStart > 0;
    SetShown(notAvailableButton, notStarted);
    // "Coming soon" takes the place of the countdown. With 3600 seconds to start and
    // show_coming_soon set, the grey button and the text appear but no countdown does.
    const bool startCountdown = notStarted && !showComingSoon;
    SetShown(eventStartCountdown, startCountdown);
    if (startCountdown)
        if (Countdown* countdown = eventStartCountdown.Get())
            countdown->SetEndDateTime(Platform::Time::WallClock() +
                                      std::chrono::seconds(secondsToStart));
    SetShown(comingSoonText, showComingSoon && !isFinished);

    const auto days = OptionalInt(row, "num_days");
    const auto day = OptionalInt(row, "day");
    // Both numbers are needed for the label; day 2 of 5 ends in "2/5". With either one missing the
    // text is left as it was.
    if (days && day)
        if (Platform::Text* text = currentDayText.Get())
            text->SetText(LocalizationManager::GetLocalizedValue(
                              "#day", Localization::ChangeCase::Uppercase) +
                          " " + std::to_string(*day) + "/" + std::to_string(*days));
    if (const auto dayEnd = OptionalInt(row, "day_end_time"); dayEnd && *dayEnd > 0) {
        SetShown(dayEndTimeCountdown, true);
        // The server sends remaining seconds, while the countdown takes an end moment, so the
        // seconds are added to the current wall clock.
        if (Countdown* countdown = dayEndTimeCountdown.Get())
            countdown->SetEndDateTime(Platform::Time::WallClock() + std::chrono::seconds(*dayEnd));
    }

    // Has to follow the reading of the id, the type and secondsToStart, because it takes those
    // from the row's fields and only the end time as an argument.
    ScheduleNotifications(secondsToEnd);

    const int level = CharacterManager::Player.Level;
    const bool locked = level < levelRequired;
    if (Platform::Text* text = lockedText.Get()) {
        text->SetText(Upper(Replaced(LocalizationManager::GetLocalizedValue("#BLOCKED_DESC"), "@",
                                     std::to_string(levelRequired))));
        text->GetGameObject().SetActive(locked);
    }
    SetShown(finishedText, isFinished);
    // The day line belongs to a running event: it is hidden both before the start and after the
    // end.
    SetShown(dayInfo, !notStarted && !isFinished);
    // A finished event does not disable the button by itself; OnPlayPressed passes isFinished on
    // to the tower screen.
    if (Platform::Button* play = bgmButton.Get())
        play->SetInteractable(!locked && !notStarted);
    // Done last, so the row appears with its new contents already in place.
    GetGameObject().SetActive(isVisible);
}

// Brings the three notifications in line with the latest times. Each filling either sets or
// cancels every one of them, so a notification whose moment has passed is cancelled rather than
// left standing.
void FightScreenEvent::ScheduleNotifications(int secondsToEnd) {
    // A row without id names no notifications of its own.
    if (eventExcelId < 0)
        return;
    LocalNotifications* notifications = LocalNotifications::GetInstance();
    if (!notifications)
        return;
    const std::string suffix = Suffix(eventType);
    struct Kind {
        int base;
        const char* key;
        int seconds;
    };
    // The warning comes one day before the end. With 90000 seconds left it is due in 3600; with
    // 80000 left the result is -6400, so it is cancelled while the end notification is still set.
    const Kind kinds[] = {
        {notifications->startNewEventId, "#start_new_event_", secondsToStart},
        {notifications->endingSoonEventId, "#ending_soon_event_", secondsToEnd - K_ONE_DAY_SECONDS},
        {notifications->endEventId, "#end_event_", secondsToEnd},
    };
    for (const Kind& kind : kinds) {
        // The same event gives the same id on each filling, which lets a later list address the
        // notification an earlier one set. The bases have to lie far enough apart that their sums
        // with event ids do not meet.
        const int id = kind.base + eventExcelId;
        if (kind.seconds > 0)
            notifications->SetLocalNotification("#notice", std::string(kind.key) + suffix,
                                                kind.seconds, id, K_CHANNEL);
        else
            notifications->CancelLocalNotification(id);
    }
}

// The url is taken by value because the coroutine needs it beyond the caller's call, where the
// original is a temporary.
Platform::Task<void> FightScreenEvent::DownloadPicture(int eventId, std::string url,
                                                       int generation) {
    FightScreenUI* screen = fightScreenUI.Get();
    if (!screen)
        co_return;
    const std::optional<std::string> sprite = co_await screen->DownloadPicture(eventId, url);
    // Refilled meanwhile for another event: the picture is not this row's.
    if (generation != m_generation || !sprite)
        co_return;
    // The parts are looked up only after the wait, as the image or the hub may have gone in the
    // meantime.
    if (Platform::Image* picture = image.Get())
        picture->SetSprite(*sprite);
    // Keeps the texture alive together with the row; it is null when the hub fell back to the
    // default picture.
    if (FightScreenUI* hub = fightScreenUI.Get())
        m_picture = hub->PictureOf(eventId);
}

// Only type 0, the tower, opens a screen; presses on other types do nothing.
void FightScreenEvent::OnPlayPressed() {
    if (eventType != 0)
        return;
    MainMenuUI* menu = MainMenuUI::GetInstance();
    TowerEventUI* tower = menu ? menu->m_towerEventUI.Get() : nullptr;
    if (!tower) {
        Platform::Log::Warning(K_TAG, "no tower event screen in this scene");
        return;
    }
    // Emitted only once the tower screen is known to exist, so the trace counts actual openings.
    Platform::Trace::Emit("fight_hub", {{"play", eventExcelId}, {"finished", isFinished}});
    tower->Show(true, eventExcelId, isFinished);
}

// Takes the remaining time from the countdown's label, so the message shows the same wording as
// the row. If the countdown or its label is absent, the message ends after "available_in".
void FightScreenEvent::OnNotAvailablePress() {
    std::string left;
    if (Countdown* countdown = eventStartCountdown.Get())
        if (Platform::Text* text = countdown->countdownText.Get())
            left = text->GetText();
    MessageBox::ShowMessageBox(LocalizationManager::GetLocalizedValue("#notice"),
                               LocalizationManager::GetLocalizedValue("#available_in") + " " + left,
                               LocalizationManager::GetLocalizedValue("#OK"), EColor::BLUE);
}

// Hides the countdown alone; the two buttons keep their state until the next SetValues.
void FightScreenEvent::HideCountdown() {
    SetShown(eventStartCountdown, false);
}

}  // namespace Korvane
