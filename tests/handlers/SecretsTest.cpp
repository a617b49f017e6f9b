// The account password and the web-payment token the server hands out reach
// the records that need them and nothing else: no log line at any level, no
// trace line, no file in the data folder holds them in the clear.

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "foundation/data/CharacterManager.h"
#include "foundation/data/GlobalInfo.h"
#include "foundation/settings/GameState.h"
#include "platform/core/Files.h"
#include "platform/core/Trace.h"
#include "tests/handlers/HandlerFixture.h"

namespace HandlerTest {
namespace {

constexpr const char* K_PASSWORD = "pw-5f1c9e2a";
constexpr const char* K_TOKEN = "jwt-77ab01cd";

class SecretsTest : public HandlerFixture {};

TEST_F(SecretsTest, PasswordAndWebTokenStayOutOfLogsTraceAndFiles) {
    Platform::Log::SetMinLevel(Platform::LogLevel::Debug);
    Platform::TraceCapture trace;
    const Json pack = Json::array(
        {Sub("s_update_password", {{"password", K_PASSWORD}}),
         Sub("s_update_xsolla_info", {{"user_jwt", K_TOKEN},
                                      {"subscription_payment_url", "https://pay.example/s"},
                                      {"subscription_active", true},
                                      {"has_bought_any_subscription", true}}),
         // Replies that log their whole map.
         Sub("s_talent_upgrade_petition", {{"password", K_PASSWORD}, {"user_jwt", K_TOKEN}}),
         Sub("s_update_combat_result", {{"token", K_TOKEN}}),
         // Malformed ones, whose warnings name the key.
         Sub("s_update_password", {{"password", Json::array({K_PASSWORD})}}),
         Sub("s_update_xsolla_info", {{"user_jwt", K_TOKEN}})});
    Deliver(pack);
    ASSERT_TRUE(Korvane::GameState::SaveState());

    EXPECT_EQ(Korvane::CharacterManager::Player.Password, K_PASSWORD);
    EXPECT_EQ(Korvane::GameState::GetUserPassword(), K_PASSWORD);
    EXPECT_EQ(Korvane::GlobalInfo::GetInstance().WebPaymentUserToken, K_TOKEN);

    ASSERT_FALSE(log.Entries().empty());
    for (const auto& entry : log.Entries()) {
        EXPECT_EQ(entry.message.find(K_PASSWORD), std::string::npos) << entry.message;
        EXPECT_EQ(entry.message.find(K_TOKEN), std::string::npos) << entry.message;
    }
    for (const auto& line : trace.Entries()) {
        EXPECT_EQ(line.line.find(K_PASSWORD), std::string::npos) << line.line;
        EXPECT_EQ(line.line.find(K_TOKEN), std::string::npos) << line.line;
    }
    size_t files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(DataDir())) {
        if (!entry.is_regular_file())
            continue;
        ++files;
        const auto bytes = Platform::Files::ReadAll(entry.path());
        ASSERT_TRUE(bytes.has_value()) << entry.path();
        EXPECT_EQ(bytes->find(K_PASSWORD), std::string::npos) << entry.path();
        EXPECT_EQ(bytes->find(K_TOKEN), std::string::npos) << entry.path();
    }
    EXPECT_GT(files, 0u) << "the settings were not written";
}

}  // namespace
}  // namespace HandlerTest
