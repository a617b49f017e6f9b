/*
 * Carries purchases from the store to the server and closes them once the server confirms.
 * BuyInAppPurchase starts one, ProcessPurchase records the receipt in the pending file before
 * sending it, and ReceiptProcessedInServer removes it there and then confirms the store
 * transaction. A receipt without a confirmation stays in the file, and
 * SendReceiptsNotValidatedYetIfReady tries it again after a sign-in. m_signIn knows what this
 * connection has sent, m_awaiting what the overlay waits for, and m_transactions which store
 * transaction belongs to a receipt.
 */
#include "menu/shop/IAPManager.h"

#include <optional>

#include <nlohmann/json.hpp>

#include "connection/CommandsBuffer.h"
#include "connection/ConnectionManager.h"
#include "connection/CoreManager.h"
#include "connection/ExistingCoreManager.h"
#include "foundation/data/GlobalInfo.h"
#include "foundation/localization/LocalizationManager.h"
#include "foundation/settings/GameState.h"
#include "foundation/settings/PendingReceiptsFile.h"
#include "foundation/ui/MessageBox.h"
#include "foundation/ui/WaitingUI.h"
#include "menu/shop/XsollaManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Trace.h"

namespace Korvane {
namespace {

constexpr const char* kTag = "IAPManager";
using Localization::LocalizationManager;
using Entry = PendingReceiptsFile::Entry;
using EEntryState = PendingReceiptsFile::EEntryState;

Platform::Ref<IAPManager> g_instance;

void ShowOverlay(bool show) {
    if (WaitingUI* overlay = WaitingUI::GetInstance())
        overlay->ShowWaitingUI(show);
}

// Reads the file anew on each call. The result is empty both when the file cannot be read and when
// it holds no such receipt.
std::optional<Entry> RecordedEntry(std::string_view receipt) {
    auto entries = PendingReceiptsFile::ReadEntries(GameState::ReceiptsPath());
    if (!entries)
        return std::nullopt;
    for (Entry& entry : *entries)
        if (entry.receipt == receipt)
            return std::move(entry);
    return std::nullopt;
}

// Whether a "c_buy_in_app_purchase" of receipt waits in the resend buffer.
bool IsBuffered(const CoreManager& core, std::string_view receipt) {
    for (const CommandBufferItem& item : core.GetCommandsBuffer().Items()) {
        if (item.Command() != "c_buy_in_app_purchase")
            continue;
        const auto& data = item.Data();
        const auto it = data.find("receipt");
        // The type is checked first because get_ref throws when the value is not a string.
        if (it != data.end() && it->is_string() && it->get_ref<const std::string&>() == receipt)
            return true;
    }
    return false;
}

}  // namespace

std::vector<InAppPurchaseType> IAPManager::DefaultProducts() {
    using Platform::EProductType;
    return {
        {std::string(K_SUBSCRIPTION_ID), EProductType::SUBSCRIPTION},
        {"gems_pack_1", EProductType::CONSUMABLE},
        {"gems_pack_2", EProductType::CONSUMABLE},
        {"gems_pack_3", EProductType::CONSUMABLE},
        {"gems_pack_4", EProductType::CONSUMABLE},
        {"gems_pack_5", EProductType::CONSUMABLE},
        {"gems_pack_6", EProductType::CONSUMABLE},
    };
}

IAPManager* IAPManager::GetInstance() {
    return g_instance.Get();
}

void IAPManager::Awake() {
    // The duplicate leaves before m_registered is set, so its Start and OnDestroy do nothing and
    // the first manager's registrations stay untouched.
    if (g_instance && g_instance.Get() != this) {
        Platform::Log::Warning(kTag, "a second purchase manager was created; keeping the first");
        Platform::Destroy(GetGameObject());
        return;
    }
    g_instance = Platform::Ref<IAPManager>(*this);
    m_registered = true;
    IPurchases::SetInstance(this, GetGameObject());
    Platform::DontDestroyOnLoad(GetGameObject());
    // A receipt is a proof of purchase: it never reaches a log or the trace.
    Platform::Log::AddSecretKey("receipt");
    // A store change and a sign-in can come in either order, so both trigger the resend. It
    // returns until the sign-in is there and skips receipts already sent, so a second trigger does
    // not send them twice.
    m_storeToUseListener =
        CoreManager::OnStoreToUseUpdated.Add([this] { SendReceiptsNotValidatedYetIfReady(); });
    m_signIn.Attach([this] {
        SendReceiptsNotValidatedYetIfReady();
        if (XsollaManager* web = XsollaManager::GetInstance())
            web->ResumeOrdersAwaitingPayment();
    });
}

void IAPManager::Start() {
    if (m_registered && !m_initialized)
        InitializePurchasing();
}

void IAPManager::OnDestroy() {
    if (!m_registered)
        return;
    // The listeners capture this, so they have to be removed before the object is gone.
    CoreManager::OnStoreToUseUpdated.Remove(m_storeToUseListener);
    m_signIn.Detach();
    Platform::Store::Instance().Detach(this);
    IPurchases::ClearInstance(this);
    if (g_instance.Get() == this)
        g_instance.Reset();
}

void IAPManager::InitializePurchasing() {
    // A failed start clears m_initializing but leaves m_initialized false, so a later call can try
    // again.
    if (m_initialized || m_initializing)
        return;
    std::vector<Platform::ProductDefinition> products;
    for (const auto& entry : googlePlayInApps)
        products.push_back({entry.productId, entry.productType});
    // Set before the call: were the store to answer inside it, setting the flag afterwards would
    // leave it stuck on true.
    m_initializing = true;
    Platform::Store::Instance().Initialize(std::move(products), this);
}

void IAPManager::OnInitialized(const std::vector<Platform::StoreProduct>& products) {
    Platform::Log::Info(kTag, "Log: IAPManager OnInitialized");
    m_initializing = false;
    m_initialized = true;
    m_products = products;
    // Rebuilt from nothing, so a product the store no longer lists loses its old price.
    retrievedInAppPrices.clear();
    for (const auto& product : m_products) {
        retrievedInAppPrices[product.id] = product.localizedPriceString;
        if (product.type != Platform::EProductType::SUBSCRIPTION)
            continue;
        // A receipt here belongs to a subscription the store already knows as bought, so it goes
        // to the server directly instead of by way of ProcessPurchase. Without one, the trial
        // counts as available.
        if (!product.receipt.empty()) {
            SendReceipt(product.receipt, GetStoreName());
            UpdateSubscriptionTrialEligible(product);
        } else {
            GlobalInfo::GetInstance().AvailableSubscriptionTrial = true;
        }
    }
}

void IAPManager::UpdateSubscriptionTrialEligible(const Platform::StoreProduct& product) {
    // The store gives this as text, and only the exact word "true" counts; an empty text means no
    // trial.
    GlobalInfo::GetInstance().AvailableSubscriptionTrial = product.freeTrial == "true";
}

void IAPManager::OnInitializeFailed(const std::string& reason, const std::string& message) {
    m_initializing = false;
    std::string line = "Log -> OnInitializeFailed InitializationFailureReason: " + reason;
    if (!message.empty())
        line += " Message: " + message;
    Platform::Log::Warning(kTag, line);
}

// Empty for an unknown id, and for every id until the products have loaded.
std::string IAPManager::GetLocalizedPriceByIAPId(std::string_view id) const {
    auto it = retrievedInAppPrices.find(std::string(id));
    return it == retrievedInAppPrices.end() ? std::string() : it->second;
}

std::string IAPManager::GetStoreName() {
    const std::string& store = GlobalInfo::GetInstance().StoreToUse;
    return store.empty() ? std::string(K_DEFAULT_STORE) : store;
}

void IAPManager::BuyInAppPurchase(std::string_view productId) {
    if (!m_initialized) {
        Platform::Log::Info(
            kTag, "Log -> BuyProductID: " + std::string(productId) + " FAIL. Not initialized.");
        return;
    }
    const Platform::StoreProduct* found = nullptr;
    for (const auto& product : m_products)
        if (product.id == productId)
            found = &product;
    if (!found || !found->availableToPurchase) {
        // found can be null here, and the log line then carries an empty title.
        Platform::Log::Info(kTag, "Log -> BuyProduct: " + (found ? found->title : std::string()) +
                                      " FAIL.Not purchasing product, either is not found or is "
                                      "not available for purchase");
        return;
    }
    // Both values are set before the store is called, because ProcessPurchase compares against
    // them to decide whether a delivered receipt belongs to this purchase.
    SetMakingPurchase(true);
    m_purchaseProduct = found->id;
    Platform::Log::Info(kTag, "Purchasing product asychronously: " + found->title);
    Platform::Store::Instance().InitiatePurchase(found->id);
}

Platform::EPurchaseProcessingResult IAPManager::ProcessPurchase(
    const Platform::StorePurchase& purchase) {
    // ReceiptProcessedInServer needs this id to confirm the transaction with the store.
    m_transactions[purchase.receipt] = purchase.transactionId;
    // The store can also deliver older purchases here. With gems_pack_2 under way, a receipt for
    // gems_pack_1 is recorded and sent like the rest, but it is not taken as the one that ends the
    // current purchase.
    if (IsMakingPurchase && m_purchaseReceipt.empty() && purchase.productId == m_purchaseProduct)
        m_purchaseReceipt = purchase.receipt;
    // Before anything is sent: from here on the file is what carries the
    // money to the server, and the store transaction stays open until the
    // server's confirmation in case the file cannot be written. A receipt
    // the store delivers again keeps the store and account it was first
    // recorded under.
    const Entry entry{purchase.receipt, GetStoreName(), GameState::GetUserId(), EEntryState::PAID};
    if (!PendingReceiptsFile::Put(GameState::ReceiptsPath(), entry))
        Platform::Log::Error(kTag, "the receipt could not be recorded; the store keeps it open");
    Platform::Store::KillPoint("receipt_written");
    // Read back instead of trusting entry, since a receipt delivered again may be on file under
    // another store or account. When nothing can be read, the store of entry is used.
    const auto recorded = RecordedEntry(purchase.receipt);
    std::string store = recorded ? recorded->store : entry.store;
    if (store.empty())
        store = GetStoreName();
    if (recorded && !recorded->account.empty() && recorded->account != GameState::GetUserId()) {
        // Bought by another account: its own sign-in sends it.
        return Platform::EPurchaseProcessingResult::PENDING;
    }
    // Before this connection's sign-in (a transaction the store kept from an
    // earlier run), the resend after sign-in sends it.
    SendPendingReceipt(purchase.receipt, store);
    // PENDING is the result on every path; the transaction is closed only by
    // ConfirmPendingPurchase after the server has answered.
    return Platform::EPurchaseProcessingResult::PENDING;
}

void IAPManager::SendReceipt(std::string_view receipt, std::string_view store) {
    // Leaving here without a connection also skips NoteSent, so a recorded receipt still counts as
    // unsent at the next sign-in.
    CoreManager* core = ExistingCoreManager();
    if (!core) {
        Platform::Log::Warning(kTag, "no connection; the receipt stays pending");
        return;
    }
    ShowOverlay(true);
    m_receiptWait.owner = Platform::Ref<Platform::Component>(*this);
    // The pending notice ends a wait without an answer; this one only hears
    // of refusals.
    m_receiptWait.timeoutSeconds = K_SECONDS_TO_PENDING_NOTICE + 1.0f;
    m_receiptWait.onEnd = [this](ServerWait::EEnd end) {
        // Other ends are left alone: an answer is handled in ReceiptProcessedInServer and silence
        // in PendingNoticeAfterTimeout.
        if (end != ServerWait::EEnd::ERROR)
            return;
        Platform::Log::Warning(kTag, "a receipt was refused; it stays pending");
        // The callback does not say which receipt was refused, so the whole set is dropped: with
        // three awaited, one refusal lifts the overlay for all three. The pending file is not
        // touched.
        m_awaiting.clear();
        ShowOverlay(false);
        StopRoutine(m_pendingNotice);
    };
    m_receiptWait.Again([&] {
        core->C_BuyInAppPurchase(receipt, store);
        return true;
    });
    m_signIn.NoteSent(receipt);
    m_awaiting.emplace(receipt);
    // All awaited receipts share one timer, and each send restarts it. If a second receipt goes
    // out five seconds after the first, the notice is counted from the second.
    StopRoutine(m_pendingNotice);
    m_pendingNotice = StartRoutine(PendingNoticeAfterTimeout());
}

void IAPManager::SendPendingReceipt(std::string_view receipt, std::string_view store) {
    // Before the sign-in the receipt is left to the resend, and one already sent on this
    // connection must not go twice.
    if (!m_signIn.IsSignedIn() || m_signIn.WasSent(receipt))
        return;
    SendReceipt(receipt, store);
}

void IAPManager::SetMakingPurchase(bool making) {
    // Cleared ahead of the early return below, so even a repeated call with false removes
    // leftovers. A stale receipt would keep ProcessPurchase from noting the next one, as it only
    // fills an empty field.
    if (!making) {
        m_purchaseProduct.clear();
        m_purchaseReceipt.clear();
    }
    if (IsMakingPurchase == making)
        return;
    IsMakingPurchase = making;
    if (Platform::Trace::Active())
        Platform::Trace::Emit("purchase_under_way", {{"value", making}});
}

// Names the receipt whose confirmation ends the purchase under way when it is known without a
// store delivery. SetMakingPurchase(false) wipes it again.
void IAPManager::ExpectReceipt(std::string_view receipt) {
    m_purchaseReceipt = std::string(receipt);
}

// A server that does not answer must not hold the player under the overlay;
// the receipt stays pending and is sent again after the next sign-in.
Platform::Routine IAPManager::PendingNoticeAfterTimeout() {
    co_await Platform::WaitForSecondsRealtime{K_SECONDS_TO_PENDING_NOTICE};
    Platform::Log::Warning(kTag, "no confirmation of the purchase yet; it stays pending");
    // A confirmation after this changes nothing on screen.
    m_awaiting.clear();
    // Ended together with the set above, so that a late refusal does not act on a wait the player
    // has been told about. A late confirmation still clears the file entry and the store
    // transaction.
    m_receiptWait.Cancel();
    ShowOverlay(false);
    MessageBox::ShowMessageBox(LocalizationManager::GetLocalizedValue("#notice"),
                               LocalizationManager::GetLocalizedValue("#purchase_pending_notice"),
                               LocalizationManager::GetLocalizedValue("#OK"));
}

void IAPManager::ReceiptProcessedInServer(std::string_view receipt) {
    // The file entry goes first and the store transaction last: should the app stop in between,
    // the transaction is still open and the store can deliver the receipt again. A failed removal
    // is only logged, and the rest still runs.
    if (!PendingReceiptsFile::Remove(GameState::ReceiptsPath(), receipt))
        Platform::Log::Warning(kTag, "a processed receipt could not be forgotten");
    // Only its own confirmation ends the purchase under way: the server
    // confirms every receipt it is sent, also those of earlier runs.
    if (IsMakingPurchase && !m_purchaseReceipt.empty() && receipt == m_purchaseReceipt)
        SetMakingPurchase(false);
    // A receipt that is not awaited, such as one confirmed after the pending notice, leaves the
    // overlay as it is.
    if (auto it = m_awaiting.find(receipt); it != m_awaiting.end()) {
        m_receiptWait.Answer();
        m_awaiting.erase(it);
        // With two receipts awaited, the first confirmation leaves one in the set and the overlay
        // stays; the second lifts it and stops the timer.
        if (m_awaiting.empty()) {
            ShowOverlay(false);
            StopRoutine(m_pendingNotice);
        }
    }
    auto it = m_transactions.find(receipt);
    // There is no transaction to confirm when the receipt did not come through ProcessPurchase in
    // this run, as with one resent from the file alone.
    if (it != m_transactions.end()) {
        Platform::Store::Instance().ConfirmPendingPurchase(it->second);
        m_transactions.erase(it);
    }
}

// Empty when this run has no open transaction for the receipt, which is also the case once it has
// been confirmed.
std::string IAPManager::TransactionOf(std::string_view receipt) const {
    auto it = m_transactions.find(receipt);
    return it == m_transactions.end() ? std::string() : it->second;
}

// Sends what the file holds for the account signed in. Of four entries, one of another account,
// one unpaid, one paid and already sent, and one paid and new, only the last goes out.
void IAPManager::SendReceiptsNotValidatedYetIfReady() {
    if (!m_signIn.IsSignedIn())
        return;
    const std::string& account = m_signIn.Account();
    auto entries = PendingReceiptsFile::ReadEntries(GameState::ReceiptsPath());
    if (!entries)
        return;
    const CoreManager* core = ExistingCoreManager();
    // Taken by copy, because the account may be filled in below before the entry is written back.
    for (Entry entry : *entries) {
        // An empty account passes, since no account has claimed that entry yet.
        if (!entry.account.empty() && entry.account != account)
            continue;
        // An unpaid web order is polled by the web road, never sent.
        if (entry.state != EEntryState::PAID)
            continue;
        if (m_signIn.WasSent(entry.receipt))
            continue;
        // A send the connection lost before its acknowledgement went again
        // with the buffer at this login: that is this connection's send.
        if (core && IsBuffered(*core, entry.receipt)) {
            // Noted as sent, so a later trigger skips it even after it has left the buffer.
            m_signIn.NoteSent(entry.receipt);
            continue;
        }
        if (entry.account.empty()) {
            // A receipt of the earlier format: the account signing in now
            // takes it, and keeps it should this send not arrive either. Its
            // store stays unknown: it goes under the store of the moment.
            entry.account = account;
            if (!PendingReceiptsFile::Put(GameState::ReceiptsPath(), entry))
                Platform::Log::Warning(kTag, "a pending receipt could not take the account");
        }
        // Several sends in one pass share the overlay, which stays until each is confirmed, one is
        // refused or the notice appears.
        SendReceipt(entry.receipt, entry.store.empty() ? GetStoreName() : entry.store);
    }
}

void IAPManager::OnPurchaseFailed(const Platform::StoreProduct& product, const std::string& reason,
                                  const std::string& message) {
    std::string line = "Log -> OnPurchaseFailed: FAIL. Product: " + product.title +
                       ", PurchaseFailureReason: " + reason;
    if (!message.empty())
        line += ", PurchaseFailureMessage: " + message;
    Platform::Log::Info(kTag, line);
    // Only the purchase under way ends here; receipts already on file are kept and still sent.
    SetMakingPurchase(false);
}

void IAPManager::OnPurchaseDeferred(const Platform::StoreProduct& product) {
    // Paid later, outside the app: it comes through ProcessPurchase then.
    Platform::Log::Info(kTag, "purchase of " + product.title + " waits for an approval");
    // This also forgets the product, so the receipt that arrives later is handled like one from an
    // earlier run and does not end another purchase.
    SetMakingPurchase(false);
}

void IAPManager::RestorePurchases() {
    if (!m_initialized) {
        Platform::Log::Info(kTag, "RestorePurchases FAIL. Not initialized.");
        return;
    }
    // The callback captures nothing of the manager, so it can run even after the manager is gone.
    Platform::Store::Instance().RestorePurchases([](bool ok, const std::string& result) {
        if (ok) {
            Platform::Log::Info(kTag, "GooglePlay RestorePurchases continuing: " + result +
                                          ". If no further messages, no purchases available "
                                          "to restore.");
        } else {
            Platform::Log::Info(kTag, "GooglePlay RestorePurchases failed. Reason: " + result);
        }
    });
}

}  // namespace Korvane
