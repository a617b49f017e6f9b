/*
 * Shows the current tournament on a menu button and schedules the notifications that go with it.
 * Enabling the component sets the locked state, requests the tournament data and adds a listener;
 * the listener hands each data map to UpdateCurrentTournamentData, which fills the texts and the
 * countdown and passes the end time on to UpdateLocalNotification. m_listener links OnEnable to
 * OnDisable, so the two must stay paired.
 */
#include "progression/arena/ArenaTournamentShortcut.h"

#include <chrono>

#include <nlohmann/json.hpp>

#include "connection/ConnectionManager.h"
#include "connection/CoreManager.h"
#include "connection/notifications/LocalNotifications.h"
#include "foundation/data/CharacterManager.h"
#include "foundation/data/GlobalInfo.h"
#include "foundation/localization/LocalizationManager.h"
#include "foundation/ui/Countdown.h"
#include "foundation/ui/SetShown.h"
#include "foundation/ui/SetText.h"
#include "foundation/util/TextReplace.h"
#include "menu/MainMenuUI.h"
#include "platform/core/GameObject.h"
#include "platform/core/Loose.h"
#include "platform/core/Time.h"
#include "platform/ui/Text.h"
#include "progression/arena/ArenaModeScreen.h"
#include "progression/arena/ArenaTexts.h"

namespace Korvane {
namespace {

namespace Loose = Platform::Loose;
using Localization::LocalizationManager;

}  // namespace

void ArenaTournamentShortcut::OnEnable() {
    SetButtonValues();
    ConnectionManager* manager = ConnectionManager::Instance();
    if (CoreManager* core = manager ? manager->GetCoreManager() : nullptr)
        core->C_GetCurrentTournamentData();
    // The listener captures a Ref instead of this and tests it on each event, so an event that
    // comes after the component is gone is dropped.
    Platform::Ref<ArenaTournamentShortcut> self(*this);
    m_listener = CoreManager::OnCurrentTournamentDataUpdated.Add([self](const Json& map) {
        if (ArenaTournamentShortcut* shortcut = self.Get())
            shortcut->UpdateCurrentTournamentData(map);
    });
}

void ArenaTournamentShortcut::OnDisable() {
    // Without this removal, each new OnEnable would add one more listener and the same data would
    // be handled several times.
    CoreManager::OnCurrentTournamentDataUpdated.Remove(m_listener);
    m_listener = 0;
}

void ArenaTournamentShortcut::SetButtonValues() {
    const int minLevel = GlobalInfo::GetInstance().ArenaMinEnterLevel;
    // The minimum itself is enough: with a minimum of 10, level 9 is locked and level 10 is not.
    const bool locked = CharacterManager::Player.Level < minLevel;
    SetShown(shortcutButtonActive, !locked);
    SetShown(shortcutButtonInactive, locked);
    SetText(lockedText, Replaced(LocalizationManager::GetLocalizedValue(
                                     "#LEVEL_REQUIRED", Localization::ChangeCase::Uppercase),
                                 "@", std::to_string(minLevel)));
}

void ArenaTournamentShortcut::UpdateCurrentTournamentData(const Json& map) {
    const Json& data = Loose::GetMap(map, "tournament_data");
    // The value counts seconds from now and is not a date: 3600 sets the countdown to one hour
    // after the current wall clock. Zero or less hides the countdown.
    const int end = Loose::GetInt(data, "end_time", 0);
    SetShown(endDateGO, end > 0);
    if (end > 0)
        if (Countdown* countdown = endDateCountdown.Get())
            countdown->SetEndDateTime(Platform::Time::WallClock() + std::chrono::seconds(end));
    UpdateLocalNotification(end);
    // These placeholders stay when a block is absent or is not a map. They are also the fallbacks
    // for the single fields, so a block with a position but no name changes the position alone.
    std::string playerPosition = "-";
    std::string playerName = CharacterManager::Player.NameVisible;
    std::string topPosition = "1";
    std::string topName = "-";
    if (const Json* own = Loose::Find(data, "character_data"); own && Loose::IsMap(*own)) {
        playerPosition = Loose::GetText(*own, "position", playerPosition);
        playerName = Loose::GetText(*own, "character_name", playerName);
    }
    if (const Json* top = Loose::Find(data, "top_character_data"); top && Loose::IsMap(*top)) {
        topPosition = Loose::GetText(*top, "position", topPosition);
        topName = Loose::GetText(*top, "character_name", topName);
    }
    SetText(playerPositionText, playerPosition);
    SetText(playerNameText, playerName);
    SetText(topPlayerPositionText, topPosition);
    SetText(topPlayerNameText, topName);
}

// The start notice is due when the current tournament ends, the other one a day earlier. An end of
// 90000 schedules them after 90000 and 3600 seconds; 50000 keeps the first and cancels the second;
// 0 cancels both.
void ArenaTournamentShortcut::UpdateLocalNotification(int end) {
    LocalNotifications* notifications = LocalNotifications::GetInstance();
    if (!notifications)
        return;
    const int startId = notifications->startNewArenaTournamentId;
    const int endingId = notifications->endingSoonArenaTournamentId;
    if (end > 0)
        notifications->SetLocalNotification("#notice", "#start_new_arena_tournament", end, startId,
                                            K_CHANNEL);
    else
        notifications->CancelLocalNotification(startId);
    // In 64 bits: an end near the int limit must not wrap below zero.
    const int64_t endingSoon = static_cast<int64_t>(end) - K_SECONDS_PER_DAY;
    // The cast back to int below loses nothing, as the value is above zero here and smaller than
    // end.
    if (endingSoon > 0)
        notifications->SetLocalNotification("#notice", "#ending_soon_arena_tournament",
                                            static_cast<int>(endingSoon), endingId, K_CHANNEL);
    else
        notifications->CancelLocalNotification(endingId);
}

void ArenaTournamentShortcut::OnShortcutPressed() {
    MainMenuUI* menu = MainMenuUI::GetInstance();
    if (ArenaModeScreen* arena = menu ? menu->m_arenaModeScreen.Get() : nullptr)
        arena->CheckArenaBypass(0);
}

}  // namespace Korvane
