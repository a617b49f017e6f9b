/*
 * Builds the banner panels for server events and keeps them in step with the lists the server
 * sends. While the component is enabled, a reply on OnServerEventsUpdated reaches
 * CreateEventShortcuts, which checks each row, finds the shortcut already holding that event id or
 * adds a panel for it, and then fills it through SetValues. _eventShortcutsList is the memory
 * between lists: an event absent from a later list keeps its panel, since nothing here removes
 * one. The panel template must be registered before the first list arrives, which Build takes care
 * of.
 */
#include "progression/events/EventShortcutManager.h"

#include <algorithm>
#include <optional>

#include <nlohmann/json.hpp>

#include "connection/ConnectionManager.h"
#include "connection/CoreManager.h"
#include "connection/ExistingCoreManager.h"
#include "foundation/localization/LocalizationManager.h"
#include "foundation/localization/LocalizedUIText.h"
#include "foundation/ui/Countdown.h"
#include "foundation/util/TextCase.h"
#include "menu/HomeBanner.h"
#include "platform/core/Log.h"
#include "platform/core/Loose.h"
#include "platform/core/Trace.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Prefabs.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIFactory.h"
#include "progression/events/EventShortcut.h"

namespace Korvane {

namespace Loose = Platform::Loose;

namespace {

constexpr const char* K_TAG = "EventShortcutManager";

Platform::Ref<Platform::Text> Label(const char* name,
                                    const Platform::Ref<Platform::GameObject>& parent, glm::vec2 at,
                                    glm::vec2 size = {400, 44}) {
    auto text = Platform::UIFactory::CreateText(name, parent, "", 28, size);
    // Labels take no raycasts, so they do not catch clicks meant for the controls around them.
    text->SetRaycastTarget(false);
    if (Platform::RectTransform* rect = text->GetRectTransform())
        rect->SetAnchoredPosition(at);
    return text;
}

void BuildPanel(Platform::GameObject& root) {
    namespace UI = Platform::UIFactory;
    const Platform::Ref<Platform::GameObject> self(root);
    if (Platform::RectTransform* rect = Platform::RectTransform::Require(root))
        rect->SetSizeDelta({1200, 400});
    auto shortcut = root.AddComponent<EventShortcut>();
    shortcut->_eventImage = UI::CreateImage("Picture", self, "", {1200, 400});
    shortcut->_eventImage->SetRaycastTarget(false);
    auto description = Label("Description", self, {-250, 60}, {600, 80});
    auto localized = description->GetGameObject().AddComponent<Localization::LocalizedUIText>();
    // The sink holds a Ref and looks the text up on each call, so a value that arrives after the
    // label is gone is dropped.
    localized->SetTextSink([text = description](const std::string& value) {
        if (Platform::Text* t = text.Get())
            t->SetText(value);
    });
    shortcut->_descriptionLocalizedText = localized;
    shortcut->_topPlayerNameText = Label("TopPlayer", self, {-250, 0});
    shortcut->_playerNameText = Label("PlayerName", self, {-250, -50});
    shortcut->_playerPositionText = Label("PlayerPosition", self, {0, -50}, {120, 44});
    auto end = Label("EndCountdown", self, {400, 150}, {300, 44});
    // The countdown sits on its own label's object and writes into that same label, so hiding the
    // object hides both.
    shortcut->_endDateCountdown = end->GetGameObject().AddComponent<Countdown>();
    shortcut->_endDateCountdown->countdownText = end;
    shortcut->_eventHasToStartPanel = UI::CreateRect("HasToStart", self, {300, 60});
    shortcut->_eventInProgressPanel = UI::CreateRect("InProgress", self, {300, 60});
    auto play =
        UI::CreateButton("PlayButton", self, "GUIUtils/ButtonBlue",
                         Localization::LocalizationManager::GetLocalizedValue("#PLAY"), {260, 90});
    if (Platform::RectTransform* rect = Platform::RectTransform::Require(play->GetGameObject()))
        rect->SetAnchoredPosition({420, -130});
    // The click handler goes through a Ref instead of a raw pointer, so a click after the shortcut
    // is gone does nothing.
    const Platform::Ref<EventShortcut> ref(shortcut);
    play->onClick.AddPersistentListener(*shortcut, [ref] {
        if (EventShortcut* s = ref.Get())
            s->OnPlayEventPressed();
    });
}

// The three strings are in the order title, description, imageUrl, while SetValues takes imageUrl
// first. All are plain strings, so a mix-up would still compile.
struct EventRow {
    int id, type, secondsToStart, secondsToEnd;
    std::string title, description, imageUrl;
};

// Accepts a row only as a whole: a row that is not a map, lacks one of the seven keys or holds an
// unreadable number gives nullopt, and the caller then ends the list.
std::optional<EventRow> ReadRow(const nlohmann::ordered_json& row) {
    if (!Loose::IsMap(row))
        return std::nullopt;
    // This check has to come before the reads below: operator[] on a const json object is
    // undefined for a missing key.
    for (const char* key : {"event_excel_id", "event_type", "seconds_to_start", "seconds_to_end",
                            "title", "description", "image_url"})
        if (!Loose::Has(row, key))
            return std::nullopt;
    // The value is turned into text before parsing, so a number sent as a string, such as "12", is
    // read like a plain 12.
    const auto number = [&row](const char* key) {
        return Loose::ParseInt(Loose::ToText(row[key]));
    };
    const auto id = number("event_excel_id");
    const auto type = number("event_type");
    const auto start = number("seconds_to_start");
    const auto end = number("seconds_to_end");
    if (!id || !type || !start || !end)
        return std::nullopt;
    return EventRow{*id,
                    *type,
                    *start,
                    *end,
                    TextCase::ToUpperInvariant(Loose::ToText(row["title"])),
                    Loose::ToText(row["description"]),
                    Loose::ToText(row["image_url"])};
}

}  // namespace

// CreateEventShortcuts asks the banner for a panel by the name in _eventPanel, which by default is
// the name registered here.
void EventShortcutManager::RegisterTemplates() {
    Platform::Prefabs::Register(K_PANEL_TEMPLATE, BuildPanel);
}

Platform::Ref<EventShortcutManager> EventShortcutManager::Build(
    const Platform::Ref<Platform::GameObject>& parent, const Platform::Ref<HomeBanner>& banner) {
    RegisterTemplates();
    Platform::ConstructionScope scope;
    auto object = Platform::GameObject::Create("EventShortcuts");
    if (parent)
        object->GetTransform().SetParent(&parent->GetTransform(), false);
    auto manager = object->AddComponent<EventShortcutManager>();
    // The banner must be set before a list arrives, because CreateEventShortcuts drops a list when
    // it has no banner.
    manager->_homeBanner = banner;
    return manager;
}

// The language listener lives from Awake to OnDestroy, so a language change sends a request even
// while the component is disabled. The reply is handled here only if the component is enabled when
// it comes.
void EventShortcutManager::Awake() {
    _eventShortcutsList.clear();
    m_languageListener = Localization::LocalizationManager::AddLanguageChangedListener([] {
        if (CoreManager* core = ExistingCoreManager())
            core->C_GetServerEvents();
    });
}

void EventShortcutManager::OnDestroy() {
    Localization::LocalizationManager::RemoveLanguageChangedListener(m_languageListener);
    m_languageListener = 0;
}

// Subscribes before asking, so that even an immediate reply finds its listener. Asking on each
// enable also makes up for lists that came while the component was disabled.
void EventShortcutManager::OnEnable() {
    const Platform::Ref<EventShortcutManager> self(*this);
    m_eventsListener = CoreManager::OnServerEventsUpdated.Add([self](const Json& infoDic) {
        if (EventShortcutManager* manager = self.Get())
            manager->CreateEventShortcuts(infoDic);
    });
    GetServerEvents();
}

void EventShortcutManager::OnDisable() {
    CoreManager::OnServerEventsUpdated.Remove(m_eventsListener);
    m_eventsListener = 0;
}

void EventShortcutManager::GetServerEvents() {
    if (CoreManager* core = ExistingCoreManager())
        core->C_GetServerEvents();
}

void EventShortcutManager::CreateEventShortcuts(const Json& infoDic) {
    const Json* events = Loose::Find(infoDic, "events");
    if (!events)
        return;
    HomeBanner* banner = _homeBanner.Get();
    if (!banner) {
        Platform::Log::Warning(K_TAG, "no home banner for the event shortcuts");
        return;
    }
    // Shortcuts destroyed since the last list are dropped first, because the search below
    // dereferences every entry without a check.
    std::erase_if(_eventShortcutsList, [](const Platform::Ref<EventShortcut>& s) { return !s; });
    bool added = false;
    size_t read = 0;
    // A named empty array lets both branches of the conditional below be lvalues of one type, so
    // the loop refers to the server's array without copying it. An "events" value that is not an
    // array counts as an empty list.
    const Json empty = Json::array();
    for (const Json& row : events->is_array() ? *events : empty) {
        // Rows 1 to 100 are read and the 101st stops the loop. Unlike a malformed row, this still
        // leads to the restart and the trace at the end.
        if (++read > K_MAX_EVENTS)
            break;
        const std::optional<EventRow> event = ReadRow(row);
        if (!event) {
            // A malformed row ends the list; what came before stays, no restart.
            Platform::Log::Warning(K_TAG, "a malformed event row; the rest of the list is skipped");
            Platform::Trace::Emit("event_shortcut",
                                  {{"panels", banner->panelsDataList.size()}, {"restart", false}});
            return;
        }
        Platform::Ref<EventShortcut> shortcut;
        for (const auto& known : _eventShortcutsList)
            if (known->EventExcelId == event->id) {
                shortcut = known;
                break;
            }
        if (!shortcut) {
            Platform::Ref<Platform::GameObject> panel = banner->AddPanel(_eventPanel, event->title);
            shortcut =
                panel ? panel->GetComponent<EventShortcut>() : Platform::Ref<EventShortcut>();
            if (!shortcut) {
                Platform::Log::Error(K_TAG, "the event panel template has no shortcut");
                continue;
            }
            panel->SetName("EventPanel" + std::to_string(event->id));
            _eventShortcutsList.push_back(shortcut);
            added = true;
        } else {
            // The banner renames panels by index, so the index is found by comparing
            // RectTransforms. If no panel matches, the title stays as it is and the shortcut is
            // still refilled.
            Platform::RectTransform* own =
                Platform::RectTransform::Require(shortcut->GetGameObject());
            for (size_t i = 0; i < banner->panelsDataList.size(); ++i)
                if (banner->panelsDataList[i].RectTransform.Get() == own) {
                    banner->UpdatePanelTitle(static_cast<int>(i), event->title);
                    break;
                }
        }
        // New and known shortcuts both pass through here, so a repeated list also renews the
        // countdown seconds and asks for the shortcut data again.
        shortcut->SetValues(event->id, event->type, event->secondsToStart, event->secondsToEnd,
                            event->imageUrl, event->title, event->description);
    }
    // The restart waits until all rows are handled: three new events cause one restart, and a list
    // of known events causes none.
    if (added)
        banner->ResetPanelsAsync();
    Platform::Trace::Emit("event_shortcut",
                          {{"panels", banner->panelsDataList.size()}, {"restart", added}});
}

}  // namespace Korvane
