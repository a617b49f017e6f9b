/*
 * Runs the real controller assets on a live Animator for 600 frames each, switching their
 * parameters on and off in a rotating pattern, and fails on any error logged while loading or
 * running. One LogCapture spans both phases of a controller, so its count includes load errors in
 * the final check.
 */
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "platform/core/Assets.h"
#include "platform/core/Log.h"
#include "tests/anim/AnimTestSupport.h"

namespace {

using namespace AnimTest;

class ShippedControllersTest : public AnimFixture {};

// Every controller under assets/Animators loads, binds and runs a while with
// its parameters swept, without an error.
TEST_F(ShippedControllersTest, EveryShippedControllerLoadsAndRuns) {
    const auto folder = std::filesystem::path(KORVANE_SOURCE_DIR) / "assets" / "Animators";
    if (!std::filesystem::exists(folder))
        GTEST_SKIP() << "no shipped controllers";
    Assets::SetRoot(std::filesystem::path(KORVANE_SOURCE_DIR) / "assets");
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() != ".json")
            continue;
        const std::string key = "Animators/" + entry.path().stem().string();
        SCOPED_TRACE(key);
        LogCapture log;
        auto controller = AnimatorController::Load(key);
        ASSERT_TRUE(controller);
        EXPECT_EQ(0u, log.Count(LogLevel::Error));
        auto object = GameObject::Create("Fighter");
        auto animator = object->AddComponent<Animator>(controller);
        for (int frame = 0; frame < 600; ++frame) {
            int i = 0;
            for (const auto& p : controller->Parameters()) {
                // Each parameter is on for 30 frames out of 150, offset by its position: frames
                // 0-29 switch on numbers 0, 5, 10, frames 30-59 numbers 4, 9, 14.
                const bool on = (frame / 30 + i++) % 5 == 0;
                switch (p.type) {
                    case EParameterType::FLOAT:
                        animator->SetFloat(p.hash, on ? 1.0f : 0.0f);
                        break;
                    case EParameterType::INT:
                        // Walks through 0 to 4, one value a second at 60 frames, twice in the run.
                        animator->SetInteger(p.hash, frame / 60 % 5);
                        break;
                    case EParameterType::BOOL:
                        animator->SetBool(p.hash, on);
                        break;
                    case EParameterType::TRIGGER:
                        if (on)
                            animator->SetTrigger(p.hash);
                        break;
                }
            }
            Step();
        }
        EXPECT_EQ(0u, log.Count(LogLevel::Error));
        Destroy(object);
        Step(0);
    }
}

}  // namespace
