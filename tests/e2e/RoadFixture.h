#pragma once
// What every road test starts from: the local game server on "/core/", a
// fresh data folder, the real client played through --control, and on a
// failure the client's trace and log on stderr.
//
//   class ShopRoadTest : public E2E::RoadTest {};
//   TEST_F(ShopRoadTest, ...) {
//       SignIn({{"id", "5f0c..."}, {"password", "pw-..."}, {"tutorial_done", true}});
//       WaitForMenu();
//       ASSERT_TRUE(Click("PermanentCanvas/DropDownMenu/StoreButton"));
//   }

#include <chrono>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/e2e/KorvaneProcess.h"
#include "tests/support/GameServerProcess.h"
#include "tests/support/TempFolder.h"

namespace E2E {

class RoadTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The server, version and log addresses of the local server.
    std::vector<std::string> ServerArgs() const;
    // Starts the client with the server's addresses, --control and extra.
    void Launch(const std::vector<std::string>& extra = {});
    // Launches it and answers the consent screens of a first start.
    void StartClient(const std::vector<std::string>& extra = {});
    // Adds the account to the server ("id" and "password" required), stores
    // its credentials as a returning player's and starts the client.
    void SignIn(const Json& account, const std::vector<std::string>& extra = {});
    // Waits until the menu has run its start and its loading screen has gone,
    // so taps reach it.
    void WaitForMenu(std::chrono::milliseconds limit = std::chrono::seconds(60));

    // One control command expected to succeed.
    bool Ok(const Json& command, std::chrono::milliseconds limit = std::chrono::seconds(40));
    // Taps the object at path once it can be tapped (waiting up to timeout_s).
    bool Click(const std::string& path, double timeout_s = 30);
    // From the menu, the way a player opens the first chapter's map: the top
    // menu's fight button, the campaign, the chapter and its play button.
    bool OpenFirstChapterMap();
    // The text shown by the object at path, or "".
    std::string ReadText(const std::string& path);
    // Waits, inside the client, for a trace line of that kind.
    bool WaitTrace(const std::string& kind, double timeout_s = 30);
    // ... whose fields hold these values.
    bool WaitTrace(const std::string& kind, const Json& fields, double timeout_s = 30);

    // In a fight: holds the left stick pushed by (dx, dy) pixels for that
    // long, so the player walks.
    bool Walk(double dx, double dy, double seconds);

    // The data of the commands of that name the client sent (first sendings).
    std::vector<Json> Sent(const std::string& name) const;
    // The frame of the first command of that name sent, or -1.
    long long SentFrame(const std::string& name) const;
    // The live render targets whose names begin with prefix ("CreationPlayer."),
    // written as PNG by --control now: file bytes by the name's part after the
    // first ".", e.g. "HeadDiffuse".
    std::map<std::string, std::string> WriteTargets(const std::string& prefix);
    // A server pack holding that subcommand arrived at or after the frame.
    bool PackReceivedAfter(const std::string& subcommand, long long frame) const;

    TestSupport::GameServerProcess server;
    Platform::Testing::TempFolder temp;
    std::filesystem::path data;
    KorvaneProcess client;
};

}  // namespace E2E
