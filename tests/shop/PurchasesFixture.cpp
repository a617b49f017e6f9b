/*
 * Plays both ends of a purchase for the tests: a local store answers the manager's calls, and a
 * scripted socket stands in for the server. Control moves through Step() and socket->Deliver();
 * afterwards a test reads socket->emits for what was sent and the receipts file for what was kept.
 * SetUp() and Restart() both end in CreateManager(), so a test can buy right after either of them.
 */
#include "tests/shop/PurchasesFixture.h"

#include "foundation/data/GlobalInfo.h"
#include "foundation/settings/GameState.h"
#include "platform/core/GameObject.h"

namespace Korvane::Testing {

void PurchasesFixture::SetUp() {
    SignedInFixture::SetUp();
    // A fatal failure in the base SetUp() returns from that function only; without this check the
    // lines below would run on a broken sign-in.
    if (HasFatalFailure())
        return;
    GameState::SetUserId("acct-A");
    // GlobalInfo is a singleton, so a store named in an earlier test would carry over.
    GlobalInfo::GetInstance().StoreToUse.clear();
    Platform::Store::SetService(nullptr);
    CreateManager();
}

void PurchasesFixture::TearDown() {
    Platform::Store::SetService(nullptr);
    SignedInFixture::TearDown();
}

void PurchasesFixture::CreateManager() {
    purchases = Platform::GameObject::Create("IAPManager")->AddComponent<IAPManager>().Get();
    Step();  // Start: the store initialises
    Step();  // the store's answer
    ASSERT_TRUE(purchases->IsInitialized());
}

void PurchasesFixture::Restart() {
    Platform::Destroy(purchases->GetGameObject());
    Step();
    ASSERT_EQ(IAPManager::GetInstance(), nullptr);
    // A new run starts with nothing waiting to be sent again.
    core->ResetCommandsBuffer();
    // Copied before SetService() replaces the service that holds them.
    const auto options = Store().GetOptions();
    Platform::Store::SetService(std::make_unique<Platform::LocalStoreService>(options));
    CreateManager();
}

void PurchasesFixture::Deliver(const Json& subcommands) {
    // Takes the next number in sequence: with Ack() at 7 the pack goes out as 8.
    socket->Deliver("subcommands_pack",
                    Json::array({Json{{"seq", core->Ack() + 1}, {"subcommands", subcommands}}}));
}

void PurchasesFixture::CharacterDataArrives() {
    Deliver(Json::array({Sub("trigger_get_my_character_data_sent")}));
}

void PurchasesFixture::StoreToUse(const std::string& store) {
    Deliver(Json::array({Sub("s_update_store_to_use", {{"store", store}})}));
}

void PurchasesFixture::Confirm(const std::string& receipt) {
    Deliver(Json::array({Sub("s_receipt_processed_in_server", {{"receipt", receipt}})}));
}

std::vector<Json> PurchasesFixture::TakeBuys() {
    std::vector<Json> out;
    for (const auto& e : socket->emits) {
        if (e.event == "command" && e.data.value("command", "") == "c_buy_in_app_purchase")
            out.push_back(e.data.contains("data") ? e.data["data"] : e.data);
    }
    // Drops the other commands too, so look at those before calling this.
    socket->emits.clear();
    return out;
}

PendingReceiptsFile::Entries PurchasesFixture::Entries() const {
    // A read that gives no value counts as no entries.
    return PendingReceiptsFile::ReadEntries(GameState::ReceiptsPath())
        .value_or(PendingReceiptsFile::Entries{});
}

void PurchasesFixture::WriteEntries(const PendingReceiptsFile::Entries& entries) const {
    ASSERT_TRUE(PendingReceiptsFile::Write(GameState::ReceiptsPath(), entries));
}

void PurchasesFixture::AckAll() {
    socket->Deliver("ack_sent_from_server", Json::array({Json{{"last_ack", core->Seq()}}}));
    ASSERT_TRUE(core->GetCommandsBuffer().Empty());
}

void PurchasesFixture::Reconnect() {
    core->Disconnect();
    Step();  // the socket layer rebuilds its socket
    ASSERT_NE(socket, nullptr);
    socket->RaiseConnect();
    socket->Deliver("s_login", Json::array({Json{{"seq", core->Ack() + 1}}}));
    ASSERT_TRUE(core->IsLoggedIn());
}

void PurchasesFixture::Buy(const std::string& id) {
    purchases->BuyInAppPurchase(id);
    Step();
}

}  // namespace Korvane::Testing
