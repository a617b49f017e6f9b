#pragma once
// The platform store's in-app purchases: products with their localized
// prices, purchases, and the transactions the store keeps until the game
// says it has delivered them.
//
//   Store::Instance().Initialize({{"gems_1", EProductType::CONSUMABLE}}, listener);
//   ... listener.OnInitialized(products) in a later frame
//   Store::Instance().InitiatePurchase("gems_1");
//   ... listener.ProcessPurchase(purchase) -> PENDING keeps the transaction
//   Store::Instance().ConfirmPendingPurchase(purchase.transactionId);   // delivered
//
// A transaction the listener left pending is delivered again through
// ProcessPurchase after every initialisation, at each start of the app, until
// it is confirmed: that is what keeps a paid purchase from being lost.
//
// Every answer comes on the main thread in a later frame (ServiceCallbacks).
// The local store sells every product it was given (a chosen outcome per
// purchase: success, cancel, failure or pending approval), keeps its
// unfinished transactions in a file of the data folder, and can read its
// options from a JSON file there, so the executable can be steered from
// outside.

#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/services/ServiceCallbacks.h"

namespace Platform {

enum class EProductType { CONSUMABLE, NON_CONSUMABLE, SUBSCRIPTION };
// "Consumable", "NonConsumable", "Subscription".
const char* ProductTypeName(EProductType type);

struct ProductDefinition {
    std::string id;
    EProductType type = EProductType::CONSUMABLE;
};

struct StoreProduct {
    std::string id;
    EProductType type = EProductType::CONSUMABLE;
    std::string title;
    std::string localizedPriceString;
    bool availableToPurchase = true;
    // A subscription the player holds: its receipt; "" otherwise.
    std::string receipt;
    // The store's free-trial answer for a subscription: "true", "false" or
    // "unsupported".
    std::string freeTrial = "unsupported";
};

struct StorePurchase {
    std::string transactionId;
    std::string productId;
    // The proof of purchase, passed to the game server unchanged.
    std::string receipt;
};

enum class EPurchaseProcessingResult { COMPLETE, PENDING };

class IStoreListener {
public:
    virtual void OnInitialized(const std::vector<StoreProduct>& products) = 0;
    virtual void OnInitializeFailed(const std::string& reason, const std::string& message) = 0;
    // COMPLETE finishes the transaction; PENDING keeps it until
    // ConfirmPendingPurchase.
    virtual EPurchaseProcessingResult ProcessPurchase(const StorePurchase& purchase) = 0;
    virtual void OnPurchaseFailed(const StoreProduct& product, const std::string& reason,
                                  const std::string& message) = 0;
    // The purchase waits for an approval outside the app; it arrives through
    // ProcessPurchase once given, possibly in a later run.
    virtual void OnPurchaseDeferred(const StoreProduct& product) = 0;

protected:
    ~IStoreListener() = default;
};

class StoreService {
public:
    virtual ~StoreService() = default;
    // Registers the products and answers OnInitialized or OnInitializeFailed,
    // then delivers every unfinished transaction. The listener must stay
    // alive until Detach.
    virtual void Initialize(std::vector<ProductDefinition> products, IStoreListener* listener) = 0;
    // Forgets the listener; nothing owed to it is delivered any more.
    virtual void Detach(IStoreListener* listener) = 0;
    virtual void InitiatePurchase(const std::string& productId) = 0;
    // The game has delivered the transaction: the store forgets it.
    virtual void ConfirmPendingPurchase(const std::string& transactionId) = 0;
    // Restored purchases come through ProcessPurchase; done(ok, text) only
    // reports.
    virtual void RestorePurchases(std::function<void(bool ok, const std::string& result)> done) = 0;
};

class LocalStoreService : public StoreService {
public:
    enum class EOutcome { SUCCESS, CANCEL, FAILURE, PENDING };

    struct Options {
        EOutcome outcome = EOutcome::SUCCESS;
        bool initializeFails = false;
        // Listed products the store cannot sell.
        std::set<std::string> unavailable;
        // Subscriptions the player holds (their receipts are made up).
        std::set<std::string> heldSubscriptions;
        std::string freeTrial = "true";
        // A crash switch for kill tests: the process is killed outright when
        // the named point is reached ("store_answered": the transaction is
        // kept and about to be delivered; the game names its own points).
        std::string killAt;
        double delaySeconds = 0.0;
    };

    LocalStoreService();
    explicit LocalStoreService(Options options);
    ~LocalStoreService() override;

    void Initialize(std::vector<ProductDefinition> products, IStoreListener* listener) override;
    void Detach(IStoreListener* listener) override;
    void InitiatePurchase(const std::string& productId) override;
    void ConfirmPendingPurchase(const std::string& transactionId) override;
    void RestorePurchases(std::function<void(bool ok, const std::string& result)> done) override;

    Options& GetOptions() { return m_options; }
    // Reads options from a JSON file ("outcome": "success" | "cancel" |
    // "failure" | "pending", "initialize_fails", "unavailable",
    // "held_subscriptions", "free_trial", "kill_at"); false (logged) when
    // the file is absent or broken, the options are then unchanged.
    bool LoadOptionsFile(const std::filesystem::path& file);
    // Where the options are read from at each Initialize, when present.
    static std::filesystem::path OptionsFile();
    // Where the unfinished transactions are kept.
    static std::filesystem::path TransactionsFile();

    // The unfinished transactions, oldest first.
    std::vector<StorePurchase> Unfinished() const;
    std::size_t Pending() const { return m_callbacks.Pending(); }

private:
    const StoreProduct* FindProduct(std::string_view id) const;
    bool Keep(const StorePurchase& purchase);
    void Forget(const std::string& transactionId);
    void Deliver(const StorePurchase& purchase);
    std::vector<StorePurchase> ReadTransactions() const;
    bool WriteTransactions(const std::vector<StorePurchase>& list) const;

    Options m_options;
    IStoreListener* m_listener = nullptr;
    bool m_initialized = false;
    std::vector<StoreProduct> m_products;
    ServiceCallbacks m_callbacks{"Store"};
};

namespace Store {

// The installed service; a LocalStoreService until SetService is called.
StoreService& Instance();
// Installs a service; nullptr puts a fresh local service back.
void SetService(std::unique_ptr<StoreService> service);
// The installed service when it is the local one, else nullptr.
LocalStoreService* Local();
// The crash switch of kill tests: kills the process outright when the local
// store's options name point; nothing otherwise (and with any other store).
void KillPoint(std::string_view point);

}  // namespace Store
}  // namespace Platform
