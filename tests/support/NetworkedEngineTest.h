#pragma once
// An engine fixture whose frames also run the network loop, for tests that
// talk to a real local server: RunUntil steps frames until a condition holds
// or a real-time limit passes.

#include <chrono>

#include "platform/net/IoLoop.h"
#include "tests/support/EngineTest.h"

namespace Platform::Testing {

class NetworkedEngineTest : public EngineTest {
protected:
    template <class Predicate>
    bool RunUntil(Predicate done, std::chrono::milliseconds limit = std::chrono::seconds(15)) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (!done()) {
            if (std::chrono::steady_clock::now() >= deadline)
                return false;
            Step();
            Platform::Net::RunFor(std::chrono::milliseconds(2));
        }
        return true;
    }
};

}  // namespace Platform::Testing
