#pragma once
// The fixture for tests that need the engine: boots it on a ManualClock with
// a fresh temporary data folder and key/value store, and shuts everything
// down afterwards, so each test starts from a clean engine.
//
//   class LoginScreenTest : public Platform::Testing::EngineTest {};
//   TEST_F(LoginScreenTest, RetriesAfterFiveSeconds) {
//       auto screen = Platform::GameObject::Create("Login");
//       screen->AddComponent<LoginScreen>();
//       Step();                  // one frame of 1/60 s: Awake, OnEnable, Start, Update
//       Advance(4.9);            // frames of 1/60 s for 4.9 s
//       Clock().Advance(600);    // real time passes without a frame (the background)
//   }
//
// The trace is off with no hooks, the log keeps its level, the assets root is
// restored after the test.

#include <filesystem>

#include <gtest/gtest.h>

#include "platform/core/Clock.h"
#include "tests/support/TempFolder.h"

namespace Platform::Testing {

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // One frame.
    void Step(double dt = 1.0 / 60.0);
    // Frames of frameSeconds until seconds have passed.
    void Advance(double seconds, double frameSeconds = 1.0 / 60.0);

    ManualClock& Clock();
    const std::filesystem::path& DataDir() const { return m_data.Path(); }

private:
    TempFolder m_data;
    std::filesystem::path m_savedAssetsRoot;
};

}  // namespace Platform::Testing
