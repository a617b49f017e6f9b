#pragma once
// The web-payment road, used when the server names "xsolla" as the store:
// prices from the payment service's catalogue and plans, orders created for
// a product, the service's payment page, and a poll of each order's status
// once a second until it is paid. A paid order's id goes to the game server
// like a store receipt (pending entry, "c_buy_in_app_purchase" with store
// "xsolla", ended by "s_receipt_processed_in_server").
//
// Money already paid is never lost: the order id is kept in the pending file
// (awaiting payment) as soon as the order exists, so a run that ends while
// the player pays resumes the poll after the next sign-in. A poll gives up
// after 15 minutes in one run (the order stays for the next start); an order
// the service reports cancelled is forgotten.
//
// The player's token and the orders' payment tokens are secrets: no log line
// or trace names them.

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/services/WebPaymentService.h"

namespace Korvane {

class XsollaManager : public Platform::Component {
public:
    static constexpr std::string_view K_SUBSCRIPTION_SKU = "subs_monthly";
    static constexpr float K_POLL_SECONDS = 1.0f;
    static constexpr float K_GIVE_UP_SECONDS = 15.0f * 60.0f;
    static constexpr int K_PAGE_LIMIT = 50;

    static XsollaManager* GetInstance();
    // The registered instance, or a new persistent one.
    static Platform::Ref<XsollaManager> Create();

    std::map<std::string, std::string, std::less<>> retrievedInAppPrices;

    void InitializeXsollaPurchasing();
    void OnXsollaInitialized();
    void SetXsollaInAppPrices(const std::vector<Platform::WebPaymentPackage>& packages);
    void SetXsollaSubscriptionPrices(const std::vector<Platform::WebPaymentPlan>& plans);
    std::string GetLocalizedPriceByIAPId(std::string_view sku) const;
    void BuyInAppPurchase(const std::string& productID);
    void OnOrderCreateSuccess(const Platform::WebPaymentOrder& purchaseData);
    void OnPurchaseSuccess(int64_t orderId);
    void OnError(const std::string& message);
    // Opens the membership's payment page; only an https address is opened.
    void OpenSubscriptionPaymentUrl();

    // Polls this account's orders that wait for payment (once per order and
    // run); the purchase manager calls it after each sign-in.
    void ResumeOrdersAwaitingPayment();
    bool IsPolling(int64_t orderId) const { return m_polling.count(orderId) > 0; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    struct OrderPoll {
        bool isDone = false;
        Platform::WebPaymentOrder purchaseData;
    };

    Platform::Routine TrackOrderStatus(Platform::WebPaymentOrder purchaseData);
    void OnStatus(const std::shared_ptr<OrderPoll>& poll, const std::string& status);
    bool KeepOrder(int64_t orderId);

    std::set<int64_t> m_polling;
    bool m_registered = false;
    int m_storeListener = 0;
    int m_infoListener = 0;
};

}  // namespace Korvane
