// "s_delete_account": the server deleted the account, so the client signs
// out as on a logout: the overlay goes, the stored identity is dropped, the
// server is asked to forget this device, and its answer takes the client back
// to the connection scene.

#include <gtest/gtest.h>

#include "connection/ConnectionManager.h"
#include "foundation/settings/GameState.h"
#include "foundation/ui/WaitingUI.h"
#include "tests/handlers/HandlerFixture.h"

namespace HandlerTest {
namespace {

class AccountDeletionTest : public HandlerFixture {};

TEST_F(AccountDeletionTest, SignsOutAndAsksTheServerToForgetTheDevice) {
    using Korvane::GameState;
    GameState::SetUserId("U-1");
    GameState::SetUserPassword("pw-1");
    GameState::SetUserEmail("hero@example.test");
    Korvane::ConnectionManager::email = "hero@example.test";
    Korvane::WaitingUI::GetInstance()->ShowWaitingUI(true);
    socket->emits.clear();

    Deliver(Json::array({Sub("s_delete_account")}));

    EXPECT_FALSE(Korvane::WaitingUI::GetInstance()->IsActive());
    EXPECT_EQ(GameState::GetUserId(), "");
    EXPECT_EQ(GameState::GetUserPassword(), "");
    EXPECT_EQ(GameState::GetUserEmail(), "");
    EXPECT_EQ(Korvane::ConnectionManager::email, "");
    EXPECT_EQ(socket->CommandsSent(), std::vector<std::string>{"c_delete_device_info"});
    EXPECT_TRUE(Korvane::ConnectionManager::Instance()->IsLogoutPending());
    EXPECT_EQ(HandlerWarnings(), std::vector<std::string>{});
}

}  // namespace
}  // namespace HandlerTest
