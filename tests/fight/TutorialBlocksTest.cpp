// The tutorial's blocks and overlays: sequences played step by step on the
// manual clock (one-shot, resume after a disable, skipped empty steps, random
// waits), the manager's start rules, the blocker's hole, the arrow's turn,
// the narrator's placeholders and the controls help's pages.

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "fight/TutorialManager.h"
#include "fight/tutorial/Announcer.h"
#include "fight/tutorial/BlockScreenAreaManager.h"
#include "fight/tutorial/EventSequence.h"
#include "fight/tutorial/TutorialArrowManager.h"
#include "fight/tutorial/TutorialControlImagesUI.h"
#include "foundation/data/GlobalInfo.h"
#include "foundation/ui/SignalBus.h"
#include "foundation/ui/Signals.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "tests/support/EngineTest.h"

namespace Korvane::Testing {
namespace {

// Plays tutorial sequences on the manual clock and checks the helpers around them: the manager,
// the screen blocker, the arrow, the narrator and the controls help. MakeSequence builds steps
// that append their index to played, so the order and number of entries show which steps ran.
// Tests start a block, advance the time and compare that list, switching the block's object off
// and on to check resuming. The tutorial flags live in the GlobalInfo singleton and outlast a
// test, so TearDown clears them. The derived blocker fixture adds a blocker with four panels and a
// target area.
class TutorialBlocksTest : public Platform::Testing::EngineTest {
protected:
    void TearDown() override {
        GlobalInfo::GetInstance().IsTutorialInProcess = false;
        GlobalInfo::GetInstance().IsTutorialControlOpen = false;
        EngineTest::TearDown();
    }

    // A sequence of `steps` steps, each recording its index and waiting `seconds`.
    EventSequence& MakeSequence(int steps, float seconds, bool oneShoot = false) {
        auto object = Platform::GameObject::Create("Block");
        EventSequence* sequence = object->AddComponent<EventSequence>().Get();
        sequence->oneShoot = oneShoot;
        for (int i = 0; i < steps; ++i) {
            SequencedEvent step;
            step.duration = seconds;
            // The index is captured by value, because the loop variable is gone by the time the
            // step plays.
            step.seqEvent =
                SequenceStepEvent{{SequenceCall::Free([this, i] { played.push_back(i); })}};
            sequence->sequence.push_back(step);
        }
        // Gives the new component a frame before any test starts it.
        Step();
        return *sequence;
    }

    std::vector<int> played;
};

TEST_F(TutorialBlocksTest, AOneShotSequencePlaysOnceAndAResumePlaysOnFromTheStoredStep) {
    EventSequence& block = MakeSequence(4, 1.0f, true);
    // Step 1 stores the state: a resume goes on at step 2.
    block.sequence[1].seqEvent->calls.push_back(SequenceCall::On(
        Platform::Ref<EventSequence>(block), [](EventSequence& s) { s.StoreCurrentStateData(); }));
    block.StartSequenceAsync();
    Step();
    block.StartSequenceAsync();  // blocked: ignored
    // Step 0 plays at the start and step 1 after 1 s. At 1.5 s the run is in the middle of step
    // 1's wait, which is where the disable hits.
    Advance(1.5);
    EXPECT_EQ(played, (std::vector<int>{0, 1}));
    EXPECT_TRUE(block.isPlaying);

    block.GetGameObject().SetActive(false);
    // Five seconds would be enough for the remaining steps, so an unchanged list shows that a
    // disabled block does not play on.
    Advance(5.0);
    EXPECT_EQ(played, (std::vector<int>{0, 1}));
    EXPECT_TRUE(block.data.isWaitingForEnable);

    block.GetGameObject().SetActive(true);
    // Step 2 plays on the resume and step 3 a second later. With the last wait that is about 2 s,
    // so 3 s finish the run.
    Advance(3.0);
    EXPECT_EQ(played, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_FALSE(block.isPlaying);
    EXPECT_FALSE(block.data.isWaitingForEnable);

    // Still blocked for a fresh start.
    block.StartSequenceAsync();
    Advance(1.0);
    EXPECT_EQ(played.size(), 4u);
}

TEST_F(TutorialBlocksTest, ADisabledRunWithoutStoredStateIsAbandonedAndStartsAgainFromZero) {
    EventSequence& block = MakeSequence(3, 1.0f);
    block.StartSequenceAsync();
    // 1.2 s is enough for steps 0 and 1 but not for step 2. No step stores the state here, which
    // is the difference from the resume test.
    Advance(1.2);
    block.GetGameObject().SetActive(false);
    // A frame passes while the object is off, so the disable and the enable do not fall into the
    // same frame.
    Step();
    block.GetGameObject().SetActive(true);
    Advance(3.0);
    // Enabling alone continues nothing: step 2 is missing even after 3 s, and the block no longer
    // counts as playing.
    EXPECT_EQ(played, (std::vector<int>{0, 1}));
    EXPECT_FALSE(block.isPlaying);

    block.StartSequenceAsync();
    // Three steps of 1 s need 3 s. The block is not one-shot, so this start is accepted and begins
    // at step 0 again.
    Advance(3.5);
    EXPECT_EQ(played, (std::vector<int>{0, 1, 0, 1, 2}));
}

TEST_F(TutorialBlocksTest, StepsWithAMissingEventOrTargetAreLoggedAndSkippedWithoutTheirWait) {
    EventSequence& block = MakeSequence(3, 2.0f);
    block.sequence[0].seqEvent.reset();
    auto gone = Platform::GameObject::Create("Gone");
    // Step 1 keeps its recording call and gains one whose target will be gone. Since 1 does not
    // appear in played, one dead target drops the whole step, not just its own call.
    block.sequence[1].seqEvent->calls.push_back(SequenceCall::On(
        gone->AddComponent<BlockAreaTypeContainer>(), [](BlockAreaTypeContainer&) {}));
    Platform::Destroy(gone);
    // A frame lets the destruction take effect before the sequence looks at its targets.
    Step();

    Platform::LogCapture log;
    block.StartSequenceAsync();
    // One frame is enough to reach step 2. Had the two skipped steps kept their 2 s waits, it
    // would play after 4 s.
    Step();
    EXPECT_EQ(played, (std::vector<int>{2}));
    EXPECT_TRUE(log.Contains("Error in sequence of object Block, it contains empty events"));
    // The valid step still waits its own 2 s, so 2.1 s end the run.
    Advance(2.1);
    EXPECT_FALSE(block.isPlaying);
}

TEST_F(TutorialBlocksTest, ARandomStepWaitsAFreshTimeOnEveryRead) {
    // A fixed seed makes the two draws repeatable, so the check that they differ does not depend
    // on luck.
    Platform::Random::InitState(7);
    SequencedEvent step;
    step.random = true;
    step.randomDuration = {1.0f, 3.0f};
    // Duration is a fresh draw on each read in random mode. A caller that needs one consistent
    // wait has to read it once and keep the value.
    const float a = step.Duration();
    const float b = step.Duration();
    EXPECT_NE(a, b);
    for (float d : {a, b}) {
        EXPECT_GE(d, 1.0f);
        EXPECT_LE(d, 3.0f);
    }
    step.random = false;
    step.duration = 0.5f;
    // With random off the fixed duration is returned exactly, and the range set earlier no longer
    // matters.
    EXPECT_EQ(step.Duration(), 0.5f);
}

TEST_F(TutorialBlocksTest, OnlyABlockThatExistsSetsTheInProcessFlag) {
    auto object = Platform::GameObject::Create("Tutorial");
    TutorialManager* tutorial = object->AddComponent<TutorialManager>().Get();
    EventSequence& block = MakeSequence(1, 1.0f);
    // The list has a single block, so 0 is the one valid index; 3 lies past the end and -1 before
    // the start.
    tutorial->blocksList = {Platform::Ref<EventSequence>(block)};
    ASSERT_EQ(TutorialManager::GetInstance(), tutorial);

    tutorial->StartBlock(3);
    EXPECT_FALSE(GlobalInfo::GetInstance().IsTutorialInProcess);
    tutorial->StartBlock(-1);
    EXPECT_FALSE(GlobalInfo::GetInstance().IsTutorialInProcess);
    tutorial->StartBlock(0);
    EXPECT_TRUE(GlobalInfo::GetInstance().IsTutorialInProcess);
    // The flag is set by StartBlock at once, but the first step is checked after a frame has run
    // the sequence.
    Step();
    EXPECT_EQ(played, std::vector<int>{0});

    tutorial->CompleteTutorial();
    EXPECT_FALSE(GlobalInfo::GetInstance().IsTutorialInProcess);
}

TEST_F(TutorialBlocksTest, WithoutALiveManagerAnEmptyOneAnswersAndStartsNothing) {
    // No manager was created in this test, yet the call gives a usable object, so callers need no
    // null check here.
    TutorialManager* bare = TutorialManager::GetInstance();
    ASSERT_NE(bare, nullptr);
    bare->StartIndividualBlock(static_cast<int>(EIndividualTutorialBlock::QUESTS));
    // The bare manager has no blocks to start. The flag must stay clear, or the game would believe
    // a tutorial is running that nothing will finish.
    EXPECT_FALSE(GlobalInfo::GetInstance().IsTutorialInProcess);
    // These item lists are available without a live manager. The first two hold six entries and
    // the third a single one, so callers cannot assume a fixed length.
    EXPECT_EQ(bare->GetInventoryItemTypeList(0), (std::vector<int>{13, 17, 205, 209, 397, 401}));
    EXPECT_EQ(bare->GetInventoryItemTypeList(1), (std::vector<int>{25, 29, 217, 221, 409, 413}));
    EXPECT_EQ(bare->GetInventoryItemTypeList(2), std::vector<int>{589});
    EXPECT_NE(BlockScreenAreaManager::GetInstance(), nullptr);
    EXPECT_NE(TutorialArrowManager::GetInstance(), nullptr);
    EXPECT_NE(Announcer::GetInstance(), nullptr);
}

// Builds the blocker with its panels and target under one BlockScreens object, so switching that
// object shows or hides them together. The panels measure 1001 by 601, odd on purpose: halving
// them in whole units gives 500 and 300, which a fractional half would not match.
class BlockerTest : public TutorialBlocksTest {
protected:
    void SetUp() override {
        TutorialBlocksTest::SetUp();
        auto root = Platform::GameObject::Create("Blocker");
        blocker = root->AddComponent<BlockScreenAreaManager>().Get();
        auto screens = Platform::GameObject::Create("BlockScreens", root);
        blocker->blockScreens = screens;
        // The loop goes over pointers to the blocker's own members, so assigning through the
        // pointer wires each panel in place.
        for (auto* panel : {&blocker->top, &blocker->bottom, &blocker->left, &blocker->right}) {
            auto object = Platform::GameObject::Create("Panel", screens);
            *panel = Platform::Ref<Platform::RectTransform>(
                Platform::RectTransform::Require(*object.Get()));
            (*panel)->SetSizeDelta({1001.0f, 601.0f});
        }
        auto target = Platform::GameObject::Create("Target", screens);
        blocker->targetArea =
            Platform::Ref<Platform::RectTransform>(Platform::RectTransform::Require(*target.Get()));
        // The panels have their sizes before this frame; the first test then finds 1001 and 601 in
        // the blocker.
        Step();
    }
    glm::vec3 At(const Platform::Ref<Platform::RectTransform>& panel) const {
        return panel->GetTransform().GetPosition();
    }
    BlockScreenAreaManager* blocker = nullptr;
};

TEST_F(BlockerTest, TheFourPanelsMeetTheEdgesOfA200By100Hole) {
    EXPECT_EQ(blocker->colliderWidth, 1001);
    EXPECT_EQ(blocker->colliderHeight, 601);
    blocker->MoveColliders({400.0f, 300.0f, 0.0f}, 200.0f, 100.0f);
    // Half the hole plus half the panel, the panel's half in whole units.
    EXPECT_FLOAT_EQ(At(blocker->top).y, 300.0f + 50.0f + 300.0f);
    EXPECT_FLOAT_EQ(At(blocker->bottom).y, 300.0f - 50.0f - 300.0f);
    // For the hole at (400, 300) the centres come out as top y 650, bottom y -50, left x -200 and
    // right x 1000.
    EXPECT_FLOAT_EQ(At(blocker->left).x, 400.0f - 100.0f - 500.0f);
    EXPECT_FLOAT_EQ(At(blocker->right).x, 400.0f + 100.0f + 500.0f);
    // The top panel moves just in height and the left one just sideways; their other coordinate
    // stays 0.
    EXPECT_FLOAT_EQ(At(blocker->top).x, 0.0f);
    EXPECT_FLOAT_EQ(At(blocker->left).y, 0.0f);
    EXPECT_FLOAT_EQ(At(blocker->targetArea).x, 400.0f);
    EXPECT_EQ(blocker->targetArea->GetSizeDelta(), glm::vec2(200.0f, 100.0f));
    EXPECT_TRUE(blocker->blockScreens->ActiveSelf());
}

TEST_F(BlockerTest, OnePressPerHoleAndAnUnknownAreaReopensTheLastOne) {
    auto areaObject = Platform::GameObject::Create("FightButton");
    auto* area = Platform::RectTransform::Require(*areaObject.Get());
    area->SetSizeDelta({80.0f, 40.0f});
    areaObject->GetTransform().SetPosition({100.0f, 50.0f, 0.0f});
    int taps = 0;
    BlockScreenAreas entry;
    entry.areaType = EBlockAreaType::MENU_FIGHT_BUTTON_FIRST;
    entry.area = Platform::Ref<Platform::RectTransform>(area);
    entry.OnTap.AddListener([&] { ++taps; });
    // This is the one area the blocker knows. OPEN_CHEST, used by the second container, has no
    // entry.
    blocker->blockScreenAreas.push_back(entry);
    auto containers = Platform::GameObject::Create("Areas");
    auto* fight = containers->AddComponent<BlockAreaTypeContainer>().Get();
    fight->blockScreenAreaType = EBlockAreaType::MENU_FIGHT_BUTTON_FIRST;
    auto* unknown = containers->AddComponent<BlockAreaTypeContainer>().Get();
    unknown->blockScreenAreaType = EBlockAreaType::OPEN_CHEST;

    blocker->MoveColliders(*fight);
    EXPECT_FLOAT_EQ(blocker->targetArea->GetTransform().GetPosition().x, 100.0f);
    // The first click runs the tap listener and closes the hole. The second finds it closed, so
    // taps stays at 1.
    SignalBus<SignalTutorialClick>::Fire({});
    SignalBus<SignalTutorialClick>::Fire({});
    EXPECT_EQ(taps, 1);
    EXPECT_FALSE(blocker->blockScreens->ActiveSelf());

    blocker->MoveColliders(*unknown);
    EXPECT_TRUE(blocker->blockScreens->ActiveSelf());
    // The unknown area brings back the last known hole with its 80 by 40 size, and the next click
    // shows that its tap listener is active again too.
    EXPECT_EQ(blocker->targetArea->GetSizeDelta(), glm::vec2(80.0f, 40.0f));
    SignalBus<SignalTutorialClick>::Fire({});
    EXPECT_EQ(taps, 2);
}

TEST_F(TutorialBlocksTest, TheArrowTurnsByItsDirectionAndKeepsItsDepth) {
    auto root = Platform::GameObject::Create("Arrow");
    auto* arrows = root->AddComponent<TutorialArrowManager>().Get();
    arrows->arrowGO = root;
    arrows->arrowTransform = root;
    // The arrow's depth of 7 differs from the target's -5, so copying the target's whole position
    // would fail the z check.
    root->GetTransform().SetPosition({0.0f, 0.0f, 7.0f});
    auto target = Platform::GameObject::Create("Target");
    target->GetTransform().SetPosition({30.0f, 40.0f, -5.0f});
    struct Case {
        EArrowDirection direction;
        float degrees;
    };
    for (const Case c : {Case{EArrowDirection::DOWN, 0.0f}, Case{EArrowDirection::RIGHT, 90.0f},
                         Case{EArrowDirection::UP, 180.0f}, Case{EArrowDirection::LEFT, 270.0f}}) {
        arrows->SetArrow(*target.Get(), c.direction);
        const glm::vec3 at = root->GetTransform().GetPosition();
        EXPECT_NEAR(at.x, 30.0f, 1e-4f);
        EXPECT_NEAR(at.y, 40.0f, 1e-4f);
        EXPECT_NEAR(at.z, 7.0f, 1e-4f);
        // This is the arrow's up axis, despite the variable's name. A turn by d degrees about z
        // takes (0, 1) to (-sin d, cos d), so 90 gives (-1, 0) and 180 gives (0, -1).
        const glm::vec3 forward = root->GetTransform().Up();
        const float radians = glm::radians(c.degrees);
        EXPECT_NEAR(forward.x, -std::sin(radians), 1e-4f) << c.degrees;
        EXPECT_NEAR(forward.y, std::cos(radians), 1e-4f) << c.degrees;
    }
}

TEST_F(TutorialBlocksTest, TheNarratorFillsOneOrTwoPlaceholdersAndNothingWithThree) {
    GlobalInfo& info = GlobalInfo::GetInstance();
    info.ArenaMedalsPerCombat = 12;
    info.ArenaProtectionMinutes = 30;
    using C = EServerConstants;
    struct Case {
        std::vector<C> values;
        const char* text;
    };
    // With no values both placeholders stay as written, and one value fills just "@1". Three
    // values give an empty text, not a partly filled one.
    for (const Case& c :
         {Case{{}, "@1 for @2"}, Case{{C::ARENA_MEDALS_PER_COMBAT}, "12 for @2"},
          Case{{C::ARENA_MEDALS_PER_COMBAT, C::ARENA_PROTECTION_MINUTES}, "12 for 30"},
          Case{{C::ARENA_MEDALS_PER_COMBAT, C::ARENA_PROTECTION_MINUTES, C::ARENA_RANKING_QUANTITY},
               ""}}) {
        AnnouncerSentence sentence{"@1 for @2", c.values, "", EAnnouncerMood::NORMAL};
        EXPECT_EQ(sentence.Text(), c.text);
    }
}

TEST_F(TutorialBlocksTest, TheControlsHelpClosesAfterItsLastPageAndClearsTheFlag) {
    auto root = Platform::GameObject::Create("ControlsHelp");
    auto* help = root->AddComponent<TutorialControlImagesUI>().Get();
    // Pages and bars are parallel lists: the page and the bar at the same index belong together.
    for (int i = 0; i < 3; ++i) {
        help->complateImages.push_back(Platform::GameObject::Create("Page", root));
        auto bar = Platform::GameObject::Create("Bar", root);
        help->bars.push_back(bar->AddComponent<Platform::Button>());
    }
    help->ShowTutorialControls(true);
    EXPECT_TRUE(GlobalInfo::GetInstance().IsTutorialControlOpen);
    help->OnNextImagePressed();
    EXPECT_EQ(help->imagesIndex, 1);
    EXPECT_FALSE(help->complateImages[0]->ActiveSelf());
    EXPECT_TRUE(help->complateImages[1]->ActiveSelf());
    // The bar of the page on show is the interactable one, and moving on switches the previous bar
    // off.
    EXPECT_TRUE(help->bars[1]->IsInteractable());
    EXPECT_FALSE(help->bars[0]->IsInteractable());
    help->OnNextImagePressed();
    // From index 1 the first press reaches the last page, index 2. This one has no page left to
    // show, so it closes the help and clears the flag.
    help->OnNextImagePressed();
    EXPECT_FALSE(root->ActiveSelf());
    EXPECT_FALSE(GlobalInfo::GetInstance().IsTutorialControlOpen);
}

}  // namespace
}  // namespace Korvane::Testing
