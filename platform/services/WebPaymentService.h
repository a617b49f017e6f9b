#pragma once
// The outside web-payment service: prices of its catalogue and plans, orders
// for an item, the payment page and the order status. The player pays on the
// service's page; the game only learns that an order is paid by asking its
// status.
//
//   WebPayment::Instance().SetToken(jwt);
//   WebPayment::Instance().CreateOrder("gems_pack_1", onOrder, onError);
//   ... onOrder({orderId, paymentToken}) in a later frame
//   WebPayment::Instance().OpenPurchaseUi(order.paymentToken);
//   WebPayment::Instance().CheckOrderStatus(order.orderId, onStatus, onError);
//
// Every answer comes on the main thread in a later frame (ServiceCallbacks).
// The player's token and an order's payment token are secrets: they are
// never logged. The local service prices a fixed catalogue, numbers its
// orders across runs (kept in a file of the data folder) and answers a
// status chosen by the options: tests set them, the executable reads them
// from a JSON file in the data folder.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/services/ServiceCallbacks.h"

namespace Platform {

struct WebPaymentPackage {
    std::string sku;
    // Absent: the package has no price.
    std::optional<std::string> amount;
    std::string currency;
};

struct WebPaymentPlan {
    std::string planId;
    // Absent: the plan has no charge.
    std::optional<float> chargeAmount;
    std::string currency;
};

struct WebPaymentOrder {
    int64_t orderId = 0;
    std::string paymentToken;
};

class WebPaymentService {
public:
    using ErrorCallback = std::function<void(const std::string& message)>;

    virtual ~WebPaymentService() = default;

    virtual void SetToken(const std::string& jwt) = 0;
    virtual bool HasToken() const = 0;
    virtual void GetVirtualCurrencyPackages(
        int limit, int offset, std::function<void(const std::vector<WebPaymentPackage>&)> done) = 0;
    virtual void GetSubscriptionPlans(
        int limit, int offset, std::function<void(const std::vector<WebPaymentPlan>&)> done) = 0;
    virtual void CreateOrder(const std::string& sku,
                             std::function<void(const WebPaymentOrder&)> done,
                             ErrorCallback error) = 0;
    // Opens the payment page of the order (the service's in-app browser).
    virtual void OpenPurchaseUi(const std::string& paymentToken) = 0;
    // The status text of the order ("created", "paid", "done", "canceled" ...).
    virtual void CheckOrderStatus(int64_t orderId,
                                  std::function<void(const std::string& status)> done,
                                  ErrorCallback error) = 0;
    virtual void CloseInAppBrowser() = 0;
};

class LocalWebPaymentService : public WebPaymentService {
public:
    struct Options {
        // The status every query answers; "paid" is given only from the
        // paidAfterQueries-th query of an order in this run on.
        std::string status = "paid";
        int paidAfterQueries = 1;
        bool orderFails = false;
        bool statusFails = false;
        std::vector<WebPaymentPackage> packages = {{"gems_pack_1", "0.99", "USD"},
                                                   {"gems_pack_2", "4.99", "USD"}};
        std::vector<WebPaymentPlan> plans = {{"monthly", 4.99f, "USD"}};
    };

    LocalWebPaymentService();
    explicit LocalWebPaymentService(Options options);

    void SetToken(const std::string& jwt) override;
    bool HasToken() const override { return !m_token.empty(); }
    void GetVirtualCurrencyPackages(
        int limit, int offset,
        std::function<void(const std::vector<WebPaymentPackage>&)> done) override;
    void GetSubscriptionPlans(
        int limit, int offset,
        std::function<void(const std::vector<WebPaymentPlan>&)> done) override;
    void CreateOrder(const std::string& sku, std::function<void(const WebPaymentOrder&)> done,
                     ErrorCallback error) override;
    void OpenPurchaseUi(const std::string& paymentToken) override;
    void CheckOrderStatus(int64_t orderId, std::function<void(const std::string& status)> done,
                          ErrorCallback error) override;
    void CloseInAppBrowser() override;

    Options& GetOptions() { return m_options; }
    // Reads "status", "paid_after_queries", "order_fails", "status_fails"
    // from a JSON file; false (logged) when absent or broken, the options
    // are then unchanged.
    bool LoadOptionsFile(const std::filesystem::path& file);
    static std::filesystem::path OptionsFile();
    // The last order number given, kept across runs.
    static std::filesystem::path OrdersFile();

    int PagesOpened() const { return m_pagesOpened; }
    int StatusQueries() const { return m_statusQueries; }
    std::size_t Pending() const { return m_callbacks.Pending(); }

private:
    int64_t NextOrderId();

    Options m_options;
    std::string m_token;
    int m_pagesOpened = 0;
    int m_statusQueries = 0;
    std::vector<std::pair<int64_t, int>> m_queriesByOrder;
    ServiceCallbacks m_callbacks{"WebPayment"};
};

namespace WebPayment {
// The installed service; a LocalWebPaymentService until SetService is called.
WebPaymentService& Instance();
// Installs a service; nullptr puts a fresh local service back.
void SetService(std::unique_ptr<WebPaymentService> service);
// The installed service when it is the local one, else nullptr.
LocalWebPaymentService* Local();
}  // namespace WebPayment

}  // namespace Platform
