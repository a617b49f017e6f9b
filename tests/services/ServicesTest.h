#pragma once
// The engine on a manual clock with a fresh data folder, every service put
// back to a fresh local one before and after each test, and the log captured.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/services/AdsConsentService.h"
#include "platform/services/Analytics.h"
#include "platform/services/CrashReporter.h"
#include "platform/services/GameSignInService.h"
#include "platform/services/NotificationService.h"
#include "platform/services/PushService.h"
#include "tests/support/EngineTest.h"

namespace Platform::Testing {

class ServicesTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        ResetServices();
        m_log = std::make_unique<LogCapture>();
    }
    void TearDown() override {
        m_log.reset();
        ResetServices();
        EngineTest::TearDown();
    }

    static void ResetServices() {
        Analytics::SetService(nullptr);
        Notifications::SetService(nullptr);
        PushMessaging::SetService(nullptr);
        CrashReporting::SetService(nullptr);
        GameSignIn::SetService(nullptr);
        AdsConsent::SetService(nullptr);
    }

    // A new process: the engine and its clock start again (the wall clock
    // where it was, plus `later`), nothing in memory survives.
    void Restart(std::chrono::seconds later = std::chrono::seconds(0)) {
        const auto wall = Clock().WallNow();
        Engine::Shutdown();
        ResetServices();
        auto clock = std::make_unique<ManualClock>();
        clock->SetWallClock(wall + later);
        Engine::Init({std::move(clock)});
    }

    LogCapture& Logged() { return *m_log; }
    // Whether any captured message contains text.
    bool LogContains(const std::string& text) const { return m_log->Contains(text); }

private:
    std::unique_ptr<LogCapture> m_log;
};

}  // namespace Platform::Testing
