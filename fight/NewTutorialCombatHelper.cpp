/*
 * Turns the tutorial's start event into a loaded fight in two steps, with a server reply in
 * between. The start listener, held from OnEnable to OnDisable, registers a second listener for
 * the reply and sends the request. The reply handler drops that listener first, then fills the
 * fighters or the stored records, and asks for the scenes last. A non-zero m_repliesListener is
 * both the listener's id and the waiting state.
 */
#include "fight/NewTutorialCombatHelper.h"

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "combat/CharacterParser.h"
#include "combat/FightCharacter.h"
#include "connection/ConnectionManager.h"
#include "connection/CoreManager.h"
#include "fight/data/TutorialFightData.h"
#include "foundation/data/CharacterManager.h"
#include "foundation/scenes/LoadingManager.h"
#include "foundation/sound/SoundManager.h"
#include "foundation/util/Constants.h"
#include "platform/core/Log.h"

namespace Korvane {
namespace {

constexpr const char* K_TAG = "NewTutorialCombatHelper";

}  // namespace

NewTutorialCombatHelper::NewTutorialCombatHelper() = default;

NewTutorialCombatHelper::~NewTutorialCombatHelper() = default;

void NewTutorialCombatHelper::OnEnable() {
    // The lambda holds a Ref and looks it up when called, so an event raised after the component
    // is gone finds null and does nothing.
    const Platform::Ref<NewTutorialCombatHelper> self(*this);
    m_startListener = ConnectionManager::OnStartFightTutorial.Add([self] {
        if (auto* helper = self.Get())
            helper->GetTutorialFightData();
    });
}

void NewTutorialCombatHelper::OnDisable() {
    ConnectionManager::OnStartFightTutorial.Remove(m_startListener);
    m_startListener = 0;
    // Disabling while a reply is due gives up the wait too: a late answer no longer loads the
    // fight.
    DetachReplies();
}

void NewTutorialCombatHelper::GetTutorialFightData() {
    ConnectionManager* manager = ConnectionManager::Instance();
    CoreManager* core = manager ? manager->GetCoreManager() : nullptr;
    if (!core) {
        Platform::Log::Error(K_TAG, "no CoreManager; the tutorial fight cannot be asked for");
        return;
    }
    // One request at a time: a second start while waiting must not load the
    // fight twice.
    if (m_repliesListener == 0) {
        // The listener is in place before the request goes out, so even an immediate reply finds
        // it.
        const Platform::Ref<NewTutorialCombatHelper> self(*this);
        m_repliesListener =
            CoreManager::LoadTutorialCharactersReceived.Add([self](const Json& map) {
                if (auto* helper = self.Get())
                    helper->OnTutorialCharactersReceived(map);
            });
    }
    core->C_GetTutorialFightData();
}

void NewTutorialCombatHelper::OnTutorialCharactersReceived(const Json& inputDic) {
    DetachReplies();
    const Json* playerMap = nullptr;
    const Json* enemyMap = nullptr;
    if (const auto data = TutorialFightData::Read(inputDic)) {
        // Read's pointers refer into inputDic, so the maps are copied to outlive this call. An
        // unreadable reply leaves the earlier copies in place, but the local pointers stay null.
        m_playerData = std::make_unique<Json>(*data->playerData);
        m_enemyData = std::make_unique<Json>(*data->enemyData);
        playerMap = m_playerData.get();
        enemyMap = m_enemyData.get();
    } else {
        // The fighters keep the records they hold; the fight goes on.
        Platform::Log::Warning(K_TAG, "tutorial characters unreadable; fighters not reloaded");
    }
    FightCharacter* fighter = player.Get();
    // The opponent is reached only through the player's fighter, so without a player both record
    // branches below run.
    FightCharacter* opponent = fighter ? fighter->m_enemy.Get() : nullptr;
    if (fighter)
        fighter->FillItems();
    if (opponent)
        opponent->FillItems();
    if (fighter) {
        CharacterParser::LoadCharacter(*fighter, playerMap, true);
    } else {
        Platform::Log::Info(K_TAG, "no player fighter here; the player's record is filled");
        if (playerMap)
            CharacterManager::ParsePlayerData(*playerMap);
    }
    if (opponent) {
        CharacterParser::LoadCharacter(*opponent, enemyMap, true);
    } else {
        Platform::Log::Info(K_TAG, "no opponent fighter here; the opponent's record is filled");
        if (enemyMap)
            CharacterManager::ParseEnemyData(*enemyMap);
    }
    if (SoundManager* sound = SoundManager::Instance())
        sound->StopSound("MENU_MUSIC");
    LoadingManager* loading = LoadingManager::GetInstance();
    if (!loading) {
        Platform::Log::Error(K_TAG, "no loading manager; cannot start the tutorial fight");
        return;
    }
    loading->LoadScenes({std::string(Constants::K_ARENA_SCENE_NAMES[1]),
                         std::string(Constants::K_COMBAT_SCENE_NAME)});
}

void NewTutorialCombatHelper::DetachReplies() {
    // Zero means nothing is registered, so the call from OnDisable after a handled reply returns
    // at once.
    if (m_repliesListener == 0)
        return;
    CoreManager::LoadTutorialCharactersReceived.Remove(m_repliesListener);
    m_repliesListener = 0;
}

}  // namespace Korvane
