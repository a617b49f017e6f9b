/*
 * Drives an Animator on small JSON controllers and checks the velocity and displacement it
 * reports, and what these do to the object's transform. A test spawns a controller, sets
 * parameters or starts a state, then moves time: Advance acts on the animator directly, Step runs
 * a frame. A test keeps one animator through its steps, so later numbers build on the time and
 * position left by earlier ones.
 */
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "tests/anim/AnimTestSupport.h"

namespace {

using namespace AnimTest;

// rootMotion is a speed, not a distance per pass: the Walk child at 0.5 lasts 2 s and is still
// expected to move at 1, not at 0.5.
const char* kBlend = R"({
  "parameters":[{"name":"m","type":"float"},{"name":"x","type":"float"},{"name":"y","type":"float"}],
  "layers":[{"name":"Base","states":[
    {"name":"Walk","loop":true,"blendTree":{"type":"1d","parameter":"m","children":[
      {"threshold":0.0,"length":1.0,"rootMotion":[0,0,0]},
      {"threshold":0.5,"length":2.0,"rootMotion":[0,0,1]},
      {"threshold":1.0,"length":3.0,"rootMotion":[0,0,3]}]}},
    {"name":"Strafe","loop":true,"blendTree":{"type":"2d","parameters":["x","y"],"children":[
      {"position":[0,0],"length":1.0},
      {"position":[0,1],"length":1.0,"rootMotion":[0,0,2]},
      {"position":[1,0],"length":1.0,"rootMotion":[2,0,0]},
      {"position":[-1,0],"length":1.0,"rootMotion":[-2,0,0]},
      {"position":[0,-1],"length":1.0,"rootMotion":[0,0,-2]}]}}]}]})";

class MotionTest : public AnimFixture {};

TEST_F(MotionTest, OneDimensionalTreesBlendNeighbours) {
    struct Case {
        float m;
        float length;
        float speedZ;
    };
    // Between two thresholds both values mix linearly: 0.75 is half way from 0.5 to 1.0, so the
    // length is (2 + 3) / 2 = 2.5 and the speed (1 + 3) / 2 = 2.
    const Case cases[] = {
        {-1.0f, 1.0f, 0.0f},  // clamped below
        {0.0f, 1.0f, 0.0f},  {0.25f, 1.5f, 0.5f}, {0.5f, 2.0f, 1.0f},
        {0.75f, 2.5f, 2.0f}, {1.0f, 3.0f, 3.0f},  {4.0f, 3.0f, 3.0f},  // clamped above
    };
    Spawn(kBlend);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.m);
        Anim().SetFloat("m", c.m);
        // Read before time moves, so the length has to follow the parameter at once; the velocity
        // is read after an Advance.
        EXPECT_FLOAT_EQ(c.length, Anim().GetCurrentAnimatorStateInfo(0).length);
        Anim().Advance(0.1f);
        EXPECT_NEAR(c.speedZ, Anim().GetVelocity().z, 1e-5);
    }
}

TEST_F(MotionTest, BlendTreeTimeRunsOverTheBlendedLength) {
    Spawn(kBlend);
    Anim().SetFloat("m", 0.5f);  // 2 s per pass
    Step(0.5);
    EXPECT_NEAR(0.25f, Anim().GetCurrentAnimatorStateInfo(0).normalizedTime, 1e-5);
}

TEST_F(MotionTest, TwoDimensionalTreesAreExactOnTheirChildren) {
    struct Case {
        glm::vec2 p;
        glm::vec3 velocity;
    };
    const Case cases[] = {
        {{0, 0}, {0, 0, 0}},   {{0, 1}, {0, 0, 2}}, {{1, 0}, {2, 0, 0}}, {{-1, 0}, {-2, 0, 0}},
        {{0, -1}, {0, 0, -2}}, {{0, 3}, {0, 0, 2}},  // beyond: the outer child
    };
    Spawn(kBlend);
    // kBlend starts in Walk, so Strafe has to be played by name.
    Anim().Play("Strafe");
    for (const auto& c : cases) {
        // Folds the point into one number for the trace: (-1, 0) shows as -10.
        SCOPED_TRACE(c.p.x * 10 + c.p.y);
        Anim().SetFloat("x", c.p.x);
        Anim().SetFloat("y", c.p.y);
        Anim().Advance(0.1f);
        EXPECT_NEAR(c.velocity.x, Anim().GetVelocity().x, 1e-5);
        EXPECT_NEAR(c.velocity.z, Anim().GetVelocity().z, 1e-5);
    }
    // Between two children: a bit of each, weights summing to one.
    Anim().SetFloat("x", 0.5f);
    Anim().SetFloat("y", 0.5f);
    Anim().Advance(0.1f);
    // The bounds leave the exact weighting open; 2 is the speed of the right-hand child alone.
    EXPECT_GT(Anim().GetVelocity().x, 0.1f);
    EXPECT_GT(Anim().GetVelocity().z, 0.1f);
    EXPECT_LT(Anim().GetVelocity().x, 2.0f);
}

TEST_F(MotionTest, RootMotionMovesTheObjectAlongItsOwnAxes) {
    Spawn(
        R"({"layers":[{"name":"Base","states":[{"name":"Run","length":1,"loop":true,"rootMotion":[0,0,2],"speed":1.5}]},
                        {"name":"Upper","weight":0.5,"states":[{"name":"Lean","length":1,"loop":true,"rootMotion":[1,0,0]}]}]})");
    m_object->GetTransform().SetEulerAngles({0, 90, 0});  // forward is +X
    Step(0.5);
    // Base: 2 m/s x 1.5 forward; Upper: 0.5 x 1 m/s right (-Z once turned).
    const glm::vec3 p = m_object->GetTransform().GetPosition();
    EXPECT_NEAR(1.5f, p.x, 1e-4);
    EXPECT_NEAR(-0.25f, p.z, 1e-4);
    // Reported in world axes: the run goes along the object's own Z and shows up on X.
    EXPECT_NEAR(1.5f, Anim().GetDeltaPosition().x, 1e-4);
    // Off: the motion is only reported.
    Anim().SetApplyRootMotion(false);
    Step(0.5);
    EXPECT_NEAR(1.5f, m_object->GetTransform().GetPosition().x, 1e-4);
    EXPECT_NEAR(1.5f, Anim().GetDeltaPosition().x, 1e-4);
    // A layer at weight 0 adds nothing.
    Anim().SetApplyRootMotion(true);
    Anim().SetLayerWeight(1, 0.0f);
    Step(0.5);
    // Still the -0.25 of the first step: the second was not applied and the third had no Upper
    // part.
    EXPECT_NEAR(-0.25f, m_object->GetTransform().GetPosition().z, 1e-4);
}

TEST_F(MotionTest, CrossFadeMixesVelocitiesAndAFinishedClipStops) {
    Spawn(R"({"layers":[{"name":"Base","states":[
        {"name":"Walk","length":1,"loop":true,"rootMotion":[0,0,1]},
        {"name":"Lunge","length":1,"rootMotion":[0,0,3]}]}]})");
    Anim().CrossFadeInFixedTime("Lunge", 1.0f);
    Step(0.5);  // velocity taken at the start of the frame: all Walk
    EXPECT_NEAR(1.0f, Anim().GetVelocity().z, 1e-5);
    // This frame starts 0.5 s into the 1 s fade: 0.5 x 1 + 0.5 x 3 = 2.
    Step(0.1);  // half way
    EXPECT_NEAR(2.0f, Anim().GetVelocity().z, 1e-5);
    // 1.1 s in all, so the fade is over and the next frame starts past Lunge's end.
    Step(0.5);
    Step(0.5);  // Lunge past its end: still
    EXPECT_FALSE(Anim().IsInTransition(0));
    Step(0.1);
    EXPECT_EQ(0.0f, Anim().GetVelocity().z);
    EXPECT_EQ(glm::vec3(0.0f), Anim().GetDeltaPosition());
}

TEST_F(MotionTest, PausedTimeMovesNothing) {
    Spawn(
        R"({"layers":[{"name":"Base","states":[{"name":"Run","length":1,"loop":true,"rootMotion":[0,0,2]}]}]})");
    Time::SetTimeScale(0.0f);
    Step(0.5);
    EXPECT_EQ(glm::vec3(0.0f), m_object->GetTransform().GetPosition());
    // The scale is global and would freeze later tests. The checks above are EXPECTs, so this line
    // runs even when they fail.
    Time::SetTimeScale(1.0f);
}

}  // namespace
