#include "fight/FightRequest.h"

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "combat/CharacterParser.h"
#include "combat/FightCharacter.h"
#include "connection/ConnectionManager.h"
#include "connection/CoreManager.h"
#include "foundation/data/CharacterManager.h"
#include "foundation/ui/WaitingUI.h"
#include "foundation/util/Utils.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Routine.h"

namespace Korvane {
namespace {

constexpr const char* K_TAG = "FightLoader";
constexpr const char* K_TIMEOUT_ERROR = "#ERR_GENERIC";

void ShowOverlay(bool show) {
    if (WaitingUI* overlay = WaitingUI::GetInstance())
        overlay->ShowWaitingUI(show);
}

// Counts the wait in real time: a paused or slowed game must not stretch it.
class FightRequestWatch : public Platform::Component {
public:
    std::weak_ptr<FightRequest*> request;

protected:
    void Start() override { StartRoutine(Watch()); }

private:
    Platform::Routine Watch() {
        co_await Platform::WaitForSecondsRealtime(FightRequest::K_TIMEOUT_SECONDS);
        if (auto owner = request.lock(); owner && *owner)
            (*owner)->TimeOut();
    }
};

}  // namespace

FightRequest::FightRequest() : m_self(std::make_shared<FightRequest*>(this)) {}

FightRequest::~FightRequest() {
    *m_self = nullptr;
    End();
}

bool FightRequest::Begin(const char* what, const std::function<void(CoreManager&)>& send) {
    if (m_waiting) {
        Platform::Log::Warning(K_TAG, std::string(what) + ": a fight is already asked for");
        return false;
    }
    ConnectionManager* manager = ConnectionManager::Instance();
    CoreManager* core = manager ? manager->GetCoreManager() : nullptr;
    if (!core) {
        Platform::Log::Error(K_TAG, std::string(what) + ": no connection; nothing asked");
        return false;
    }
    m_waiting = true;
    m_combatDataTaken = false;
    std::weak_ptr<FightRequest*> self = m_self;
    m_enemyListener = CoreManager::LoadEnemyCharacterCommandReceived.Add([self](const Json& map) {
        if (auto owner = self.lock(); owner && *owner)
            (*owner)->OnEnemy(map);
    });
    m_combatDataListener = CoreManager::OnGetCombatDataDoneEvent.Add([self] {
        if (auto owner = self.lock(); owner && *owner)
            (*owner)->OnCombatData();
    });
    m_errorListener = CoreManager::ServerErrorReceived.Add([self](const Json&) {
        if (auto owner = self.lock(); owner && *owner)
            (*owner)->OnServerError();
    });
    ShowOverlay(true);
    m_watch = Platform::GameObject::Create("FightRequestWatch");
    if (auto* watch = m_watch ? m_watch->AddComponent<FightRequestWatch>().Get() : nullptr)
        watch->request = m_self;
    send(*core);
    return true;
}

void FightRequest::TimeOut() {
    if (!m_waiting)
        return;
    Platform::Log::Error(K_TAG, "no opponent within " +
                                    std::to_string(static_cast<int>(K_TIMEOUT_SECONDS)) +
                                    " s; the fight request is dropped");
    End();
    Utils::Error(K_TIMEOUT_ERROR, false);
}

void FightRequest::OnCombatData() {
    m_combatDataTaken = true;
}

void FightRequest::OnServerError() {
    // The error path hides the overlay and shows the box itself.
    Platform::Log::Warning(K_TAG, "the server refused the fight");
    End();
}

void FightRequest::OnEnemy(const Json& inputDic) {
    const bool dataTaken = m_combatDataTaken;
    End();
    const Json* data = nullptr;
    if (inputDic.is_object()) {
        if (auto it = inputDic.find("data"); it != inputDic.end() && it->is_object())
            data = &*it;
    }
    if (!data)
        Platform::Log::Warning(K_TAG, "opponent without a character map; the record stays");
    FightCharacter* target = chooseTarget ? chooseTarget() : nullptr;
    if (target) {
        CharacterParser::LoadCharacter(*target, data, true);
    } else {
        Platform::Log::Warning(K_TAG, "no fighter for the opponent; only its record is filled");
        if (data)
            CharacterManager::ParseEnemyData(*data);
    }
    if (!dataTaken) {
        // The fight controller would start without fight data.
        Platform::Log::Error(K_TAG, "opponent arrived without this fight's data; no fight");
        Utils::Error(K_TIMEOUT_ERROR, false);
        return;
    }
    if (launch)
        launch();
}

void FightRequest::End() {
    if (m_enemyListener)
        CoreManager::LoadEnemyCharacterCommandReceived.Remove(m_enemyListener);
    if (m_combatDataListener)
        CoreManager::OnGetCombatDataDoneEvent.Remove(m_combatDataListener);
    if (m_errorListener)
        CoreManager::ServerErrorReceived.Remove(m_errorListener);
    m_enemyListener = m_combatDataListener = m_errorListener = 0;
    if (m_watch)
        Platform::Destroy(m_watch);
    m_watch = {};
    if (m_waiting)
        ShowOverlay(false);
    m_waiting = false;
}

}  // namespace Korvane
