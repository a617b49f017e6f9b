// Account, identity, tutorial and options: the player's ids and names, the
// credentials the server issues, membership, the home screen's announcers,
// the tutorial's progress and the server-driven switches of the settings.

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "connection/ConnectionManager.h"
#include "connection/CoreManager.h"
#include "connection/handlers/SubcommandReader.h"
#include "foundation/data/CharacterManager.h"
#include "foundation/data/GlobalInfo.h"
#include "foundation/data/RealTimeClock.h"
#include "foundation/settings/GameState.h"

namespace Korvane {

// The account id the next start signs in with.
void CoreManager::r_UpdateUserId(const Json& inputDic) {
    std::string userId;
    if (!SubcommandReader(inputDic).Text("user_id", userId))
        return;
    CharacterManager::Player.UserId = userId;
    GameState::SetUserId(userId);
    OnUserIdUpdatedEvent.Invoke();
}

// The account credential the server issued: kept sealed by the settings
// store, never logged.
void CoreManager::r_UpdatePassword(const Json& inputDic) {
    std::string password;
    if (!SubcommandReader(inputDic).Text("password", password))
        return;
    CharacterManager::Player.Password = password;
    GameState::SetUserPassword(password);
    OnPasswordUpdatedEvent.Invoke();
}

// The connection always takes what the server says, an empty e-mail too; an
// absent or empty one stores and raises nothing.
void CoreManager::r_UpdateEmail(const Json& inputDic) {
    const std::string email = SubcommandReader(inputDic).OptionalText("email").value_or("");
    ConnectionManager::email = email;
    if (email.empty())
        return;
    GameState::SetUserEmail(email);
    SetEmailDone.Invoke();
}

// An answer without a readable type is still the answer: the screen shows
// the mail as not sent instead of waiting for ever.
void CoreManager::r_UpdateVerificationEmail(const Json& inputDic) {
    SendVerificationEmailDone.Invoke(
        SubcommandReader(inputDic).OptionalText("response_type").value_or(""));
}

void CoreManager::r_UpdateCharacterId(const Json& inputDic) {
    std::string characterId;
    if (!SubcommandReader(inputDic).Text("character_id", characterId))
        return;
    CharacterManager::Player.CharacterId = characterId;
    OnCharacterIdUpdatedEvent.Invoke();
}

void CoreManager::r_UpdateNameVisible(const Json& inputDic) {
    std::string name;
    if (!SubcommandReader(inputDic).Text("name_visible", name))
        return;
    CharacterManager::Player.NameVisible = name;
    OnNameVisibleUpdatedEvent.Invoke();
}

void CoreManager::r_UpdateNamePlain(const Json& inputDic) {
    std::string name;
    if (!SubcommandReader(inputDic).Text("name_plain", name))
        return;
    CharacterManager::Player.NamePlain = name;
    OnNamePlainUpdatedEvent.Invoke();
}

// Both values are read before either is written.
void CoreManager::r_UpdateCharacterNameContraints(const Json& inputDic) {
    const SubcommandReader in(inputDic);
    int limit = 0;
    std::string notValid;
    if (!in.Int("max_character_name_limit", limit) ||
        !in.Text("not_valid_name_characters", notValid))
        return;
    GlobalInfo& info = GlobalInfo::GetInstance();
    info.MaxCharacterNameLimit = limit;
    info.NotValidNameCharacters = notValid;
}

void CoreManager::r_CharacterNameNotAvailable(const Json&) {
    OnCharacterNameNotAvailable.Invoke();
}

void CoreManager::r_UpdateChangeNamePetition(const Json& inputDic) {
    bool success = false;
    if (!SubcommandReader(inputDic).Bool("success", success))
        return;
    OnChangeNamePetitionUpdated.Invoke(success);
}

// Membership ends that many seconds from now on the real-time clock.
void CoreManager::r_UpdateIsUserMember(const Json& inputDic) {
    float remaining = 0;
    if (!SubcommandReader(inputDic).Float("member_remaining_time", remaining))
        return;
    CharacterManager::Player.SubscriptionExpirationTime = remaining + RealTimeClock::Now();
    OnUserSubscriptionUpdated.Invoke();
}

// Quests and the tower event came later: servers that do not send their
// flags mean "show".
void CoreManager::r_UpdateAnnouncerDisplay(const Json& inputDic) {
    const SubcommandReader in(inputDic);
    bool arena = false;
    bool village = false;
    bool talents = false;
    if (!in.Bool("show_arena_announcer", arena) || !in.Bool("show_village_announcer", village) ||
        !in.Bool("show_talents_announcer", talents))
        return;
    CharacterData& player = CharacterManager::Player;
    player.ShowArenaAnnouncer = arena;
    player.ShowVillageAnnouncer = village;
    player.ShowTalentsAnnouncer = talents;
    player.ShowQuestsAnnouncer = in.OptionalBool("show_quests_announcer").value_or(true);
    player.ShowTowerEventAnnouncer = in.OptionalBool("show_tower_event_announcer").value_or(true);
}

void CoreManager::r_UpdateTutorialDone(const Json& inputDic) {
    bool done = false;
    if (!SubcommandReader(inputDic).Bool("tutorial_done", done))
        return;
    GameState::SetIsTutorialDone(done);
}

void CoreManager::r_UpdateLastCompletedTutorialBlock(const Json& inputDic) {
    int block = 0;
    if (!SubcommandReader(inputDic).Int("last_completed_tutorial_block", block))
        return;
    GameState::SetLastCompletedTutorialBlock(block);
}

void CoreManager::r_UpdateIsCharacterCustomized(const Json& inputDic) {
    bool customized = false;
    if (!SubcommandReader(inputDic).Bool("is_customized", customized))
        return;
    GameState::SetIsCharacterCustomized(customized);
    OnCharacterIsCustomizedEvent.Invoke();
}

// Each switch changes only when the server sent it.
void CoreManager::r_UpdateUserOptions(const Json& inputDic) {
    const Json* options = SubcommandReader(inputDic).Map("user_options");
    if (!options)
        return;
    const SubcommandReader in(*options);
    if (const std::optional<bool> chat = in.OptionalBool("chat_notifications"))
        GameState::SetChatNotifications(*chat);
    if (const std::optional<bool> arena = in.OptionalBool("arena_notifications"))
        GameState::SetArenaNotifications(*arena);
    if (const std::optional<bool> showChat = in.OptionalBool("show_chat"))
        GameState::SetShowChat(*showChat);
}

void CoreManager::r_UpdateHasUserRatedApp(const Json& inputDic) {
    bool rated = false;
    if (!SubcommandReader(inputDic).Bool("has_user_rated_app", rated))
        return;
    GameState::SetHasUserRatedApp(rated);
}

// "seconds" holds the game version the player last reviewed.
void CoreManager::r_UpdateLastVersionReviewed(const Json& inputDic) {
    int version = 0;
    if (!SubcommandReader(inputDic).Int("seconds", version))
        return;
    GameState::SetLastVersionReviewed(version);
}

void CoreManager::r_UpdateCoinsForRating(const Json& inputDic) {
    int coins = 0;
    if (!SubcommandReader(inputDic).Int("coins_for_rating", coins))
        return;
    GlobalInfo::GetInstance().CoinsForRating = coins;
}

void CoreManager::r_UpdateDiscordLink(const Json& inputDic) {
    std::string link;
    if (!SubcommandReader(inputDic).Text("discord_link", link))
        return;
    GlobalInfo::GetInstance().DiscordLink = link;
}

}  // namespace Korvane
