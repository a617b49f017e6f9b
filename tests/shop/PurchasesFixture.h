#pragma once
// The purchase tests' fixture: signed in on a scripted socket as account
// "acct-A", a fresh local store, and the purchase manager created and
// initialised. Restart() is a new run on the same data folder: a new store
// service and a new manager, as after the app was killed.

#include <string>
#include <vector>

#include "foundation/settings/PendingReceiptsFile.h"
#include "menu/shop/IAPManager.h"
#include "platform/services/StoreService.h"
#include "tests/support/DispatchSupport.h"

namespace Korvane::Testing {

class PurchasesFixture : public SignedInFixture {
protected:
    using Entry = PendingReceiptsFile::Entry;
    using EEntryState = PendingReceiptsFile::EEntryState;

    void SetUp() override;
    void TearDown() override;

    void Deliver(const Json& subcommands);
    // "trigger_get_my_character_data_sent": the end of the sign-in's data.
    void CharacterDataArrives();
    void StoreToUse(const std::string& store);
    void Confirm(const std::string& receipt);

    // The data of every "c_buy_in_app_purchase" sent, in order; cleared.
    std::vector<Json> TakeBuys();
    PendingReceiptsFile::Entries Entries() const;
    void WriteEntries(const PendingReceiptsFile::Entries& entries) const;

    Platform::LocalStoreService& Store() const { return *Platform::Store::Local(); }
    // A new run: the old manager and store are gone, new ones start (the
    // store with the same options), and nothing waits in the resend buffer.
    void Restart();
    // The server acknowledges every command sent so far.
    void AckAll();
    // The socket lost and rebuilt, and signed in again (no character data yet).
    void Reconnect();
    // Buys id and lets the store answer.
    void Buy(const std::string& id);

    IAPManager* purchases = nullptr;

private:
    void CreateManager();
};

}  // namespace Korvane::Testing
