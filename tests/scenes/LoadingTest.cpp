// Scene changes through the loading screen: fades, the bar, the events, the
// wait for the characters' ready signal and its time-out, on the manual clock.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "combat/data/FightCharacterSignals.h"
#include "foundation/localization/LocalizationManager.h"
#include "foundation/scenes/Initializer.h"
#include "foundation/scenes/LoadingGUI.h"
#include "foundation/scenes/LoadingManager.h"
#include "foundation/scenes/LoadingUI.h"
#include "foundation/settings/GameState.h"
#include "foundation/sound/MenuAudioListener.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/core/Trace.h"
#include "tests/support/EngineTest.h"

namespace {

using namespace Korvane;
using Platform::SceneManager;

// Counts the two loading events and drives the manager frame by frame. The registered scenes build
// nothing, so what a test sees comes from the loading flow itself. The names matter: menuScene,
// arena00 and arena01 hold the loading screen for the characters' signal, connection does not.
class LoadingTest : public Platform::Testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        for (const char* name :
             {"start", "connection", "menuScene", "arena00", "arena01", "combatLogic"})
            SceneManager::Register(name, [](Platform::Scene) {});
        SceneManager::LoadScene("start");
        m_preLoaded = LoadingManager::OnScenePreLoaded.Add([this] { ++m_preLoadedCount; });
        m_loaded = LoadingManager::OnSceneLoaded.Add([this] { ++m_loadedCount; });
        m_manager = LoadingManager::GetInstance();
        ASSERT_NE(m_manager, nullptr);
    }
    // The events are static and the handlers capture this, so they must be removed before the
    // fixture goes; otherwise a later test's event could call into a destroyed object.
    void TearDown() override {
        LoadingManager::OnScenePreLoaded.Remove(m_preLoaded);
        LoadingManager::OnSceneLoaded.Remove(m_loaded);
        Localization::LocalizationManager::Shutdown();
        EngineTest::TearDown();
    }

    float Alpha() const { return m_manager->GetBlackColor().a; }

    // Frames until the loading screen is up and its target loads have begun.
    void RunUntilLoadingScreen() {
        // The cap of 200 frames turns a change that never starts into a failed assertion rather
        // than an endless loop. That assertion ends only this helper, not the test that called it.
        for (int i = 0; i < 200 && !LoadingUI::GetInstance(); ++i) Step();
        ASSERT_NE(LoadingUI::GetInstance(), nullptr);
    }

    LoadingManager* m_manager = nullptr;
    int m_preLoadedCount = 0;
    int m_loadedCount = 0;

private:
    // Handles returned by Add and needed for removal, not counts.
    int m_preLoaded = 0;
    int m_loaded = 0;
};

TEST_F(LoadingTest, FadesStopAtTheirThresholdsNotAtTheEnds) {
    // Frames of 0.0975 s move the blend by 0.195: 0, 0.195, ... 0.78, 0.975.
    m_manager->FadeToBlack(false);
    // The first frame still shows a blend of 0, so five frames reach only 0.78. The speed is 0.195
    // / 0.0975 = 2 per second, a full fade in about 0.5 s.
    for (int i = 0; i < 5; ++i) {
        Step(0.0975);
        EXPECT_TRUE(m_manager->IsFadingToBlack());
        EXPECT_LT(Alpha(), 0.97f);
    }
    Step(0.0975);  // blend 0.975 >= 0.97: done, and fully opaque
    EXPECT_FALSE(m_manager->IsFadingToBlack());
    EXPECT_EQ(Alpha(), 1.0f);

    m_manager->FadeToTransparent();
    // The pre-loaded event is raised by the call itself, before any frame runs, while the loaded
    // event waits for the end of the fade and half a second more.
    EXPECT_EQ(m_preLoadedCount, 1);
    for (int i = 0; i < 5; ++i) {
        Step(0.0975);
        EXPECT_TRUE(m_manager->IsFadingToTransparent());
        EXPECT_GT(Alpha(), 0.03f);
    }
    Step(0.0975);  // alpha 0.025 <= 0.03: done, and fully clear
    EXPECT_FALSE(m_manager->IsFadingToTransparent());
    EXPECT_EQ(Alpha(), 0.0f);

    EXPECT_EQ(m_loadedCount, 0);
    Advance(0.45);
    EXPECT_EQ(m_loadedCount, 0);
    Advance(0.1);
    EXPECT_EQ(m_loadedCount, 1);                      // 0.5 s after the black image is gone
    EXPECT_FALSE(SceneManager::IsLoaded("loading"));  // this fade was not asked to load
}

// Starting from 0 and from 0.2 covers a stopped and a slowed clock. The scale is back at 1 as soon
// as the call returns, with no frame run.
TEST_F(LoadingTest, AnyFadeStartsBackAtNormalSpeed) {
    Platform::Time::SetTimeScale(0.0f);
    m_manager->FadeToBlack(false);
    EXPECT_EQ(Platform::Time::TimeScale(), 1.0f);
    Platform::Time::SetTimeScale(0.2f);
    m_manager->FadeToTransparent();
    EXPECT_EQ(Platform::Time::TimeScale(), 1.0f);
}

TEST_F(LoadingTest, ASimpleChangeGoesAtOnceAndRaisesEachEventTwice) {
    Localization::LocalizationManager::LoadLanguage(Localization::Language::English);
    Platform::TraceCapture trace;
    m_manager->LoadScene("connection");
    EXPECT_TRUE(m_manager->IsFadingToBlack());
    Advance(0.55);
    EXPECT_EQ(Alpha(), 1.0f);
    EXPECT_FALSE(SceneManager::IsLoaded("loading"));
    RunUntilLoadingScreen();  // 0.5 s after the screen went black
    EXPECT_TRUE(SceneManager::IsLoaded("loading"));
    EXPECT_TRUE(MenuAudioListener::GetAudioListener()->IsEnabled());

    Advance(0.1);
    EXPECT_EQ(m_preLoadedCount, 1);  // the loading screen comes into view
    LoadingUI* screen = LoadingUI::GetInstance();
    EXPECT_EQ(screen->tipsText->GetText(),
              "Block your opponent's blows at the right moment to take less damage.");
    EXPECT_EQ(GameState::GetTipId(), 1);  // the next change shows the next tip

    // Nothing holds connection back, so 4 s cover the load, the second fade to black and the
    // fade-in. Both events reach 2: once for the loading screen coming into view, once for the
    // scene.
    Advance(4.0);
    EXPECT_EQ(LoadingUI::GetInstance(), nullptr);
    EXPECT_TRUE(SceneManager::IsLoaded("connection"));
    EXPECT_FALSE(SceneManager::IsLoaded("loading"));
    EXPECT_EQ(SceneManager::ActiveSceneName(), "connection");
    EXPECT_EQ(Alpha(), 0.0f);
    EXPECT_EQ(m_preLoadedCount, 2);
    EXPECT_EQ(m_loadedCount, 2);
    EXPECT_EQ(trace.Count("loading_screen"), 2u);
    EXPECT_EQ(trace.Count("scene_change"), 1u);
}

TEST_F(LoadingTest, TheMenuWaitsForTheCharactersReadySignal) {
    m_manager->LoadScene("menuScene");
    RunUntilLoadingScreen();
    // The scene is in well before the 10 s are over, yet the screen stays. The one pair of events
    // so far belongs to the loading screen's own fade-in.
    Advance(10.0);
    LoadingUI* screen = LoadingUI::GetInstance();
    ASSERT_NE(screen, nullptr);  // still up
    EXPECT_TRUE(SceneManager::IsLoaded("menuScene"));
    EXPECT_FALSE(screen->IsRemoving());
    EXPECT_EQ(m_preLoadedCount, 1);
    EXPECT_EQ(m_loadedCount, 1);

    // Times from the signal: 0.5 s of waiting, about 0.5 s of fading to black, then the swap. At
    // 0.45 s the alpha is still 0, at 0.95 s it is above 0.8, and at 1.05 s the canvas is off
    // while the LoadingUI object lives on into the fade-in.
    FightCharacterSignals::OnHideLoadingScreen.Invoke();
    FightCharacterSignals::OnHideLoadingScreen.Invoke();  // a repeat changes nothing
    EXPECT_TRUE(screen->IsRemoving());
    EXPECT_EQ(screen->GetLoadingBarWidth(), screen->GetMaxLoadingBarWidth());
    Advance(0.45);
    EXPECT_EQ(Alpha(), 0.0f);  // the extra half second before the fade
    Advance(0.5);
    EXPECT_GT(Alpha(), 0.8f);
    EXPECT_TRUE(screen->m_canvas->IsEnabled());
    Advance(0.1);  // black: the screen is hidden and the scene fades in
    ASSERT_NE(LoadingUI::GetInstance(), nullptr);
    EXPECT_FALSE(screen->m_canvas->IsEnabled());
    EXPECT_TRUE(m_manager->IsFadingToTransparent());
    Advance(1.5);
    EXPECT_EQ(LoadingUI::GetInstance(), nullptr);
    EXPECT_EQ(Alpha(), 0.0f);
    EXPECT_EQ(m_preLoadedCount, 2);
    EXPECT_EQ(m_loadedCount, 2);
}

TEST_F(LoadingTest, WithoutTheSignalTheScreenGoesAfterTheTimeOut) {
    Platform::LogCapture log;
    m_manager->LoadScene("arena00");  // the creation arena waits too
    RunUntilLoadingScreen();
    // One second short of the limit the screen must still stand. The next 5 s take in that last
    // second and the way out, and the logged line shows that the time-out ended the wait.
    Advance(LoadingUI::K_READY_TIMEOUT_SECONDS - 1.0f);
    ASSERT_NE(LoadingUI::GetInstance(), nullptr);
    EXPECT_FALSE(LoadingUI::GetInstance()->IsRemoving());
    Advance(5.0);
    EXPECT_EQ(LoadingUI::GetInstance(), nullptr);
    EXPECT_TRUE(log.Contains("not ready after"));
    EXPECT_EQ(SceneManager::ActiveSceneName(), "arena00");
}

TEST_F(LoadingTest, AFightChangeFillsAtMostATwentiethFromLoading) {
    // Spreading each load over 20 frames gives the bar unfinished progress to show; the 120 frames
    // below outlast the loading.
    SceneManager::SetAsyncLoadFrames(20);
    m_manager->LoadScenes({"arena01", "combatLogic"});
    RunUntilLoadingScreen();
    LoadingUI* screen = LoadingUI::GetInstance();
    float widest = 0.0f;
    for (int i = 0; i < 120; ++i) {
        Step();
        widest = std::max(widest, screen->GetLoadingBarWidth());
    }
    EXPECT_GT(widest, 0.0f);
    EXPECT_LE(widest, 0.05f * screen->GetMaxLoadingBarWidth() + 0.01f);
    EXPECT_TRUE(SceneManager::IsLoaded("arena01"));
    EXPECT_TRUE(SceneManager::IsLoaded("combatLogic"));
    EXPECT_TRUE(LoadingUI::CheckIfScenesToLoadAreSceneType(ESceneType::COMBAT));
    EXPECT_FALSE(LoadingUI::CheckIfScenesToLoadAreSceneType(ESceneType::MAIN));
    EXPECT_EQ(LoadingUI::GetInstance(), screen);  // waits for the characters

    // The render sequence grows the bar the rest of the way.
    auto grow = screen->IncreaseLoadingBarSize(0.05f, 0.5f, 1.0f);
    // The growth from 0.05 to 0.5 over 1 s is linear: at half time it is 0.05 + 0.45 * 0.5 =
    // 0.275. At 1.1 s the task is done and the bar rests at 0.5.
    Advance(0.5);
    EXPECT_NEAR(screen->GetLoadingBarWidth() / screen->GetMaxLoadingBarWidth(), 0.275f, 0.02f);
    Advance(0.6);
    EXPECT_TRUE(grow.IsCompleted());
    EXPECT_NEAR(screen->GetLoadingBarWidth() / screen->GetMaxLoadingBarWidth(), 0.5f, 0.01f);

    Platform::CancellationTokenSource cancel;
    auto stopped = screen->IncreaseLoadingBarSize(0.5f, 1.0f, 1.0f, cancel.Token());
    Advance(0.2);
    cancel.Cancel();
    // Read after Cancel with no frame between, so an equal width later shows that the bar took no
    // further step. A cancelled task also counts as completed.
    const float width = screen->GetLoadingBarWidth();
    Advance(0.5);
    EXPECT_TRUE(stopped.IsCompleted());
    EXPECT_EQ(screen->GetLoadingBarWidth(), width);
}

TEST_F(LoadingTest, TheSignalIsIgnoredOutsideAWaitingChange) {
    // Thirty frames of loading keep the screen up when the signal comes. A change to connection
    // does not wait for the signal, so the removal must not start.
    SceneManager::SetAsyncLoadFrames(30);
    m_manager->LoadScene("connection");
    RunUntilLoadingScreen();
    FightCharacterSignals::OnHideLoadingScreen.Invoke();
    EXPECT_FALSE(LoadingUI::GetInstance()->IsRemoving());
}

TEST_F(LoadingTest, ASecondLoadingScreenDestroysItself) {
    m_manager->LoadScene("menuScene");
    RunUntilLoadingScreen();
    Advance(2.0);
    LoadingUI* first = LoadingUI::GetInstance();
    // The additive load brings a second LoadingUI beside the first. After one frame it must be
    // gone, with the first still the instance.
    SceneManager::LoadScene("loading", Platform::ELoadSceneMode::ADDITIVE);
    Step();
    EXPECT_EQ(LoadingUI::GetInstance(), first);
    EXPECT_EQ(Platform::FindObjectsOfType<LoadingUI>().size(), 1u);
}

// A change asked for while the loading screen of the last one is still up
// (waiting for the characters, or on its way out): its scenes load, and the
// screen goes once they are in, never leaving the bare "loading" scene.
TEST_F(LoadingTest, AChangeWhileTheLoadingScreenIsUpLoadsItsOwnScenes) {
    // Both rounds share one fixture, so the second starts from what the first left.
    // RunUntilLoadingScreen would return at once if an old screen were still there.
    for (const bool removing : {false, true}) {
        SCOPED_TRACE(removing ? "removing" : "waiting");
        m_manager->LoadScene("menuScene");
        RunUntilLoadingScreen();
        Advance(2.0);
        LoadingUI* first = LoadingUI::GetInstance();
        ASSERT_NE(first, nullptr);
        if (removing) {
            FightCharacterSignals::OnHideLoadingScreen.Invoke();
            // 0.7 s is the 0.5 s wait plus 0.2 s of the fade to black, so the new change arrives
            // in the middle of that fade.
            Advance(0.7);
            ASSERT_TRUE(first->IsRemoving());
        }
        m_manager->LoadScene("connection");
        Advance(5.0);
        EXPECT_EQ(SceneManager::ActiveSceneName(), "connection");
        EXPECT_FALSE(SceneManager::IsLoaded("menuScene"));
        EXPECT_EQ(LoadingUI::GetInstance(), nullptr);
        EXPECT_EQ(Alpha(), 0.0f);
        EXPECT_EQ(Platform::FindObjectsOfType<LoadingUI>().size(), 0u);
    }
}

TEST_F(LoadingTest, AnEmptyChangeLeavesTheLoadingScreenUp) {
    m_manager->LoadScenes({});
    RunUntilLoadingScreen();
    Advance(5.0);
    EXPECT_NE(LoadingUI::GetInstance(), nullptr);
    EXPECT_TRUE(SceneManager::IsLoaded("loading"));
}

TEST_F(LoadingTest, SceneTypesByName) {
    EXPECT_TRUE(LoadingUI::IsMainScene("menuScene"));
    EXPECT_FALSE(LoadingUI::IsMainScene("arena01"));
    for (const char* arena : {"arena01", "arena02", "arena03"})
        EXPECT_TRUE(LoadingUI::IsCombatScene(arena));
    // arena00 waits for the characters but is no combat scene, so the "arena" prefix alone does
    // not decide the type.
    EXPECT_FALSE(LoadingUI::IsCombatScene("arena00"));
    Platform::LogCapture log;
    EXPECT_FALSE(LoadingUI::IsSceneType("menuScene", static_cast<ESceneType>(7)));
    EXPECT_EQ(log.Count(Platform::LogLevel::Error), 1u);
}

TEST_F(LoadingTest, DotsBounceOneAfterAnotherAndTheWheelTurns) {
    m_manager->LoadScene("menuScene");
    RunUntilLoadingScreen();
    LoadingUI* screen = LoadingUI::GetInstance();
    ASSERT_EQ(screen->dots.size(), 3u);
    std::set<float> heights;
    for (int i = 0; i < 30; ++i) {
        Step();
        const float time = static_cast<float>(Platform::Time::TimeSinceStart());
        for (const auto& dot : screen->dots) {
            const auto p = dot->GetLocalPosition();
            // The dot's x is its phase, which sets the dots apart in time. A cosine of 1 gives
            // height 10, 0.25 gives 0, and anything lower is clamped to 0, so a dot rests at the
            // bottom for part of each 2 s cycle.
            const float expected =
                std::max(0.0f, 10.0f * ((std::cos(p.x + time * 3.14159265f) - 0.25f) / 0.75f));
            EXPECT_NEAR(p.y, expected, 1e-3f);
            EXPECT_GE(p.y, 0.0f);
            EXPECT_LE(p.y, 10.0f);
            heights.insert(p.y);
        }
    }
    // Three dots that never moved would give at most three different heights.
    EXPECT_GT(heights.size(), 3u);

    auto object = Platform::GameObject::Create("spinner");
    auto wheel = Platform::GameObject::Create("wheel", object);
    auto gui = object->AddComponent<LoadingGUI>();
    gui->loadingWheel = Platform::Ref<Platform::Transform>(wheel->GetTransform());
    Step(0.1);
    Step(0.1);
    EXPECT_NEAR(wheel->GetTransform().GetLocalEulerAngles().z, 100.0f, 0.1f);
}

TEST(InitializerTest, PictureKeysFollowTheTable) {
    const auto keys = Initializer::PictureKeys();
    // The terms add up to 235. The first and last key also pin the order at both ends, while the
    // two searches ask only that a key is present.
    EXPECT_EQ(keys.size(), 4u + 5u + 23u + 5u + 5u + 150u + 3u + 40u);
    EXPECT_EQ(keys.front(), "GUI Previews/gui_fightmenu_01.png");
    EXPECT_NE(std::find(keys.begin(), keys.end(), "GUI Previews/Portraits/enemy_portrait_149.png"),
              keys.end());
    EXPECT_NE(std::find(keys.begin(), keys.end(), "GUI Previews/gui_campaignNode_00.png"),
              keys.end());
    EXPECT_EQ(keys.back(), "GUI Previews/Quests/quests_image_39.png");
}

}  // namespace
