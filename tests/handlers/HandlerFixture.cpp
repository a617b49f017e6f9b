/*
 * Wraps the signed-in base fixture: SetUp signs in and then wipes what that wrote, Deliver numbers
 * a pack and hands it to the scripted socket, and Errors picks the error entries out of the
 * captured log.
 */
#include "tests/handlers/HandlerFixture.h"

#include "combat/data/CombatActionsLogger.h"
#include "combat/data/CombatStatus.h"
#include "connection/ConnectionManager.h"
#include "items/data/ForgeShadersData.h"

namespace HandlerTest {

void HandlerFixture::ResetGameData() {
    SignedInFixture::ResetGameData();
    using namespace Korvane;
    CombatActionsLogger::GetInstance()->ClearAttacksList();
    CombatStatus::SetCombatActive(false);
    ForgeShadersData::rimColors.clear();
    ConnectionManager::email.clear();
}

void HandlerFixture::SetUp() {
    SignedInFixture::SetUp();
    // A fatal failure in the base only returns from the base's own SetUp, so it is checked here
    // before anything below runs.
    if (HasFatalFailure())
        return;
    // What sign-in wrote is not the test's business.
    ResetGameData();
    log.Clear();
}

void HandlerFixture::Deliver(const Json& subcommands) {
    // One past the last acknowledged pack: with Ack() at 4 this goes out as 5.
    socket->Deliver("subcommands_pack",
                    Json::array({Json{{"seq", core->Ack() + 1}, {"subcommands", subcommands}}}));
}

std::vector<std::string> HandlerFixture::Errors() const {
    std::vector<std::string> out;
    for (const auto& e : log.Entries()) {
        if (e.level == Platform::LogLevel::Error)
            out.push_back(e.tag + ": " + e.message);
    }
    return out;
}

}  // namespace HandlerTest
