/*
 * Points the data folder and the key/value store at this test's temporary folder before the engine
 * starts, so code run during Engine::Init already sees them; teardown stops the engine before it
 * restores the assets root.
 */
#include "tests/support/EngineTest.h"

#include <stdexcept>

#include "platform/core/Assets.h"
#include "platform/core/Engine.h"
#include "platform/core/Files.h"
#include "platform/core/KeyValueStore.h"
#include "platform/core/Trace.h"

namespace Platform::Testing {

void EngineTest::SetUp() {
    m_savedAssetsRoot = Assets::Root();
    Trace::Reset();
    DataFolder::Set(m_data.Path());
    KeyValueStore::Instance().Open(m_data.Path() / KeyValueStore::kFileName);
    Engine::Init({std::make_unique<ManualClock>()});
}

void EngineTest::TearDown() {
    Engine::Shutdown();
    Trace::Reset();
    Assets::SetRoot(m_savedAssetsRoot);
}

void EngineTest::Step(double dt) {
    Engine::Step(dt);
}

void EngineTest::Advance(double seconds, double frameSeconds) {
    Engine::Advance(seconds, frameSeconds);
}

ManualClock& EngineTest::Clock() {
    ManualClock* clock = Engine::GetManualClock();
    // Throwing fails the test with a clear message instead of dereferencing null.
    if (!clock)
        throw std::logic_error("EngineTest runs on a ManualClock");
    return *clock;
}

}  // namespace Platform::Testing
