// The fight HUD's frame: the 16 floating texts of its pools all running and
// the 10 status icons all counting down, stepped at 60 Hz. Goal: under
// 20 us a frame. The pools are warm (made when the HUD woke), so a running
// fight makes no scene object: "objects_made" counts any a frame made.

#include <cstddef>
#include <memory>

#include <benchmark/benchmark.h>

#include "combat/CombatScene.h"
#include "fight/ui/CombatBuffManagerUI.h"
#include "fight/ui/CombatHud.h"
#include "fight/ui/CombatPlayerInfoUI.h"
#include "fight/ui/CombatUI.h"
#include "platform/core/Clock.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace {

using Korvane::CombatBuffManagerUI;
using Korvane::CombatUI;
using Korvane::ICombatBuffManagerUI;
using TextType = Korvane::ICombatPlayerInfoUI::EUIInfoTextType;

constexpr double K_FRAME = 1.0 / 60.0;
// Long enough that nothing ends while measured.
constexpr float K_FOREVER = 1e9f;

size_t PoolSizes(const CombatUI& hud) {
    return hud.m_UITextEnergyList.size() + hud.m_UITextBlockList.size() +
           hud.m_UITextDamagePlayerList.size() + hud.m_UITextDamagePlayerCritList.size() +
           hud.m_UITextDamageEnemyList.size() + hud.m_UITextDamageEnemyCritList.size();
}

void HudFrameWithEveryTextAndIcon(benchmark::State& state) {
    Platform::Log::SetConsoleEnabled(false);
    Platform::Engine::Init({std::make_unique<Platform::ManualClock>()});
    {
        Platform::ConstructionScope scope;
        Korvane::CombatHud::Build(Korvane::CombatScene::Objects{});
    }
    Platform::Engine::Step(K_FRAME);
    CombatUI* hud = CombatUI::GetInstance();
    CombatBuffManagerUI* buffs = CombatBuffManagerUI::GetInstance();
    if (!hud || !buffs || !hud->m_playerInfoUI.Get()) {
        state.SkipWithError("no HUD");
        Platform::Engine::Shutdown();
        return;
    }
    hud->m_damageTextTimeOnScreen = K_FOREVER;
    hud->m_infoTextTimeOnScreen = K_FOREVER;
    const size_t warm = PoolSizes(*hud);
    Korvane::CombatPlayerInfoUI& panel = *hud->m_playerInfoUI;
    panel.SpawnUIText(0, {0, 1, 0}, 1, false, TextType::ENERGY, "");
    for (int i = 0; i < 3; ++i) {
        panel.SpawnUIText(0, {0, 1.8f, 0}, 10, false, TextType::BLOCK, "");
        for (int index : {0, 1}) {
            for (bool critical : {false, true})
                panel.SpawnUIText(index, {0, 1.8f, 0}, 25, critical, TextType::DAMAGE, "");
        }
    }
    for (int i = 0; i < 10; ++i)
        buffs->ShowBuff(
            i % 2 ? ICombatBuffManagerUI::EType::BUFF : ICombatBuffManagerUI::EType::DEBUFF, i % 2,
            ICombatBuffManagerUI::ECondition::ROLL, K_FOREVER);
    for (auto _ : state) Platform::Engine::Step(K_FRAME);
    state.counters["texts"] = static_cast<double>(PoolSizes(*hud));
    state.counters["objects_made"] = static_cast<double>(PoolSizes(*hud) - warm);
    Platform::Engine::Shutdown();
}

}  // namespace

BENCHMARK(HudFrameWithEveryTextAndIcon)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
