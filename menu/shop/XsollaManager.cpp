/*
 * Runs purchases through the web payment service, from prices to the paid order's delivery. A
 * store update fetches the player's token, which opens the way to the price requests. A purchase
 * creates an order, writes it to the pending receipts file, opens the payment page and starts a
 * polling routine. OnStatus ends the poll: a paid order is marked PAID and handed to the purchase
 * manager, a cancelled one is removed. ResumeOrdersAwaitingPayment restarts polls from the file,
 * and m_polling keeps an order from being polled by two routines at once.
 */
#include "menu/shop/XsollaManager.h"

#include <memory>
#include <sstream>

#include "connection/ConnectionManager.h"
#include "connection/CoreManager.h"
#include "connection/ExistingCoreManager.h"
#include "foundation/data/GlobalInfo.h"
#include "foundation/settings/GameState.h"
#include "foundation/settings/PendingReceiptsFile.h"
#include "foundation/util/HttpsUrl.h"
#include "menu/shop/IAPManager.h"
#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Loose.h"
#include "platform/core/Time.h"

namespace Korvane {
namespace {

constexpr const char* kTag = "XsollaManager";
using Entry = PendingReceiptsFile::Entry;
using EEntryState = PendingReceiptsFile::EEntryState;

Platform::Ref<XsollaManager> g_instance;

Platform::WebPaymentService& Service() {
    return Platform::WebPayment::Instance();
}

// An unreadable file and an unknown receipt both give nullopt, so callers cannot tell them apart.
std::optional<Entry> FindEntry(std::string_view receipt) {
    auto entries = PendingReceiptsFile::ReadEntries(GameState::ReceiptsPath());
    if (!entries)
        return std::nullopt;
    for (const Entry& entry : *entries)
        if (entry.receipt == receipt)
            return entry;
    return std::nullopt;
}

}  // namespace

XsollaManager* XsollaManager::GetInstance() {
    return g_instance.Get();
}

Platform::Ref<XsollaManager> XsollaManager::Create() {
    if (g_instance)
        return g_instance;
    return Platform::GameObject::Create("XsollaManager")->AddComponent<XsollaManager>();
}

void XsollaManager::Awake() {
    // A second instance destroys its object before subscribing. m_registered stays false for it,
    // so its OnDestroy leaves the first one's registration alone.
    if (g_instance && g_instance.Get() != this) {
        Platform::Destroy(GetGameObject());
        return;
    }
    g_instance = Platform::Ref<XsollaManager>(*this);
    m_registered = true;
    Platform::DontDestroyOnLoad(GetGameObject());
    Platform::Log::AddSecretKey("user_jwt");
    m_storeListener =
        CoreManager::OnStoreToUseUpdated.Add([this] { InitializeXsollaPurchasing(); });
    m_infoListener = CoreManager::OnXsollaInfoReceived.Add([this] { OnXsollaInitialized(); });
    // The purchase manager resumes the polls after each sign-in.
}

void XsollaManager::OnDestroy() {
    if (!m_registered)
        return;
    CoreManager::OnStoreToUseUpdated.Remove(m_storeListener);
    CoreManager::OnXsollaInfoReceived.Remove(m_infoListener);
    if (g_instance.Get() == this)
        g_instance.Reset();
}

void XsollaManager::InitializeXsollaPurchasing() {
    // Store updates can repeat; once the service holds a token, they ask for nothing more.
    if (GlobalInfo::GetInstance().StoreToUse != IAPManager::K_WEB_STORE || Service().HasToken())
        return;
    if (CoreManager* core = ExistingCoreManager())
        core->C_GetXsollaInfo();
}

void XsollaManager::OnXsollaInitialized() {
    // The token is set before the requests, so both go out with it in place. Each is limited to
    // K_PAGE_LIMIT entries, and no further page is asked for.
    Service().SetToken(GlobalInfo::GetInstance().WebPaymentUserToken);
    const Platform::Ref<XsollaManager> self(*this);
    Service().GetVirtualCurrencyPackages(K_PAGE_LIMIT, 0, [self](const auto& packages) {
        if (self)
            self->SetXsollaInAppPrices(packages);
    });
    Service().GetSubscriptionPlans(K_PAGE_LIMIT, 0, [self](const auto& plans) {
        if (self)
            self->SetXsollaSubscriptionPrices(plans);
    });
}

void XsollaManager::SetXsollaInAppPrices(const std::vector<Platform::WebPaymentPackage>& packages) {
    for (const auto& package : packages)
        if (package.amount)
            retrievedInAppPrices[package.sku] = *package.amount + " " + package.currency;
}

void XsollaManager::SetXsollaSubscriptionPrices(
    const std::vector<Platform::WebPaymentPlan>& plans) {
    for (const auto& plan : plans) {
        if (!plan.chargeAmount)
            continue;
        std::ostringstream amount;
        amount << *plan.chargeAmount;
        // Plans share this one key, so of several priced plans the last in the answer is the one
        // shown.
        retrievedInAppPrices[std::string(K_SUBSCRIPTION_SKU)] = amount.str() + " " + plan.currency;
    }
}

std::string XsollaManager::GetLocalizedPriceByIAPId(std::string_view sku) const {
    auto it = retrievedInAppPrices.find(sku);
    return it != retrievedInAppPrices.end() ? it->second : std::string();
}

void XsollaManager::BuyInAppPurchase(const std::string& productID) {
    // Raised before the request, so the purchase counts as under way while the order is being
    // created. A failed request lowers it below; a created order leaves it raised for
    // OnOrderCreateSuccess to tie to a receipt.
    if (IAPManager* purchases = IAPManager::GetInstance())
        purchases->SetMakingPurchase(true);
    const Platform::Ref<XsollaManager> self(*this);
    Service().CreateOrder(
        productID,
        [self](const Platform::WebPaymentOrder& order) {
            if (self)
                self->OnOrderCreateSuccess(order);
        },
        [self](const std::string& message) {
            if (!self)
                return;
            self->OnError(message);
            // No order: nothing is under way any more.
            if (IAPManager* purchases = IAPManager::GetInstance())
                purchases->SetMakingPurchase(false);
        });
}

// Writes the order under its decimal id, the form ResumeOrdersAwaitingPayment parses back. That
// method also filters on the store, account and state set here, so all four must stay in step with
// it.
bool XsollaManager::KeepOrder(int64_t orderId) {
    Entry entry;
    entry.receipt = std::to_string(orderId);
    entry.store = std::string(IAPManager::K_WEB_STORE);
    entry.account = GameState::GetUserId();
    entry.state = EEntryState::AWAITING_PAYMENT;
    return PendingReceiptsFile::Put(GameState::ReceiptsPath(), entry);
}

void XsollaManager::OnOrderCreateSuccess(const Platform::WebPaymentOrder& purchaseData) {
    // Kept before the player can pay, so a run that ends meanwhile loses nothing.
    if (!KeepOrder(purchaseData.orderId))
        Platform::Log::Warning(kTag, "order " + std::to_string(purchaseData.orderId) +
                                         " could not be kept; it is polled in this run only");
    // The purchase under way ends with this order's confirmation.
    if (IAPManager* purchases = IAPManager::GetInstance(); purchases && purchases->IsMakingPurchase)
        purchases->ExpectReceipt(std::to_string(purchaseData.orderId));
    Service().OpenPurchaseUi(purchaseData.paymentToken);
    // Entered before the routine starts, so a sign-in while the player pays finds the order here
    // and does not start a second poll.
    m_polling.insert(purchaseData.orderId);
    StartRoutine(TrackOrderStatus(purchaseData));
}

void XsollaManager::ResumeOrdersAwaitingPayment() {
    IAPManager* purchases = IAPManager::GetInstance();
    if (!purchases || !purchases->IsSignedIn())
        return;
    // Entries of other accounts are passed over but stay in the file, to be picked up when their
    // own account signs in.
    const std::string account = purchases->SignIn().Account();
    auto entries = PendingReceiptsFile::ReadEntries(GameState::ReceiptsPath());
    if (!entries || account.empty())
        return;
    for (const Entry& entry : *entries) {
        if (entry.state != EEntryState::AWAITING_PAYMENT ||
            entry.store != IAPManager::K_WEB_STORE || entry.account != account)
            continue;
        // A receipt that is not a number cannot be a web order and is skipped. If order 77 is
        // already polled, a reconnect's sign-in leaves its routine alone.
        const auto orderId = Platform::Loose::ParseInt64(entry.receipt);
        if (!orderId || m_polling.count(*orderId))
            continue;
        Platform::Log::Info(kTag, "resuming the poll of order " + entry.receipt);
        m_polling.insert(*orderId);
        // The payment token is left empty because a resumed order is only asked about; its payment
        // page is not opened again.
        StartRoutine(TrackOrderStatus(Platform::WebPaymentOrder{*orderId, {}}));
    }
}

Platform::Routine XsollaManager::TrackOrderStatus(Platform::WebPaymentOrder purchaseData) {
    // Shared with the status callbacks, since an answer may arrive after this routine has ended.
    // Giving up does not set isDone, so a late "paid" is still processed by OnStatus.
    auto poll = std::make_shared<OrderPoll>();
    poll->purchaseData = std::move(purchaseData);
    const int64_t orderId = poll->purchaseData.orderId;
    const double started = Platform::Time::RealtimeSinceStartup();
    const Platform::Ref<XsollaManager> self(*this);
    while (!poll->isDone) {
        // Checked before each request: 900 seconds at one-second waits allow roughly 900 requests.
        // The file entry is not touched, which is what lets the order be resumed.
        if (Platform::Time::RealtimeSinceStartup() - started >= K_GIVE_UP_SECONDS) {
            Platform::Log::Warning(kTag, "order " + std::to_string(orderId) +
                                             " still unpaid; polled again at the next start");
            break;
        }
        Service().CheckOrderStatus(
            orderId,
            [self, poll](const std::string& status) {
                if (self)
                    self->OnStatus(poll, status);
            },
            [self](const std::string& message) {
                if (self)
                    self->OnError(message);
            });
        // Waits a fixed second whether or not the answer has come, so a slow service can have
        // several requests open at once.
        co_await Platform::WaitForSeconds(K_POLL_SECONDS);
    }
    // Reached after payment, cancellation and giving up alike. From here a later resume may poll
    // the order again if its entry still awaits payment.
    m_polling.erase(orderId);
}

void XsollaManager::OnStatus(const std::shared_ptr<OrderPoll>& poll, const std::string& status) {
    // Answers can overlap: the first "paid" or "done" sends, later ones change nothing.
    if (poll->isDone)
        return;
    const int64_t orderId = poll->purchaseData.orderId;
    if (status == "paid" || status == "done") {
        poll->isDone = true;
        OnPurchaseSuccess(orderId);
        return;
    }
    // Either spelling ends the poll. A status not named here or above leaves isDone false, and the
    // routine asks again.
    if (status == "canceled" || status == "cancelled") {
        poll->isDone = true;
        Platform::Log::Info(kTag, "order " + std::to_string(orderId) + " cancelled; forgotten");
        const auto entry = FindEntry(std::to_string(orderId));
        // Only an unpaid entry is dropped; one already marked PAID still has to reach the game
        // server.
        if (entry && entry->state == EEntryState::AWAITING_PAYMENT)
            PendingReceiptsFile::Remove(GameState::ReceiptsPath(), entry->receipt);
        // A resumed order can be cancelled while another purchase runs. If order 77 is cancelled
        // while the purchase expects receipt 80, the flag stays up.
        if (IAPManager* purchases = IAPManager::GetInstance();
            purchases && purchases->ReceiptOfPurchase() == std::to_string(orderId))
            purchases->SetMakingPurchase(false);
    }
}

void XsollaManager::OnPurchaseSuccess(int64_t orderId) {
    const std::string receipt = std::to_string(orderId);
    Entry entry;
    entry.receipt = receipt;
    entry.store = std::string(IAPManager::K_WEB_STORE);
    entry.account = GameState::GetUserId();
    // PAID takes the order out of the resume filter, so it is no longer polled. It is written
    // before the send, so a run ending in between still leaves a record of the payment.
    entry.state = EEntryState::PAID;
    // The account stored when the order was created wins over the current one, because another
    // player may have signed in while the payment was open.
    if (const auto kept = FindEntry(receipt); kept && !kept->account.empty())
        entry.account = kept->account;
    if (!PendingReceiptsFile::Put(GameState::ReceiptsPath(), entry))
        Platform::Log::Warning(kTag, "the paid order could not be kept; sent all the same");
    if (IAPManager* purchases = IAPManager::GetInstance()) {
        // Now if signed in, else after the next sign-in.
        purchases->SendPendingReceipt(receipt, IAPManager::K_WEB_STORE);
    } else if (CoreManager* core = ExistingCoreManager()) {
        // With no purchase manager to queue the receipt, it goes straight to the server if a
        // connection exists; otherwise the file entry is what remains.
        core->C_BuyInAppPurchase(receipt, IAPManager::K_WEB_STORE);
    }
    Service().CloseInAppBrowser();
}

void XsollaManager::OnError(const std::string& message) {
    Platform::Log::Error(kTag, "Error message: " + message);
}

void XsollaManager::OpenSubscriptionPaymentUrl() {
    const std::string& url = GlobalInfo::GetInstance().WebSubscriptionPaymentUrl;
    if (!IsHttpsUrl(url)) {
        Platform::Log::Warning(kTag, "the membership's payment address is not https; not opened");
        return;
    }
    Platform::Application::OpenUrl(url);
}

}  // namespace Korvane
