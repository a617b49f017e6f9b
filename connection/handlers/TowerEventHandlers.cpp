// Tower event and server events: every message is passed on to the screens
// that asked for it.

#include <string>

#include <nlohmann/json.hpp>

#include "connection/CoreManager.h"
#include "connection/handlers/SubcommandReader.h"

namespace Korvane {

// Without the key, Value logs a warning and no event is raised. A key that holds null still
// reaches the listeners, so they have to cope with it.
void CoreManager::r_UpdateTowerEventCommonInfo(const Json& inputDic) {
    if (const Json* info = SubcommandReader(inputDic).Value("common_info"))
        OnTowerEventCommonInfoUpdated.Invoke(*info);
}

void CoreManager::r_UpdateTowerEventMyGameInfo(const Json& inputDic) {
    if (const Json* info = SubcommandReader(inputDic).Value("my_game_info"))
        OnTowerEventMyGameInfoUpdated.Invoke(*info, std::string());
}

// Hands over the whole map instead of one key. Nothing is checked or logged here, so the listeners
// have to read and verify the fields themselves.
void CoreManager::r_UpdateTowerEventRooms(const Json& inputDic) {
    OnTowerEventRoomsUpdated.Invoke(inputDic, std::string());
}

void CoreManager::r_UpdateTowerEventRanking(const Json& inputDic) {
    OnTowerEventRankingUpdated.Invoke(inputDic, std::string());
}

// Only the value under "log" goes out, whatever its type: Value does not insist on a list or a
// map.
void CoreManager::r_UpdateTowerEventLog(const Json& inputDic) {
    if (const Json* log = SubcommandReader(inputDic).Value("log"))
        OnTowerEventLogUpdated.Invoke(*log, std::string());
}

void CoreManager::r_UpdateTowerEventLogDay(const Json& inputDic) {
    if (const Json* logDay = SubcommandReader(inputDic).Value("log_day"))
        OnTowerEventLogDayUpdated.Invoke(*logDay);
}

// The arrival of the message is the whole news, so its map is ignored and the listeners get no
// data.
void CoreManager::r_UpdateTowerEventRoomNotAvailable(const Json&) {
    OnTowerEventRoomNotAvailable.Invoke();
}

void CoreManager::r_UpdateTowerEventRoomData(const Json& inputDic) {
    OnTowerEventRoomDataUpdated.Invoke(inputDic);
}

// Raised for an empty map as well, since no key is required.
void CoreManager::r_UpdateServerEvents(const Json& inputDic) {
    OnServerEventsUpdated.Invoke(inputDic);
}

void CoreManager::r_UpdateEventShortcutData(const Json& inputDic) {
    OnEventShortcutDataReceived.Invoke(inputDic);
}

}  // namespace Korvane
