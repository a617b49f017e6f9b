// The fighters' looks are prepared behind the loading screen: a fresh
// player's first tutorial fight traces its render sequence's bar targets and
// one hand-off before the loading screen goes.

#include <chrono>
#include <iostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/e2e/KorvaneProcess.h"
#include "tests/support/GameServerProcess.h"
#include "tests/support/TempFolder.h"

namespace E2E {
namespace {

using namespace std::chrono_literals;

class RenderSequenceRoadTest : public ::testing::Test {
protected:
    void SetUp() override {
        TestSupport::GameServerConfig config;
        config.path = "/core/";
        std::string error;
        ASSERT_TRUE(server.Start(config, &error)) << error;
        data = temp.Path() / "data";
    }
    void TearDown() override {
        client.Stop();
        EXPECT_EQ(client.ExitCode(), 0);
        if (HasFailure())
            std::cerr << "---- client trace\n" << client.TraceText();
        server.Stop();
    }
    void Start() {
        const std::string url = server.Url();
        std::string error;
        ASSERT_TRUE(client.Start(
            data, {"--server", url, "--version-url", url, "--log-url", url, "--control"},
            temp.Path(), &error))
            << error;
        ASSERT_TRUE(client.AnswerConsent(&error)) << error;
    }
    // The sequence's hand-off, then the loading screen going after it.
    void WaitForHandOff(const std::string& sequence) {
        ASSERT_TRUE(client.WaitFor(
            [&](const Json& l) {
                return l.value("kind", "") == "init_sequence" &&
                       l.value("sequence", "") == sequence && l.value("state", "") == "hand_off";
            },
            60s));
        int frame = 0;
        for (const Json& line : client.Lines("init_sequence"))
            if (line.value("state", "") == "hand_off")
                frame = line.value("frame", 0);
        EXPECT_TRUE(client.WaitFor(
            [frame](const Json& l) {
                return l.value("kind", "") == "loading_screen" &&
                       l.value("state", "") == "removed" && l.value("frame", 0) >= frame;
            },
            20s));
        client.Stop();
    }
    std::vector<double> Bars(const std::string& sequence) const {
        std::vector<double> bars;
        for (const Json& line : client.Lines("init_sequence"))
            if (line.value("sequence", "") == sequence && line.contains("bar"))
                bars.push_back(line["bar"].get<double>());
        return bars;
    }
    size_t HandOffs(const std::string& sequence) const {
        size_t n = 0;
        for (const Json& line : client.Lines("init_sequence"))
            n += line.value("sequence", "") == sequence && line.value("state", "") == "hand_off";
        return n;
    }

    TestSupport::GameServerProcess server;
    Platform::Testing::TempFolder temp;
    std::filesystem::path data;
    KorvaneProcess client;
};

TEST_F(RenderSequenceRoadTest, TheFirstTutorialFightPreparesBothFightersBeforeItShows) {
    Start();
    ASSERT_TRUE(client.WaitForScene("combatLogic", 30s));
    WaitForHandOff("combat");
    EXPECT_EQ(Bars("combat"), (std::vector<double>{0.109, 0.379, 0.703, 0.919, 0.991}));
    EXPECT_EQ(HandOffs("combat"), 1u);
}

}  // namespace
}  // namespace E2E
