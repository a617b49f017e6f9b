// The start-up consent answers survive the client being killed right after
// them: a phone ends an app without warning, and a new player must not be
// asked again.

#include <chrono>
#include <string>

#include <gtest/gtest.h>

#include "tests/e2e/RoadFixture.h"

namespace E2E {
namespace {

using namespace std::chrono_literals;

class ConsentRoadTest : public RoadTest {
protected:
    void ExpectNotShown(const char* screen) {
        for (const Json& shown : client.Lines("startup_screen"))
            EXPECT_NE(shown.value("name", ""), screen);
    }
};

TEST_F(ConsentRoadTest, AnswersGivenBeforeAKillAreNotAskedAgain) {
    StartClient();
    client.Kill();
    EXPECT_EQ(client.ExitCode(), 128 + 9);

    Launch();
    ASSERT_TRUE(client.WaitForScene("connection", 30s));
    // A later command's answer: every trace line of the start is read.
    ASSERT_TRUE(Ok({{"cmd", "sleep"}, {"seconds", 1}}));
    ExpectNotShown("TOSAndPrivacy");
    ExpectNotShown("Coppa");
}

TEST_F(ConsentRoadTest, TermsAcceptedBeforeAKillLeaveOnlyTheAgeQuestion) {
    Launch();
    ASSERT_TRUE(Click("TOSAndPrivacy/Panel/AcceptButton", 20));
    ASSERT_TRUE(Ok({{"cmd", "wait"}, {"path", "Coppa/Panel/OlderButton"}, {"timeout_s", 20}}));
    client.Kill();

    Launch();
    ASSERT_TRUE(Ok({{"cmd", "wait"}, {"path", "Coppa/Panel/OlderButton"}, {"timeout_s", 20}}));
    ExpectNotShown("TOSAndPrivacy");
}

}  // namespace
}  // namespace E2E
