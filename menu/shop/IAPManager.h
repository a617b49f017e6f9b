#pragma once
// The platform-store side of real-money purchases: registers the products
// with the store, keeps their localized prices, starts purchases, and hands
// every paid receipt to the game server until the server confirms it.
//
// Money already paid is never lost on the way:
//   1. the store delivers a paid purchase (ProcessPurchase), also one it kept
//      unfinished from an earlier run;
//   2. the receipt is written to the pending set (GameState's file, with its
//      store and account) before anything is sent;
//   3. "c_buy_in_app_purchase" goes out; the store transaction stays
//      unfinished;
//   4. only "s_receipt_processed_in_server" naming the receipt removes the
//      entry and finishes the store transaction.
// A crash anywhere in between repeats a step at the next start: the store
// delivers its unfinished transaction again, and after each sign-in (once the
// character data is in) the account's own pending entries are sent again,
// once per connection (SignInResend), each under the store and account it was
// bought under: the entry's store is written when the receipt is first
// recorded and never again. The server grants a receipt once, however often
// it arrives.
//
// The purchase under way, its overlay and its pending notice end only with
// the confirmation of its own receipt: the server confirms whatever it is
// sent, also receipts of earlier runs.
//
// One persistent instance; it registers as the protocol layer's IPurchases.

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "connection/IPurchases.h"
#include "foundation/ui/ServerWait.h"
#include "menu/shop/SignInResend.h"
#include "platform/core/Component.h"
#include "platform/core/Routine.h"
#include "platform/services/StoreService.h"

namespace Korvane {

struct InAppPurchaseType {
    std::string productId;
    Platform::EProductType productType = Platform::EProductType::CONSUMABLE;
};

class IAPManager : public Platform::Component, public IPurchases, public Platform::IStoreListener {
public:
    static constexpr std::string_view K_SUBSCRIPTION_ID = "subs_monthly";
    static constexpr std::string_view K_DEFAULT_STORE = "google_play";
    static constexpr std::string_view K_WEB_STORE = "xsolla";
    // How long a send's waiting overlay stays before the pending notice.
    static constexpr float K_SECONDS_TO_PENDING_NOTICE = 30.0f;

    // The products of the shop's configuration: the membership and every
    // product the server's consumable records sell.
    static std::vector<InAppPurchaseType> DefaultProducts();

    static IAPManager* GetInstance();
    static IAPManager* Instance() { return GetInstance(); }

    std::vector<InAppPurchaseType> googlePlayInApps = DefaultProducts();
    std::vector<InAppPurchaseType> iOSInApps;
    std::map<std::string, std::string> retrievedInAppPrices;

    // True from the start of a purchase until the server has processed its
    // receipt or the purchase failed.
    bool IsMakingPurchase = false;
    // Starts or ends the purchase under way (the web road starts its own).
    void SetMakingPurchase(bool making);
    // The purchase under way ends with the confirmation of receipt (the web
    // road's order id, known before it is paid).
    void ExpectReceipt(std::string_view receipt);
    // The receipt whose confirmation ends the purchase under way; "" while
    // the store has not delivered it.
    const std::string& ReceiptOfPurchase() const { return m_purchaseReceipt; }

    void InitializePurchasing();
    bool IsInitialized() const { return m_initialized; }
    // "" when the store gave no price for id.
    std::string GetLocalizedPriceByIAPId(std::string_view id) const;
    void BuyInAppPurchase(std::string_view productId);
    // Sends now, whether signed in or not (the protocol buffers it): the
    // overlay stays until its confirmation or the pending notice.
    void SendReceipt(std::string_view receipt, std::string_view store);
    // A recorded receipt: sent now when this connection is signed in and has
    // not sent it yet, else left to the resend after the next sign-in.
    void SendPendingReceipt(std::string_view receipt, std::string_view store);
    // StoreToUse, or "google_play" when it is empty.
    static std::string GetStoreName();
    // Sends the signed-in account's pending entries not sent on this
    // connection yet (and takes over entries of no account); nothing before
    // this connection's character data arrived.
    void SendReceiptsNotValidatedYetIfReady();
    void RestorePurchases();

    // IPurchases
    bool PurchaseUnderWay() const override { return IsMakingPurchase; }
    void ReceiptProcessedInServer(std::string_view receipt) override;

    // Platform::IStoreListener
    void OnInitialized(const std::vector<Platform::StoreProduct>& products) override;
    void OnInitializeFailed(const std::string& reason, const std::string& message) override;
    Platform::EPurchaseProcessingResult ProcessPurchase(
        const Platform::StorePurchase& purchase) override;
    void OnPurchaseFailed(const Platform::StoreProduct& product, const std::string& reason,
                          const std::string& message) override;
    void OnPurchaseDeferred(const Platform::StoreProduct& product) override;

    // The store transaction still waiting for the server's word on receipt;
    // "" when none.
    std::string TransactionOf(std::string_view receipt) const;
    bool IsSignedIn() const { return m_signIn.IsSignedIn(); }
    const SignInResend& SignIn() const { return m_signIn; }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    Platform::Routine PendingNoticeAfterTimeout();
    void UpdateSubscriptionTrialEligible(const Platform::StoreProduct& product);

    bool m_registered = false;
    bool m_initialized = false;
    bool m_initializing = false;
    std::vector<Platform::StoreProduct> m_products;
    // receipt -> store transaction, for the transactions delivered this run.
    std::map<std::string, std::string, std::less<>> m_transactions;
    int m_storeToUseListener = 0;
    SignInResend m_signIn;
    std::string m_purchaseProduct;
    std::string m_purchaseReceipt;
    // Sent and waiting for their confirmation under the overlay.
    std::set<std::string, std::less<>> m_awaiting;
    Platform::RoutineHandle m_pendingNotice;
    // Takes the server's error for a receipt sent: that purchase is over, and
    // the overlay must not wait for its confirmation.
    ServerWait m_receiptWait{"receipt"};
};

}  // namespace Korvane
