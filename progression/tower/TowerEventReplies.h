#pragma once
// The check that keeps a late reply for an event no longer shown out of
// the screen: a reply that names its event ("event_excel_id") is taken
// only for the event shown.

#include <nlohmann/json_fwd.hpp>

namespace Korvane {

class TowerEventUI;

namespace TowerEventReplies {

// True when the reply names no event, or the event shown by screen.
bool IsForShownEvent(const nlohmann::ordered_json& reply, const TowerEventUI* screen);

}  // namespace TowerEventReplies
}  // namespace Korvane
