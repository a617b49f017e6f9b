// Senders of the tower event (its tabs, rooms and log) and of the timed
// server events behind the home-screen shortcuts.

#include <string>

#include <nlohmann/json.hpp>

#include "connection/CoreManager.h"

namespace Korvane {
namespace {

void SendEventCommand(CoreManager& core, std::string_view command, int eventExcelId) {
    CoreManager::Json& data = core.BeginCommand();
    data["event_excel_id"] = eventExcelId;
    core.SendCommandToServer(command, data, true);
}

}  // namespace

void CoreManager::C_GetTowerEventCommonInfo(int eventExcelId) {
    SendEventCommand(*this, "c_get_tower_event_common_info", eventExcelId);
}

void CoreManager::C_GetTowerEventMyGameInfo(int eventExcelId) {
    SendEventCommand(*this, "c_get_tower_event_my_game_info", eventExcelId);
}

void CoreManager::C_GetTowerEventRooms(int eventExcelId) {
    SendEventCommand(*this, "c_get_tower_event_rooms", eventExcelId);
}

void CoreManager::C_GetTowerEventRanking(int eventExcelId) {
    SendEventCommand(*this, "c_get_tower_event_ranking", eventExcelId);
}

void CoreManager::C_GetTowerEventLog(int eventExcelId) {
    SendEventCommand(*this, "c_get_tower_event_log", eventExcelId);
}

void CoreManager::C_GetTowerEventLogDay(int eventExcelId, int day) {
    Json& data = BeginCommand();
    data["event_excel_id"] = eventExcelId;
    data["day"] = day;
    SendCommandToServer("c_get_tower_event_log_day", data, true);
}

void CoreManager::C_TowerEventPublishRoom(std::string_view roomId) {
    Json& data = BeginCommand();
    data["room_id"] = std::string(roomId);
    SendCommandToServer("c_tower_event_publish_room", data, true);
}

// Sent when the tower-event screen is hidden, which also happens while the
// client is logged out (a scene change after a lost connection): buffering
// it then would resend a stale unsubscribe after the next login.
void CoreManager::C_TowerEventUnsubscribeRooms() {
    if (!IsLoggedIn())
        return;
    SendCommandToServer("c_tower_event_unsubscribe_rooms_character", BeginCommand(), true);
}

void CoreManager::C_TowerEventCryptKeeperPopUpShown(std::string_view roomId) {
    Json& data = BeginCommand();
    data["room_id"] = std::string(roomId);
    SendCommandToServer("c_tower_event_crypt_keeper_pop_up_shown", data, true);
}

void CoreManager::C_GetServerEvents() {
    SendCommandToServer("c_get_server_events", BeginCommand(), true);
}

void CoreManager::C_GetEventShortcutData(int eventExcelId) {
    SendEventCommand(*this, "c_get_event_shortcut_data", eventExcelId);
}

}  // namespace Korvane
