// The cut sequencer on a stage of its own: set choice, holds, timed items
// against their cut, the final ease of no time and the end without a fight.

#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "fight/CameraSequencer.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Trace.h"
#include "platform/fx/Animation.h"
#include "platform/render/Camera.h"
#include "tests/support/EngineTest.h"

namespace {

using namespace Korvane;
using Seq = CameraSequencer;

// Plays hand-built cuts on a bare CameraSequencer and checks where it stands and what it traced.
// Cut makes the cuts with cameras of their own, Begin starts the sequence and Advance lets time
// run. A trace hook gathers the cut and intro-end lines as JSON, so a test can count cuts and read
// the chosen set. A test that plays several sequences has to rewind the index and clear the traces
// between them.
class CameraSequencerTest : public Platform::Testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        sequencer = Platform::GameObject::Create("Sequencer")->AddComponent<CameraSequencer>();
        traceHook = Platform::Trace::AddHook([this](std::string_view kind, std::string_view line) {
            // Other kinds are dropped, so the size of traces counts cuts and intro ends alone.
            if (kind == "camera_cut" || kind == "intro_ended")
                traces.push_back(nlohmann::json::parse(line));
        });
    }
    void TearDown() override {
        // The hook holds a pointer to this fixture, so it has to go before the fixture does.
        Platform::Trace::RemoveHook(traceHook);
        EngineTest::TearDown();
    }

    // The object starts switched off and its animation does not play by itself, so that either of
    // them running is the sequencer's doing.
    Platform::Ref<Platform::GameObject> Camera(const std::string& name) {
        auto object = Platform::GameObject::Create(name);
        object->AddComponent<Platform::Camera>();
        object->AddComponent<Platform::Animation>()->SetPlayAutomatically(false);
        object->SetActive(false);
        return object;
    }
    // Every set gets a camera of its own; the counter runs on across cuts, so names do not clash
    // within a test. With sets at 0 the cut has nothing to choose from, which the invalid-cut test
    // uses.
    Seq::TCameraCut Cut(int sets, float seconds) {
        Seq::TCameraCut cut;
        for (int i = 0; i < sets; ++i) {
            Seq::TAnimationSet set;
            set.camera = Camera("Cam" + std::to_string(cameras++));
            set.cameraAnimation = {"clip", seconds, false};
            cut.randomAnimationSet.push_back(set);
        }
        return cut;
    }
    // The index starts at -1, so this first step lands on cut 0. The active flag is set by hand
    // because no arena starts the sequence here.
    void Begin() {
        sequencer->m_isSequenceActive = true;
        sequencer->StepForward();
    }

    Platform::Ref<CameraSequencer> sequencer;
    std::vector<nlohmann::json> traces;
    int traceHook = 0;
    int cameras = 0;
};

TEST_F(CameraSequencerTest, ConsecutiveCutsNeverRepeatTheSetIndex) {
    // Several seeds, since one could avoid a repeat by luck: with two sets and free draws, eight
    // cuts would alternate once in 128 runs.
    for (int seed : {1, 2, 3}) {
        Platform::Random::InitState(static_cast<uint32_t>(seed));
        sequencer->listCameraCuts.clear();
        // Without the rewind the index would still stand at the end of the previous seed's list.
        // The last draw is cleared too, so the first cut of a seed is free to take either set.
        sequencer->m_sequenceIndex = -1;
        sequencer->m_lastRand = -1;
        for (int i = 0; i < 8; ++i) sequencer->listCameraCuts.push_back(Cut(2, 0.1f));
        traces.clear();
        Begin();
        // Eight cuts of 0.1 seconds need 0.8; the rest is room for cuts that end on a frame
        // boundary.
        Advance(2.0);
        ASSERT_EQ(traces.size(), 8u);
        for (size_t i = 1; i < traces.size(); ++i)
            EXPECT_NE(traces[i]["set"], traces[i - 1]["set"]) << "seed " << seed << " cut " << i;
    }
    // One set: always it.
    sequencer->listCameraCuts = {Cut(1, 0.1f), Cut(1, 0.1f)};
    sequencer->m_sequenceIndex = -1;
    traces.clear();
    Begin();
    Advance(1.0);
    ASSERT_EQ(traces.size(), 2u);
    // The cut before also used set 0, so a cut with a single set has to be exempt from the
    // no-repeat rule.
    EXPECT_EQ(traces[1]["set"], 0);
}

TEST_F(CameraSequencerTest, PausingCutHoldsOnce) {
    sequencer->listCameraCuts = {Cut(1, 0.2f), Cut(1, 0.2f), Cut(1, 0.2f)};
    sequencer->listCameraCuts[0].pauseSequencerOnEnd = true;
    Begin();
    // The three cuts last 0.6 seconds together, so index 0 after a full second shows the hold.
    Advance(1.0);
    EXPECT_EQ(sequencer->m_sequenceIndex, 0);
    EXPECT_TRUE(sequencer->listCameraCuts[0].pauseDone);
    // A step from outside releases the hold. The later cuts carry no pause, so cut 1 runs out by
    // itself and the index stops at 2, the last cut.
    EXPECT_TRUE(sequencer->StepForward());
    EXPECT_EQ(sequencer->m_sequenceIndex, 1);
    Advance(1.0);
    EXPECT_EQ(sequencer->m_sequenceIndex, 2);
}

// onStart wins over onTime; onEnd acts on its own; a delayed item whose cut
// was left does nothing.
TEST_F(CameraSequencerTest, ItemsByTheirMoment) {
    auto startAndTime = Platform::GameObject::Create("A");
    auto atEnd = Platform::GameObject::Create("B");
    auto late = Platform::GameObject::Create("C");
    // The late item would switch its object on, so the object starts off; the other two items
    // switch theirs off, so those start on.
    late->SetActive(false);
    sequencer->listCameraCuts = {Cut(1, 1.0f), Cut(1, 5.0f)};
    Seq::TObjectActivation both;
    both.refObj = startAndTime;
    both.activate = false;
    both.onStart = true;
    both.onTime = 0.5f;
    Seq::TObjectActivation end;
    end.refObj = atEnd;
    end.activate = false;
    end.onEnd = true;
    Seq::TObjectActivation stale;
    stale.refObj = late;
    stale.activate = true;
    // Cut 0 lasts 1 second, so this moment falls at 2 seconds, when cut 1 is already playing.
    stale.onTime = 2.0f;
    sequencer->listCameraCuts[0].objectsToActivate = {both, end, stale};
    Begin();
    Advance(0.1);
    EXPECT_FALSE(startAndTime->ActiveSelf());
    // Switched back on by hand: if the item fired again at 0.5, the object would be off at the
    // next check.
    startAndTime->SetActive(true);
    // The clock now reads 0.7: past the onTime moment but before the cut ends at 1.0, so the onEnd
    // item must not have acted yet.
    Advance(0.6);
    EXPECT_TRUE(startAndTime->ActiveSelf()) << "the onTime half fired";
    EXPECT_TRUE(atEnd->ActiveSelf());
    Advance(0.5);
    EXPECT_FALSE(atEnd->ActiveSelf());
    // The clock reaches 2.7, past the stale item's 2.0 and well inside cut 1, which runs until
    // about 6.
    Advance(1.5);
    EXPECT_EQ(sequencer->m_sequenceIndex, 1);
    EXPECT_FALSE(late->ActiveSelf()) << "an item of a cut already left acted";
}

TEST_F(CameraSequencerTest, EaseOfNoTimeEndsInTheSameFrame) {
    auto fight = Camera("FightCamera");
    fight->SetActive(true);
    sequencer->m_cameraToLerpAtTheEnd = fight->GetComponent<Platform::Camera>();
    sequencer->endWithCameraLerpToFightCamera = true;
    sequencer->endBlendTimeToCamera = 0;
    sequencer->disableObjectAtEnd = true;
    std::vector<float> raised;
    // The event is static and the handler refers to a local vector, so it is removed again before
    // the test returns.
    const int id = CameraSequencer::EndingLerpStarted.Add([&](float t) { raised.push_back(t); });
    sequencer->listCameraCuts = {Cut(1, 0.2f)};
    Begin();
    Advance(0.5);
    CameraSequencer::EndingLerpStarted.Remove(id);
    // Exactly one raise, carrying 0: the ease is announced even though it takes no time.
    ASSERT_EQ(raised, std::vector<float>{0.0f});
    EXPECT_FALSE(sequencer->m_isSequenceActive);
    ASSERT_FALSE(traces.empty());
    EXPECT_EQ(traces.back()["kind"], "intro_ended");
}

TEST_F(CameraSequencerTest, WithoutDisableObjectAtEndNoFightIsStarted) {
    auto fight = Camera("FightCamera");
    fight->SetActive(true);
    auto camera = fight->GetComponent<Platform::Camera>();
    // Switched off beforehand, so that a hand-over to the fight would show as the camera being
    // enabled.
    camera->SetEnabled(false);
    sequencer->m_cameraToLerpAtTheEnd = camera;
    sequencer->listCameraCuts = {Cut(1, 0.2f)};
    Begin();
    Advance(0.5);
    // Called by hand after the only cut has run out: the sequence ends, but the camera stays
    // disabled and no intro end is traced.
    sequencer->EndSequence();
    EXPECT_FALSE(sequencer->m_isSequenceActive);
    EXPECT_FALSE(camera->IsEnabled());
    for (const auto& t : traces) EXPECT_NE(t["kind"], "intro_ended");
}

TEST_F(CameraSequencerTest, InvalidCutStopsTheSequence) {
    Platform::LogCapture log;
    sequencer->listCameraCuts = {Cut(1, 0.1f), Cut(0, 0.1f), Cut(1, 0.1f)};
    Begin();
    Advance(1.0);
    EXPECT_FALSE(sequencer->m_isSequenceActive);
    // The index stays on the cut without sets, so the valid third cut is not reached.
    EXPECT_EQ(sequencer->m_sequenceIndex, 1);
    bool logged = false;
    // Level and tag are matched and the wording is left free.
    for (const auto& e : log.Entries())
        logged = logged || (e.level == Platform::LogLevel::Error && e.tag == "CameraSequencer");
    EXPECT_TRUE(logged);
}

TEST_F(CameraSequencerTest, MessagesByName) {
    // Cuts of 5 seconds and no Advance: the index can move only through the messages. An unknown
    // name is reported as false.
    sequencer->listCameraCuts = {Cut(1, 5.0f), Cut(1, 5.0f)};
    Begin();
    EXPECT_TRUE(Platform::SendMessage(sequencer->GetGameObject(), "StepForward"));
    EXPECT_EQ(sequencer->m_sequenceIndex, 1);
    EXPECT_TRUE(Platform::SendMessage(sequencer->GetGameObject(), "EndSequence"));
    EXPECT_FALSE(sequencer->m_isSequenceActive);
    EXPECT_FALSE(Platform::SendMessage(sequencer->GetGameObject(), "NoSuchThing"));
}

}  // namespace
