#pragma once
// The fixture of the UI tests: a fresh engine on the manual clock, a clean
// event system and the standard screen size.

#include <gtest/gtest.h>

#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "tests/support/EngineTest.h"

namespace Korvane::Testing {

class UITest : public Platform::Testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Platform::EventSystem::Reset();
        Platform::Canvas::SetScreenSize({1920.0f, 1080.0f});
    }
    void TearDown() override {
        EngineTest::TearDown();
        Platform::EventSystem::Reset();
    }
};

}  // namespace Korvane::Testing
