#include "fight/TutorialManager.h"

#include <string>

#include <nlohmann/json.hpp>

#include "foundation/data/GlobalInfo.h"
#include "platform/core/Log.h"
#include "platform/core/Trace.h"

namespace Korvane {
namespace {

Platform::Ref<TutorialManager>& Registered() {
    static Platform::Ref<TutorialManager> instance;
    return instance;
}

}  // namespace

TutorialManager* TutorialManager::GetInstance() {
    return Registered().Get();
}

void TutorialManager::Awake() {
    Registered() = Platform::Ref<TutorialManager>(*this);
}

void TutorialManager::OnDestroy() {
    if (Registered().Get() == this)
        Registered().Reset();
}

void TutorialManager::StartIndividualBlock(int blockIndex) {
    GlobalInfo::GetInstance().IsTutorialInProcess = true;
    m_lastIndividualBlock = blockIndex;
    Platform::Log::Info("Tutorial", "individual block " + std::to_string(blockIndex) + " started");
    Platform::Trace::Emit("tutorial_block", {{"individual", blockIndex}});
}

void TutorialManager::StartBlock(int block) {
    GlobalInfo::GetInstance().IsTutorialInProcess = true;
    m_lastBlock = block;
    Platform::Log::Info("Tutorial", "block " + std::to_string(block) + " started");
    Platform::Trace::Emit("tutorial_block", {{"main", block}});
}

void TutorialManager::SetLastCompletedBlock(int block) {
    m_lastCompletedBlock = block;
    Platform::Trace::Emit("tutorial_block", {{"completed", block}});
}

}  // namespace Korvane
