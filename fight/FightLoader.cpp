/*
 * Turns a campaign node number into a server request and, once that succeeds, into a scene change.
 * TryToFightCampaignNode resolves the node to its chapter and map, stores the result here and in
 * GameState, then hands the send to m_request. The callbacks set in the constructor take over from
 * there: chooseTarget picks the fighter to fill, and launch later loads the arena. The remembered
 * node links the two halves, because ChooseArena reads it again at launch time.
 */
#include "fight/FightLoader.h"

#include <memory>

#include <nlohmann/json.hpp>

#include "combat/CombatController.h"
#include "combat/CombatWatcher.h"
#include "combat/FightCharacter.h"
#include "combat/ICharacterInfoUI.h"
#include "combat/IMainMenuPresence.h"
#include "connection/CoreManager.h"
#include "foundation/scenes/LoadingManager.h"
#include "foundation/settings/GameState.h"
#include "foundation/sound/SoundManager.h"
#include "foundation/util/Constants.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "progression/data/CampaignDatabase.h"

namespace Korvane {
namespace {

constexpr const char* K_TAG = "FightLoader";

}  // namespace

FightCharacter* ChooseOpponentFighter(bool& useCombatControllerFighter) {
    // The flag is cleared as it is read, so it serves one choice: a second call without setting it
    // again goes through the menu fighter.
    if (useCombatControllerFighter) {
        useCombatControllerFighter = false;
        CombatController* controller = CombatController::GetInstance();
        return controller ? controller->m_enemy.Get() : nullptr;
    }
    IMainMenuPresence* menu = IMainMenuPresence::GetInstance();
    FightCharacter* menuFighter = menu ? menu->GetMenuFighter() : nullptr;
    return menuFighter ? menuFighter->m_enemy.Get() : nullptr;
}

void PrepareFightLaunch() {
    if (ICharacterInfoUI* panel = ICharacterInfoUI::GetInstance())
        panel->ShowCanvas(false);
    if (SoundManager* sound = SoundManager::Instance())
        sound->StopSound("MENU_MUSIC");
}

FightLoader::FightLoader() {
    // The callbacks capture this, so the loader must stay at one address; FightRequest's deleted
    // copy already keeps the loader from being copied or moved.
    m_request.chooseTarget = [this] { return ChooseOpponentFighter(m_useCombatControllerFighter); };
    m_request.launch = [this] {
        PrepareFightLaunch();
        LoadSceneArena();
    };
    // The flag is for the opponent of this request only.
    m_request.onNoFight = [this] {
        m_useCombatControllerFighter = false;
        if (onNoFight)
            onNoFight();
    };
}

void FightLoader::TryToFightCampaignNode(int node) {
    const CampaignDatabase& campaign = CampaignDatabase::GetInstance();
    const std::shared_ptr<NodeData> nodeData = campaign.FindNode(node);
    const std::shared_ptr<ChapterData> chapter =
        nodeData ? campaign.FindChapter(nodeData->ChapterExcelId()) : nullptr;
    const MapData* map = nullptr;
    if (chapter) {
        if (auto it = chapter->MapDataDic().find(nodeData->MapExcelId());
            it != chapter->MapDataDic().end())
            map = it->second.get();
    }
    // A missing node, chapter or map entry leaves map null, so one test covers the three. The flag
    // is cleared by hand because m_request has not begun and will not call its onNoFight.
    if (!map) {
        m_useCombatControllerFighter = false;
        Platform::Log::Error(
            K_TAG, "node " + std::to_string(node) + " is not in the campaign; nothing asked");
        return;
    }
    // Tested before anything is recorded. Begin refuses a second request too, but by then the
    // remembered node would be overwritten and the pending fight would launch in the wrong arena.
    if (m_request.IsWaiting()) {
        Platform::Log::Warning(
            K_TAG, "a fight is already asked for; node " + std::to_string(node) + " is not");
        return;
    }
    CombatWatcher::s_lastFightIsCampaignFight = true;
    m_lastNodeTriedToPlay = node;
    m_lastMapTriedToPlay = nodeData->MapExcelId();
    m_lastChapterTriedToPlay = nodeData->ChapterExcelId();
    m_lastMapOrderTriedToPlay = map->Order();

    GameState::SetLastNodePlayed(m_lastNodeTriedToPlay);
    GameState::SetLastMapPlayed(m_lastMapTriedToPlay);
    GameState::SetLastOrderMapPlayed(m_lastMapOrderTriedToPlay);
    GameState::SetLastChapterPlayed(m_lastChapterTriedToPlay);
    GameState::SetLastCombatMode(ECombatMode::CAMPAIGN);

    m_request.Begin("campaign", [node](CoreManager& core) { core.S_TryToFightCampaignNode(node); });
}

std::string FightLoader::ChooseArena() const {
    constexpr int count = static_cast<int>(Constants::K_ARENA_SCENE_NAMES.size());
    int index = Platform::Random::Range(0, count);
    // The drawn index stands when the node is unknown or its own index is out of range: with three
    // arenas, 2 is used as it is, while -1 or 3 keeps the draw.
    if (const auto node = CampaignDatabase::GetInstance().FindNode(m_lastNodeTriedToPlay)) {
        if (node->ArenaIndex() >= 0 && node->ArenaIndex() < count)
            index = node->ArenaIndex();
    }
    return std::string(Constants::K_ARENA_SCENE_NAMES[static_cast<size_t>(index)]);
}

void FightLoader::LoadSceneArena() {
    LoadingManager* loading = LoadingManager::GetInstance();
    if (!loading) {
        Platform::Log::Error(K_TAG, "no loading manager; the fight cannot start");
        return;
    }
    loading->LoadScenes({ChooseArena(), std::string(Constants::K_COMBAT_SCENE_NAME)});
}

}  // namespace Korvane
