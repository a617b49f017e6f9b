/*
 * Plays an app store on the local machine: it sells the products given to Initialize with the
 * outcome the options choose, and tells one listener the result through m_callbacks in a later
 * frame. A paid purchase is written to the transactions file before the listener hears of it, and
 * is removed when ProcessPurchase returns COMPLETE or ConfirmPendingPurchase is called. What is
 * still in the file is delivered again after a successful initialisation and by RestorePurchases.
 * Initialize has to come first, since purchases fail until its answer has set m_initialized.
 * Transactions are not held in memory between steps; the file is read afresh.
 */
#include "platform/services/StoreService.h"

#include <csignal>
#include <cstdint>
#include <random>
#include <utility>

#include <nlohmann/json.hpp>

#include "platform/core/Files.h"
#include "platform/core/Log.h"
#include "platform/services/OptionsFile.h"
#include "platform/services/ServiceSlot.h"

namespace Platform {
namespace {

constexpr const char* kTag = "Store";

// Fills the sixteen digits from the right, one per four bits, so the length is fixed: 0x1f gives
// fourteen zeros and then 1f.
std::string Hex(uint64_t value) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out(16, '0');
    for (int i = 15; i >= 0; --i, value >>= 4) out[i] = kDigits[value & 0xf];
    return out;
}

// Unique across runs: a transaction kept in the file must never meet a new
// one of the same id.
std::string NewTransactionId() {
    static std::mt19937_64 generator{std::random_device{}()};
    return "GPA." + Hex(generator());
}

// A missing key and a value that is not a string both read as empty, so callers cannot tell them
// from a real empty string.
std::string Text(const nlohmann::json& object, const char* key) {
    auto it = object.find(key);
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace

const char* ProductTypeName(EProductType type) {
    switch (type) {
        case EProductType::CONSUMABLE:
            return "Consumable";
        case EProductType::NON_CONSUMABLE:
            return "NonConsumable";
        case EProductType::SUBSCRIPTION:
            return "Subscription";
    }
    return "Consumable";
}

LocalStoreService::LocalStoreService() : LocalStoreService(Options{}) {}
LocalStoreService::LocalStoreService(Options options) : m_options(std::move(options)) {}
LocalStoreService::~LocalStoreService() = default;

std::filesystem::path LocalStoreService::OptionsFile() {
    return DataFolder::Get() / "local-store.json";
}

std::filesystem::path LocalStoreService::TransactionsFile() {
    return DataFolder::Get() / "local-store-transactions.json";
}

bool LocalStoreService::LoadOptionsFile(const std::filesystem::path& file) {
    const std::optional<nlohmann::json> read = ReadOptionsFile(file, kTag);
    if (!read)
        return false;
    const nlohmann::json& json = *read;
    // Changes go to a copy, so an unknown outcome further down returns with m_options untouched.
    Options options = m_options;
    const std::string outcome = Text(json, "outcome");
    // A file without an outcome sets SUCCESS, even when the options held another one before.
    if (outcome == "success" || outcome.empty()) {
        options.outcome = EOutcome::SUCCESS;
    } else if (outcome == "cancel") {
        options.outcome = EOutcome::CANCEL;
    } else if (outcome == "failure") {
        options.outcome = EOutcome::FAILURE;
    } else if (outcome == "pending") {
        options.outcome = EOutcome::PENDING;
    } else {
        Log::Warning(kTag, "unknown outcome \"" + outcome + "\"; options ignored");
        return false;
    }
    if (auto it = json.find("initialize_fails"); it != json.end() && it->is_boolean())
        options.initializeFails = it->get<bool>();
    // An array in the file replaces the whole set, while an absent one keeps it: ["a", 5] leaves
    // just a, and [] empties the set.
    for (const char* key : {"unavailable", "held_subscriptions"}) {
        auto it = json.find(key);
        if (it == json.end() || !it->is_array())
            continue;
        auto& set = std::string_view(key) == "unavailable" ? options.unavailable
                                                           : options.heldSubscriptions;
        set.clear();
        for (const auto& id : *it)
            if (id.is_string())
                set.insert(id.get<std::string>());
    }
    if (json.contains("free_trial"))
        options.freeTrial = Text(json, "free_trial");
    // Unlike the free trial, this is taken even when the key is absent, which turns the kill
    // switch off.
    options.killAt = Text(json, "kill_at");
    m_options = std::move(options);
    return true;
}

void LocalStoreService::Initialize(std::vector<ProductDefinition> products,
                                   IStoreListener* listener) {
    m_listener = listener;
    // The check keeps a run without the file free of the warning ReadOptionsFile logs for a
    // missing one.
    if (std::filesystem::exists(OptionsFile()))
        LoadOptionsFile(OptionsFile());
    m_products.clear();
    for (const auto& definition : products) {
        StoreProduct product;
        product.id = definition.id;
        product.type = definition.type;
        product.title = definition.id;
        product.localizedPriceString = "0.99 USD";
        // Fixed here for each product: a later change to the unavailable set counts from the next
        // Initialize, while the outcome is read at each purchase.
        product.availableToPurchase = !m_options.unavailable.count(definition.id);
        if (definition.type == EProductType::SUBSCRIPTION) {
            product.freeTrial = m_options.freeTrial;
            if (m_options.heldSubscriptions.count(definition.id))
                product.receipt =
                    R"({"orderId":"GPA.subscription","productId":")" + definition.id + R"("})";
        }
        m_products.push_back(std::move(product));
    }
    Log::Info(kTag, "initialising with " + std::to_string(m_products.size()) + " products");
    m_callbacks.Post(m_options.delaySeconds, [this] {
        if (!m_listener)
            return;
        if (m_options.initializeFails) {
            m_initialized = false;
            m_listener->OnInitializeFailed("PurchasingUnavailable", "the local store is off");
            return;
        }
        m_initialized = true;
        m_listener->OnInitialized(m_products);
        // Unfinished transactions of this or an earlier run, as a real store
        // hands them over after each initialisation.
        for (const StorePurchase& purchase : ReadTransactions()) {
            if (!m_listener)
                return;
            Log::Info(kTag, "delivering an unfinished transaction again");
            Deliver(purchase);
        }
    });
}

// Does nothing for a listener that a later Initialize has replaced. Otherwise the answers still
// waiting are dropped; a purchase among them has not been kept yet, as that happens on delivery.
void LocalStoreService::Detach(IStoreListener* listener) {
    if (m_listener == listener) {
        m_listener = nullptr;
        m_callbacks.Cancel();
    }
}

// The pointer goes into m_products and holds until the next Initialize rebuilds it.
const StoreProduct* LocalStoreService::FindProduct(std::string_view id) const {
    for (const auto& product : m_products)
        if (product.id == id)
            return &product;
    return nullptr;
}

void LocalStoreService::InitiatePurchase(const std::string& productId) {
    m_callbacks.Post(m_options.delaySeconds, [this, productId] {
        if (!m_listener)
            return;
        const StoreProduct* product = FindProduct(productId);
        // A known product goes back to the listener as it is; for an unknown id, a blank one
        // carrying just the id takes its place.
        if (!m_initialized || !product || !product->availableToPurchase) {
            StoreProduct unknown;
            unknown.id = productId;
            m_listener->OnPurchaseFailed(product ? *product : unknown, "ProductUnavailable",
                                         "the store cannot sell this product");
            return;
        }
        // Only SUCCESS goes on past the switch; the other outcomes return before a transaction id
        // is made, so nothing of them reaches the file.
        switch (m_options.outcome) {
            case EOutcome::CANCEL:
                Log::Info(kTag, "purchase cancelled by the player");
                m_listener->OnPurchaseFailed(*product, "UserCancelled", "");
                return;
            case EOutcome::FAILURE:
                Log::Info(kTag, "purchase declined");
                m_listener->OnPurchaseFailed(*product, "PaymentDeclined",
                                             "the payment was declined");
                return;
            case EOutcome::PENDING:
                Log::Info(kTag, "purchase waits for an approval");
                m_listener->OnPurchaseDeferred(*product);
                return;
            case EOutcome::SUCCESS:
                break;
        }
        StorePurchase purchase;
        purchase.transactionId = NewTransactionId();
        purchase.productId = productId;
        purchase.receipt = nlohmann::json{{"orderId", purchase.transactionId},
                                          {"productId", productId},
                                          {"purchaseToken", Hex(std::random_device{}())}}
                               .dump();
        // Paid: kept before anyone hears of it, as the store's own records are.
        if (!Keep(purchase))
            Log::Error(kTag, "the transaction could not be kept; delivered all the same");
        // Sits between keeping and delivering: a run killed here leaves the kept purchase in the
        // file, and the next successful initialisation delivers it.
        Store::KillPoint("store_answered");
        Log::Info(kTag, "purchase of " + productId + " paid");
        Deliver(purchase);
    });
}

// Needs a listener, so callers check m_listener first. With a result other than COMPLETE the
// transaction stays in the file until ConfirmPendingPurchase.
void LocalStoreService::Deliver(const StorePurchase& purchase) {
    if (m_listener->ProcessPurchase(purchase) == EPurchaseProcessingResult::COMPLETE)
        Forget(purchase.transactionId);
}

void LocalStoreService::ConfirmPendingPurchase(const std::string& transactionId) {
    Log::Info(kTag, "transaction finished");
    Forget(transactionId);
}

void LocalStoreService::RestorePurchases(
    std::function<void(bool ok, const std::string& result)> done) {
    m_callbacks.Post(m_options.delaySeconds, [this, done = std::move(done)] {
        for (const StorePurchase& purchase : ReadTransactions()) {
            // Leaves the loop, not the delivery, so done is still called when the listener is
            // gone.
            if (!m_listener)
                break;
            Deliver(purchase);
        }
        if (done)
            done(true, "True");
    });
}

std::vector<StorePurchase> LocalStoreService::Unfinished() const {
    return ReadTransactions();
}

std::vector<StorePurchase> LocalStoreService::ReadTransactions() const {
    std::vector<StorePurchase> out;
    auto bytes = Files::ReadAll(TransactionsFile());
    if (!bytes)
        return out;
    // Parsing without exceptions turns bad syntax into a discarded value, which takes the same
    // path as valid JSON that is not an array.
    const nlohmann::json json = nlohmann::json::parse(*bytes, nullptr, false);
    if (!json.is_array()) {
        // Moved aside, so the next write cannot overwrite what it still holds.
        if (auto aside = Files::MoveAside(TransactionsFile()))
            Log::Error(kTag, "the transactions file is damaged; kept as " + aside->string());
        else
            Log::Error(kTag, "the transactions file is damaged and cannot be kept aside");
        return out;
    }
    for (const auto& item : json) {
        if (!item.is_object())
            continue;
        StorePurchase purchase{Text(item, "transaction_id"), Text(item, "product_id"),
                               Text(item, "receipt")};
        // Forget matches by id alone, so an entry without one could not be finished.
        if (!purchase.transactionId.empty())
            out.push_back(std::move(purchase));
    }
    return out;
}

// Replaces the file's whole content, so list has to hold each transaction that should remain. A
// missing file passes the check below.
bool LocalStoreService::WriteTransactions(const std::vector<StorePurchase>& list) const {
    // A damaged file that could not be moved aside is never overwritten.
    if (auto bytes = Files::ReadAll(TransactionsFile());
        bytes && !nlohmann::json::parse(*bytes, nullptr, false).is_array()) {
        Log::Error(kTag, "the damaged transactions file is still there; not overwritten");
        return false;
    }
    nlohmann::json json = nlohmann::json::array();
    for (const auto& purchase : list)
        json.push_back({{"transaction_id", purchase.transactionId},
                        {"product_id", purchase.productId},
                        {"receipt", purchase.receipt}});
    return Files::WriteAtomically(TransactionsFile(), json.dump());
}

bool LocalStoreService::Keep(const StorePurchase& purchase) {
    auto list = ReadTransactions();
    list.push_back(purchase);
    return WriteTransactions(list);
}

// Writes only when an entry was removed, so an unknown or already finished id leaves the file
// alone. After a failed write the entry is still there to be delivered again.
void LocalStoreService::Forget(const std::string& transactionId) {
    auto list = ReadTransactions();
    const auto before = list.size();
    std::erase_if(list, [&](const StorePurchase& purchase) {
        return purchase.transactionId == transactionId;
    });
    if (list.size() != before && !WriteTransactions(list))
        Log::Error(kTag, "the finished transaction could not be forgotten");
}

namespace Store {
StoreService& Instance() {
    return ServiceSlot<StoreService, LocalStoreService>::Instance();
}

void SetService(std::unique_ptr<StoreService> service) {
    ServiceSlot<StoreService, LocalStoreService>::Set(std::move(service));
}

LocalStoreService* Local() {
    return ServiceSlot<StoreService, LocalStoreService>::Local();
}

// Local() makes the local store if no service exists yet; with another service installed it is
// null and nothing happens. An empty killAt matches no point.
void KillPoint(std::string_view point) {
    LocalStoreService* local = Local();
    if (!local || local->GetOptions().killAt.empty() || local->GetOptions().killAt != point)
        return;
    Log::Warning(kTag, "crash switch: killed at " + std::string(point));
    // SIGKILL cannot be caught, so the process ends without running destructors or exit handlers.
    std::raise(SIGKILL);
}

}  // namespace Store
}  // namespace Platform
