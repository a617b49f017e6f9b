/*
 * Decides whether a reply belongs to the event on screen; the pages ask it before they pass a
 * reply on to be filled in.
 */
#include "progression/tower/TowerEventReplies.h"

#include <string>

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/core/Loose.h"
#include "progression/tower/TowerEventUI.h"

namespace Korvane::TowerEventReplies {

namespace Loose = Platform::Loose;

bool IsForShownEvent(const nlohmann::ordered_json& reply, const TowerEventUI* screen) {
    const nlohmann::ordered_json* id = Loose::Find(reply, "event_excel_id");
    // With no id or no screen there is nothing to compare, so the reply is accepted.
    if (!id || !screen)
        return true;
    // An id that does not parse as a number counts as another event and is dropped.
    const auto parsed = Loose::ParseInt(Loose::ToText(*id));
    if (parsed && *parsed == screen->eventExcelId)
        return true;
    Platform::Log::Info("TowerEventUI", "a reply for event " + Loose::ToText(*id) + " while " +
                                            std::to_string(screen->eventExcelId) +
                                            " is shown; dropped");
    return false;
}

}  // namespace Korvane::TowerEventReplies
