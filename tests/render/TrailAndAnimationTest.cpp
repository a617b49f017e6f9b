/*
 * Checks a trail's recording, ageing and fading, and the playback of a single animation clip,
 * against exact numbers on a stepped clock. The trail's object moves one unit a frame, so a
 * point's x tells in which frame it was recorded. MakeTrail leaves emitting off, and points appear
 * only once a test turns it on. The animation tests set a clip, let time run and compare the time
 * reached with the clip's length.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "platform/core/GameObject.h"
#include "platform/fx/Animation.h"
#include "platform/fx/TrailRenderer.h"
#include "tests/support/EngineTest.h"

namespace Platform {
namespace {

// An eighth of a second is exact in binary, so frame times add up without rounding and the counts
// hold: 0.5 s is four frames, 1.0 s is eight.
constexpr double kFrame = 0.125;

// A weapon that moves 1 unit along x every frame.
class Mover : public Component {
protected:
    void Update() override { GetTransform().Translate({1, 0, 0}); }
};

class TrailTest : public Testing::EngineTest {
protected:
    Ref<TrailRenderer> MakeTrail() {
        ConstructionScope scope;
        auto object = GameObject::Create("Sword");
        object->AddComponent<Mover>();
        auto trail = object->AddComponent<TrailRenderer>();
        trail->SetTime(0.5f);
        trail->SetMinVertexDistance(0.5f);
        trail->SetEmitting(false);
        return trail;
    }
};

TEST_F(TrailTest, RecordsOnlyWhileEmittingAndDropsOldPoints) {
    auto trail = MakeTrail();
    Advance(0.5, kFrame);
    EXPECT_EQ(trail->GetPositionCount(), 0);

    trail->SetEmitting(true);
    Advance(0.25, kFrame);  // the object is at x = 5, then 6
    ASSERT_EQ(trail->GetPositionCount(), 2);
    EXPECT_EQ(trail->GetPositions()[0], glm::vec3(5, 0, 0));
    EXPECT_EQ(trail->GetPositions()[1], glm::vec3(6, 0, 0));

    // Eight frames take x to 14. The points at x = 10 to 14 have ages 0.5 down to 0, and one
    // exactly as old as the limit is still kept.
    Advance(1.0, kFrame);  // points live 0.5 s: four frames plus the newest
    EXPECT_EQ(trail->GetPositionCount(), 5);
    EXPECT_EQ(trail->GetPoints().front().position, glm::vec3(10, 0, 0));
    EXPECT_FLOAT_EQ(trail->GetPoints().front().age, 0.5f);

    trail->SetEmitting(false);
    // Two frames on, the ages are 0.75, 0.625, 0.5, 0.375 and 0.25, so the first two points go.
    // Ageing continues though nothing new is recorded.
    Advance(0.25, kFrame);
    EXPECT_EQ(trail->GetPositionCount(), 3);
    Advance(0.5, kFrame);
    EXPECT_EQ(trail->GetPositionCount(), 0);
}

TEST_F(TrailTest, SmallMovesAddNoPoints) {
    auto trail = MakeTrail();
    trail->SetMinVertexDistance(2.5f);
    trail->SetTime(10.0f);
    trail->SetEmitting(true);
    // x = 4 is 3 units from the point at 1, the first position at least 2.5 away; x = 8 is only 1
    // unit from 7.
    Advance(1.0, kFrame);  // x from 1 to 8: a point every third frame
    EXPECT_EQ(trail->GetPositions(), (std::vector<glm::vec3>{{1, 0, 0}, {4, 0, 0}, {7, 0, 0}}));
    trail->Clear();
    EXPECT_EQ(trail->GetPositionCount(), 0);
}

TEST_F(TrailTest, FadeOutStopsEmittingAndClearsAtItsEnd) {
    auto trail = MakeTrail();
    trail->SetTime(10.0f);
    trail->SetStartColor({1, 0, 0, 1});
    trail->SetEndColor({0, 0, 1, 0});
    trail->SetEmitting(true);
    Advance(0.5, kFrame);
    EXPECT_EQ(trail->GetColorAt(0.5f), (Color{0.5f, 0, 0.5f, 0.5f}));

    trail->FadeOut(0.5f);
    EXPECT_FALSE(trail->GetEmitting());
    // Half of the 0.5 s fade has passed, so the factor is 0.5 and the start colour's alpha drops
    // from 1 to 0.5.
    Advance(0.25, kFrame);
    EXPECT_TRUE(trail->IsFading());
    EXPECT_FLOAT_EQ(trail->GetFadeFactor(), 0.5f);
    EXPECT_FLOAT_EQ(trail->GetColorAt(0.0f).a, 0.5f);
    EXPECT_EQ(trail->GetPositionCount(), 4);  // no new points while fading
    Advance(0.25, kFrame);
    EXPECT_FALSE(trail->IsFading());
    EXPECT_EQ(trail->GetPositionCount(), 0);

    trail->SetEmitting(true);
    Advance(0.125, kFrame);
    trail->FadeOut(0.0f);  // at once
    EXPECT_EQ(trail->GetPositionCount(), 0);
    trail->FadeOut(NAN);
    trail->SetTime(-1.0f);
    EXPECT_FLOAT_EQ(trail->GetTime(), 10.0f);
}

class AnimationTest : public Testing::EngineTest {
protected:
    Ref<Animation> MakeAnimation() {
        auto object = GameObject::Create("CutCamera");
        return object->AddComponent<Animation>();
    }
};

TEST_F(AnimationTest, OneClipPlaysToItsEndOrLoops) {
    auto animation = MakeAnimation();
    EXPECT_FALSE(animation->Play());  // no clip yet
    animation->SetClip({"cam_intro", 2.0f, false});
    EXPECT_FALSE(animation->IsPlaying());
    EXPECT_TRUE(animation->Play("cam_intro"));
    Advance(0.5, kFrame);
    EXPECT_TRUE(animation->IsPlaying("cam_intro"));
    EXPECT_FLOAT_EQ(animation->GetNormalizedTime(), 0.25f);
    // The total is now 2 s, the clip's full length: playback ends but the time stays there, unlike
    // Stop, which sets it back to 0.
    Advance(1.5, kFrame);
    EXPECT_FALSE(animation->IsPlaying());
    EXPECT_FLOAT_EQ(animation->GetNormalizedTime(), 1.0f);

    animation->SetClip({"cam_orbit", 1.0f, true});
    animation->Play();
    Advance(2.5, kFrame);
    EXPECT_TRUE(animation->IsPlaying());
    // A looping clip's normalized time is not wrapped: 2.5 means two whole rounds and half of the
    // third.
    EXPECT_FLOAT_EQ(animation->GetNormalizedTime(), 2.5f);
    animation->Stop();
    EXPECT_FALSE(animation->IsPlaying());
    EXPECT_FLOAT_EQ(animation->GetTime(), 0.0f);
}

TEST_F(AnimationTest, WrongNamesAndBadClipsAreHarmless) {
    auto animation = MakeAnimation();
    animation->SetClip({"cam_a", NAN, false});
    EXPECT_FLOAT_EQ(animation->GetClip().length, 0.0f);
    EXPECT_TRUE(animation->Play());
    EXPECT_FALSE(animation->IsPlaying());  // a clip of no length ends at once
    EXPECT_FALSE(animation->Play("cam_b"));
    animation->SetClip({"cam_b", 1.0f, false});
    animation->SetSpeed(NAN);
    animation->SetSpeed(2.0f);
    animation->Play();
    // 0.25 s at speed 2 covers 0.5 s of the 1 s clip.
    Advance(0.25, kFrame);
    EXPECT_FLOAT_EQ(animation->GetNormalizedTime(), 0.5f);
}

TEST_F(AnimationTest, PlaysAutomaticallyFromTheStartWhenEnabled) {
    Ref<GameObject> object;
    Ref<Animation> animation;
    {
        ConstructionScope scope;  // set up before it wakes, as a prefab is
        object = GameObject::Create("CutCamera");
        animation = object->AddComponent<Animation>();
        animation->SetClip({"cam_intro", 3.0f, false});
    }
    EXPECT_TRUE(animation->IsPlaying());
    Advance(1.0, kFrame);
    // Switching the object off and on restarts the clip, so the 1 s already played is dropped.
    object->SetActive(false);
    object->SetActive(true);
    EXPECT_TRUE(animation->IsPlaying());
    EXPECT_FLOAT_EQ(animation->GetTime(), 0.0f);
    object->SetActive(false);
    animation->SetPlayAutomatically(false);
    animation->Stop();
    object->SetActive(true);
    EXPECT_FALSE(animation->IsPlaying());
}

}  // namespace
}  // namespace Platform
