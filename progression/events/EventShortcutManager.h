#pragma once
// Turns the server's event list into panels of the home banner, one per
// event id for the life of the page: new events add a panel (and restart
// the carousel once), known ones get their new title. The list is asked for
// when the home page is shown and again on every language change, so
// titles follow the language.
//
//   EventShortcutManager::Build(homeRoot, banner);   // in the menu scene's builder
//
// Traces "event_shortcut" {"panels", "restart"} after each list.

#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/core/Component.h"

namespace Korvane {

class EventShortcut;
class HomeBanner;

class EventShortcutManager : public Platform::Component {
public:
    using Json = nlohmann::ordered_json;
    static constexpr const char* K_PANEL_TEMPLATE = "Events/EventPanel";
    // Events read from one list at most (server input).
    static constexpr size_t K_MAX_EVENTS = 100;

    static void RegisterTemplates();
    static Platform::Ref<EventShortcutManager> Build(
        const Platform::Ref<Platform::GameObject>& parent, const Platform::Ref<HomeBanner>& banner);

    std::string _eventPanel = K_PANEL_TEMPLATE;
    Platform::Ref<HomeBanner> _homeBanner;
    std::vector<Platform::Ref<EventShortcut>> _eventShortcutsList;

    void GetServerEvents();
    void CreateEventShortcuts(const Json& infoDic);

protected:
    void Awake() override;
    void OnDestroy() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    int m_languageListener = 0;
    int m_eventsListener = 0;
};

}  // namespace Korvane
