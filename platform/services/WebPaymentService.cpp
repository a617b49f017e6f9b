/*
 * Answers payment requests inside the process, from the options and a few counters, with no
 * network call. Each request that takes callbacks works out its answer at once and posts it with
 * zero delay, so the callback runs after the call has returned. A posted answer holds its own copy
 * of the data, so changing the options later does not alter it. SetToken has to come before
 * CreateOrder, while CheckOrderStatus counts queries per order so that an order can stay unpaid
 * for a while. The functions at the end hand out the installed service.
 */
#include "platform/services/WebPaymentService.h"

#include <algorithm>
#include <random>
#include <utility>

#include <nlohmann/json.hpp>

#include "platform/core/Files.h"
#include "platform/core/Log.h"
#include "platform/services/OptionsFile.h"
#include "platform/services/ServiceSlot.h"

namespace Platform {
namespace {

constexpr const char* kTag = "WebPayment";

// The generator is seeded once per process and shared by later calls. Masking with 0xf leaves an
// index from 0 to 15, always inside the digit table: 0x2b gives 11, the digit "b".
std::string NewPaymentToken() {
    static std::mt19937_64 generator{std::random_device{}()};
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out = "webpaytoken-";
    for (int i = 0; i < 24; ++i) out += kDigits[generator() & 0xf];
    return out;
}

}  // namespace

LocalWebPaymentService::LocalWebPaymentService() : LocalWebPaymentService(Options{}) {}
LocalWebPaymentService::LocalWebPaymentService(Options options) : m_options(std::move(options)) {
    // Read after the given options are stored, so a key in the file wins over the value passed in
    // and the rest stay as passed.
    if (std::filesystem::exists(OptionsFile()))
        LoadOptionsFile(OptionsFile());
}

std::filesystem::path LocalWebPaymentService::OptionsFile() {
    return DataFolder::Get() / "local-web-payment.json";
}

std::filesystem::path LocalWebPaymentService::OrdersFile() {
    return DataFolder::Get() / "local-web-payment-orders.json";
}

bool LocalWebPaymentService::LoadOptionsFile(const std::filesystem::path& file) {
    const std::optional<nlohmann::json> read = ReadOptionsFile(file, kTag);
    if (!read)
        return false;
    const nlohmann::json& json = *read;
    // From here each key stands alone: one that is missing or has the wrong type leaves its option
    // as it was, and the result is still true.
    if (auto it = json.find("status"); it != json.end() && it->is_string())
        m_options.status = it->get<std::string>();
    // Queries are counted from 1, so 0 or a negative number becomes 1, which means paid at the
    // first query.
    if (auto it = json.find("paid_after_queries"); it != json.end() && it->is_number_integer())
        m_options.paidAfterQueries = std::clamp(it->get<int>(), 1, 1000000);
    if (auto it = json.find("order_fails"); it != json.end() && it->is_boolean())
        m_options.orderFails = it->get<bool>();
    if (auto it = json.find("status_fails"); it != json.end() && it->is_boolean())
        m_options.statusFails = it->get<bool>();
    return true;
}

void LocalWebPaymentService::SetToken(const std::string& jwt) {
    m_token = jwt;
    // An empty token counts as none: HasToken turns false and CreateOrder refuses.
    Log::Info(kTag, jwt.empty() ? "token cleared" : "token set");
}

void LocalWebPaymentService::GetVirtualCurrencyPackages(
    int limit, int offset, std::function<void(const std::vector<WebPaymentPackage>&)> done) {
    std::vector<WebPaymentPackage> page;
    // A negative offset starts at 0. An offset past the end, or a limit of 0 or less, gives an
    // empty page; the casts to int keep a negative limit from comparing as a huge unsigned number.
    // With the two default packages, limit 1 and offset 1 give only gems_pack_2.
    for (int i = std::max(offset, 0);
         i < static_cast<int>(m_options.packages.size()) && static_cast<int>(page.size()) < limit;
         ++i)
        page.push_back(m_options.packages[i]);
    m_callbacks.Post(0.0, [done = std::move(done), page = std::move(page)] {
        if (done)
            done(page);
    });
}

void LocalWebPaymentService::GetSubscriptionPlans(
    int limit, int offset, std::function<void(const std::vector<WebPaymentPlan>&)> done) {
    std::vector<WebPaymentPlan> page;
    // Same paging as for the packages. An empty page is still passed to done, so a caller can page
    // until nothing comes.
    for (int i = std::max(offset, 0);
         i < static_cast<int>(m_options.plans.size()) && static_cast<int>(page.size()) < limit; ++i)
        page.push_back(m_options.plans[i]);
    m_callbacks.Post(0.0, [done = std::move(done), page = std::move(page)] {
        if (done)
            done(page);
    });
}

// Reads the last number, adds one and stores it before returning. Without a usable file the count
// starts from 1000, so the first order is 1001; a smaller stored number is raised to 1000 too.
int64_t LocalWebPaymentService::NextOrderId() {
    int64_t last = 1000;
    if (auto bytes = Files::ReadAll(OrdersFile())) {
        // With exceptions turned off, broken text gives a discarded value, which fails the
        // is_object test below.
        const nlohmann::json json = nlohmann::json::parse(*bytes, nullptr, false);
        if (json.is_object() && json.contains("last_order_id") &&
            json["last_order_id"].is_number_integer())
            last = std::max<int64_t>(last, json["last_order_id"].get<int64_t>());
    }
    const int64_t next = last + 1;
    if (!Files::WriteAtomically(OrdersFile(), nlohmann::json{{"last_order_id", next}}.dump()))
        Log::Warning(kTag, "the order number could not be kept");
    return next;
}

void LocalWebPaymentService::CreateOrder(const std::string& sku,
                                         std::function<void(const WebPaymentOrder&)> done,
                                         ErrorCallback error) {
    // Checked before NextOrderId, so a refused order uses up no number. When several reasons hold,
    // the missing token is reported first, then the empty item.
    if (m_token.empty() || m_options.orderFails || sku.empty()) {
        const std::string message = m_token.empty() ? "no token"
                                    : sku.empty()   ? "no item"
                                                    : "order refused";
        Log::Info(kTag, "order for \"" + sku + "\" refused: " + message);
        m_callbacks.Post(0.0, [error = std::move(error), message] {
            if (error)
                error(message);
        });
        return;
    }
    WebPaymentOrder order{NextOrderId(), NewPaymentToken()};
    Log::Info(kTag, "order " + std::to_string(order.orderId) + " created for \"" + sku + "\"");
    m_callbacks.Post(0.0, [done = std::move(done), order] {
        if (done)
            done(order);
    });
}

void LocalWebPaymentService::OpenPurchaseUi(const std::string& /*paymentToken*/) {
    // Only counted: the order's status does not depend on the page having been opened.
    ++m_pagesOpened;
    Log::Info(kTag, "payment page opened");
}

void LocalWebPaymentService::CheckOrderStatus(int64_t orderId,
                                              std::function<void(const std::string&)> done,
                                              ErrorCallback error) {
    // Counted before the failure test, so StatusQueries includes failed queries while the order's
    // own count does not move.
    ++m_statusQueries;
    if (m_options.statusFails) {
        m_callbacks.Post(0.0, [error = std::move(error)] {
            if (error)
                error("status unavailable");
        });
        return;
    }
    auto it = std::find_if(m_queriesByOrder.begin(), m_queriesByOrder.end(),
                           [&](const auto& entry) { return entry.first == orderId; });
    // An order is entered at its first query, whatever its id; CreateOrder adds nothing here.
    if (it == m_queriesByOrder.end())
        it = m_queriesByOrder.insert(m_queriesByOrder.end(), {orderId, 0});
    const int queries = ++it->second;
    std::string status = m_options.status;
    // With paidAfterQueries at 3, queries 1 and 2 answer "created" and query 3 answers "paid". Any
    // other status is given from the first query.
    if (status == "paid" && queries < m_options.paidAfterQueries)
        status = "created";
    m_callbacks.Post(0.0, [done = std::move(done), status] {
        if (done)
            done(status);
    });
}

void LocalWebPaymentService::CloseInAppBrowser() {
    Log::Info(kTag, "in-app browser closed");
}

namespace WebPayment {
WebPaymentService& Instance() {
    // All three functions must name the same pair of types, since each pair makes a separate
    // ServiceSlot class.
    return ServiceSlot<WebPaymentService, LocalWebPaymentService>::Instance();
}

void SetService(std::unique_ptr<WebPaymentService> service) {
    ServiceSlot<WebPaymentService, LocalWebPaymentService>::Set(std::move(service));
}

LocalWebPaymentService* Local() {
    return ServiceSlot<WebPaymentService, LocalWebPaymentService>::Local();
}

}  // namespace WebPayment
}  // namespace Platform
