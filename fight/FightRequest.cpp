/*
 * Carries one fight request from the send to either the launch or the give-back. Begin attaches
 * two CoreManager listeners and opens m_wait; OnCombatData only raises a flag, and OnEnemy reads
 * it to choose between launching and failing. The combat data must therefore arrive before the
 * opponent. Endings without an answer go through OnEnd.
 */
#include "fight/FightRequest.h"

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "combat/CharacterParser.h"
#include "combat/FightCharacter.h"
#include "connection/ConnectionManager.h"
#include "connection/CoreManager.h"
#include "foundation/data/CharacterManager.h"
#include "foundation/util/Utils.h"
#include "platform/core/Log.h"

namespace Korvane {
namespace {

constexpr const char* K_TAG = "FightLoader";
constexpr const char* K_GENERIC_ERROR = "#ERR_GENERIC";

}  // namespace

FightRequest::FightRequest() : m_self(std::make_shared<FightRequest*>(this)) {
    m_wait.showOverlay = true;
    m_wait.holdAfterAnswer = true;
    m_wait.timeoutSeconds = K_TIMEOUT_SECONDS;
    // Locking the weak pointer keeps only the shared cell alive, not the request, so the callbacks
    // also test the pointer inside it.
    std::weak_ptr<FightRequest*> self = m_self;
    m_wait.onEnd = [self](ServerWait::EEnd end) {
        if (auto owner = self.lock(); owner && *owner)
            (*owner)->OnEnd(end);
    };
}

// The cell is nulled first, so a callback raised during the rest of the teardown finds no request
// to call.
FightRequest::~FightRequest() {
    *m_self = nullptr;
    Detach();
}

bool FightRequest::Begin(const char* what, const std::function<void(CoreManager&)>& send) {
    if (m_wait.IsOpen()) {
        Platform::Log::Warning(K_TAG, std::string(what) + ": a fight is already asked for");
        return false;
    }
    ConnectionManager* manager = ConnectionManager::Instance();
    CoreManager* core = manager ? manager->GetCoreManager() : nullptr;
    if (!core) {
        Platform::Log::Error(K_TAG, std::string(what) + ": no connection; nothing asked");
        return false;
    }
    // Reset for each request; a flag left from an earlier fight would let this one launch without
    // its own data.
    m_combatDataTaken = false;
    std::weak_ptr<FightRequest*> self = m_self;
    // Both listeners are attached before the command is sent, so that a quick reply finds them.
    m_enemyListener = CoreManager::LoadEnemyCharacterCommandReceived.Add([self](const Json& map) {
        if (auto owner = self.lock(); owner && *owner)
            (*owner)->OnEnemy(map);
    });
    m_combatDataListener = CoreManager::OnGetCombatDataDoneEvent.Add([self] {
        if (auto owner = self.lock(); owner && *owner)
            (*owner)->OnCombatData();
    });
    // send is captured by reference, so this callable must have run by the time Begin returns.
    if (!m_wait.Begin([&send, core] {
            send(*core);
            return true;
        })) {
        Detach();
        return false;
    }
    return true;
}

void FightRequest::OnCombatData() {
    m_combatDataTaken = true;
}

void FightRequest::OnEnemy(const Json& inputDic) {
    if (!m_wait.IsOpen())
        return;
    const bool dataTaken = m_combatDataTaken;
    // Detached before loading, so one request takes one opponent.
    Detach();
    const Json* data = nullptr;
    if (inputDic.is_object()) {
        if (auto it = inputDic.find("data"); it != inputDic.end() && it->is_object())
            data = &*it;
    }
    if (!data)
        Platform::Log::Warning(K_TAG, "opponent without a character map; the record stays");
    FightCharacter* target = chooseTarget ? chooseTarget() : nullptr;
    // A target is loaded even when data is null; only the path without a target has to test it.
    if (target) {
        CharacterParser::LoadCharacter(*target, data, true);
    } else {
        Platform::Log::Warning(K_TAG, "no fighter for the opponent; only its record is filled");
        if (data)
            CharacterManager::ParseEnemyData(*data);
    }
    if (!dataTaken) {
        // The fight controller would start a fight of fighters without hit
        // points: the request ends as refused, back where it was asked.
        Platform::Log::Error(K_TAG, "opponent arrived without this fight's data; no fight");
        // OnEnd shows the error box for a time-out only, so this path shows its own.
        m_wait.Fail();
        Utils::Error(K_GENERIC_ERROR, false);
        return;
    }
    m_wait.Answer();
    if (launch)
        launch();
}

void FightRequest::OnEnd(ServerWait::EEnd end) {
    if (end == ServerWait::EEnd::ANSWER)
        return;
    Detach();
    if (end == ServerWait::EEnd::TIMEOUT) {
        Platform::Log::Error(K_TAG, "no opponent within " +
                                        std::to_string(static_cast<int>(K_TIMEOUT_SECONDS)) +
                                        " s; the fight request is dropped");
        Utils::Error(K_GENERIC_ERROR, false);
    }
    if (onNoFight)
        onNoFight();
}

void FightRequest::Detach() {
    if (m_enemyListener)
        CoreManager::LoadEnemyCharacterCommandReceived.Remove(m_enemyListener);
    if (m_combatDataListener)
        CoreManager::OnGetCombatDataDoneEvent.Remove(m_combatDataListener);
    // Zero means not attached, which lets Detach run again harmlessly, as when OnEnemy has
    // detached and OnEnd follows.
    m_enemyListener = m_combatDataListener = 0;
}

}  // namespace Korvane
