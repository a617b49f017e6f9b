#include "menu/shop/IAPManager.h"

#include "connection/ConnectionManager.h"
#include "connection/CoreManager.h"
#include "foundation/data/GlobalInfo.h"
#include "foundation/localization/LocalizationManager.h"
#include "foundation/settings/GameState.h"
#include "foundation/settings/PendingReceiptsFile.h"
#include "foundation/ui/MessageBox.h"
#include "foundation/ui/WaitingUI.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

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

CoreManager* Core() {
    ConnectionManager* manager = ConnectionManager::Instance();
    return manager ? manager->GetCoreManager() : nullptr;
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
    m_storeToUseListener =
        CoreManager::OnStoreToUseUpdated.Add([this] { SendReceiptsNotValidatedYetIfReady(); });
    m_characterDataListener = CoreManager::OnGetMyCharacterDataDoneEvent.Add([this] {
        m_characterDataArrived = true;
        SendReceiptsNotValidatedYetIfReady();
    });
}

void IAPManager::Start() {
    if (m_registered && !m_initialized)
        InitializePurchasing();
}

void IAPManager::OnDestroy() {
    if (!m_registered)
        return;
    CoreManager::OnStoreToUseUpdated.Remove(m_storeToUseListener);
    CoreManager::OnGetMyCharacterDataDoneEvent.Remove(m_characterDataListener);
    Platform::Store::Instance().Detach(this);
    IPurchases::ClearInstance(this);
    if (g_instance.Get() == this)
        g_instance.Reset();
}

void IAPManager::InitializePurchasing() {
    if (m_initialized || m_initializing)
        return;
    std::vector<Platform::ProductDefinition> products;
    for (const auto& entry : googlePlayInApps)
        products.push_back({entry.productId, entry.productType});
    m_initializing = true;
    Platform::Store::Instance().Initialize(std::move(products), this);
}

void IAPManager::OnInitialized(const std::vector<Platform::StoreProduct>& products) {
    Platform::Log::Info(kTag, "Log: IAPManager OnInitialized");
    m_initializing = false;
    m_initialized = true;
    m_products = products;
    retrievedInAppPrices.clear();
    for (const auto& product : m_products) {
        retrievedInAppPrices[product.id] = product.localizedPriceString;
        if (product.type != Platform::EProductType::SUBSCRIPTION)
            continue;
        if (!product.receipt.empty()) {
            SendReceipt(product.receipt, GetStoreName());
            UpdateSubscriptionTrialEligible(product);
        } else {
            GlobalInfo::GetInstance().AvailableSubscriptionTrial = true;
        }
    }
}

void IAPManager::UpdateSubscriptionTrialEligible(const Platform::StoreProduct& product) {
    GlobalInfo::GetInstance().AvailableSubscriptionTrial = product.freeTrial == "true";
}

void IAPManager::OnInitializeFailed(const std::string& reason, const std::string& message) {
    m_initializing = false;
    std::string line = "Log -> OnInitializeFailed InitializationFailureReason: " + reason;
    if (!message.empty())
        line += " Message: " + message;
    Platform::Log::Warning(kTag, line);
}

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
        Platform::Log::Info(kTag, "Log -> BuyProduct: " + (found ? found->title : std::string()) +
                                      " FAIL.Not purchasing product, either is not found or is "
                                      "not available for purchase");
        return;
    }
    IsMakingPurchase = true;
    Platform::Log::Info(kTag, "Purchasing product asychronously: " + found->title);
    Platform::Store::Instance().InitiatePurchase(found->id);
}

Platform::EPurchaseProcessingResult IAPManager::ProcessPurchase(
    const Platform::StorePurchase& purchase) {
    m_transactions[purchase.receipt] = purchase.transactionId;
    // Before anything is sent: from here on the file is what carries the
    // money to the server, and the store transaction stays open until the
    // server's confirmation in case the file cannot be written.
    const Entry entry{purchase.receipt, GetStoreName(), GameState::GetUserId(), EEntryState::PAID};
    if (!PendingReceiptsFile::Put(GameState::ReceiptsPath(), entry))
        Platform::Log::Error(kTag, "the receipt could not be recorded; the store keeps it open");
    Platform::Store::KillPoint("receipt_written");
    // Before the character data arrived (a transaction the store kept from
    // an earlier run), the resend after sign-in sends it.
    if (m_characterDataArrived)
        SendReceipt(purchase.receipt, entry.store);
    return Platform::EPurchaseProcessingResult::PENDING;
}

void IAPManager::SendReceipt(std::string_view receipt, std::string_view store) {
    CoreManager* core = Core();
    if (!core) {
        Platform::Log::Warning(kTag, "no connection; the receipt stays pending");
        return;
    }
    ShowOverlay(true);
    core->C_BuyInAppPurchase(receipt, store);
    StopRoutine(m_pendingNotice);
    m_pendingNotice = StartRoutine(PendingNoticeAfterTimeout());
}

// A server that does not answer must not hold the player under the overlay;
// the receipt stays pending and is sent again after the next sign-in.
Platform::Routine IAPManager::PendingNoticeAfterTimeout() {
    co_await Platform::WaitForSecondsRealtime{K_SECONDS_TO_PENDING_NOTICE};
    Platform::Log::Warning(kTag, "no confirmation of the purchase yet; it stays pending");
    ShowOverlay(false);
    MessageBox::ShowMessageBox(LocalizationManager::GetLocalizedValue("#notice"),
                               LocalizationManager::GetLocalizedValue("#purchase_pending_notice"),
                               LocalizationManager::GetLocalizedValue("#OK"));
}

void IAPManager::ReceiptProcessedInServer(std::string_view receipt) {
    IsMakingPurchase = false;
    if (!PendingReceiptsFile::Remove(GameState::ReceiptsPath(), receipt))
        Platform::Log::Warning(kTag, "a processed receipt could not be forgotten");
    ShowOverlay(false);
    StopRoutine(m_pendingNotice);
    auto it = m_transactions.find(receipt);
    if (it != m_transactions.end()) {
        Platform::Store::Instance().ConfirmPendingPurchase(it->second);
        m_transactions.erase(it);
    }
}

std::string IAPManager::TransactionOf(std::string_view receipt) const {
    auto it = m_transactions.find(receipt);
    return it == m_transactions.end() ? std::string() : it->second;
}

void IAPManager::SendReceiptsNotValidatedYetIfReady() {
    if (!m_characterDataArrived)
        return;
    const std::string account = GameState::GetUserId();
    if (account.empty())
        return;
    auto entries = PendingReceiptsFile::ReadEntries(GameState::ReceiptsPath());
    if (!entries)
        return;
    for (Entry entry : *entries) {
        if (!entry.account.empty() && entry.account != account)
            continue;
        // An unpaid web order is polled by the web road, never sent.
        if (entry.state != EEntryState::PAID)
            continue;
        if (entry.account.empty()) {
            // A receipt of the earlier format: the account signing in now
            // takes it, and keeps it should this send not arrive either.
            entry.account = account;
            if (!PendingReceiptsFile::Put(GameState::ReceiptsPath(), entry))
                Platform::Log::Warning(kTag, "a pending receipt could not take the account");
        }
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
    IsMakingPurchase = false;
}

void IAPManager::OnPurchaseDeferred(const Platform::StoreProduct& product) {
    // Paid later, outside the app: it comes through ProcessPurchase then.
    Platform::Log::Info(kTag, "purchase of " + product.title + " waits for an approval");
    IsMakingPurchase = false;
}

void IAPManager::RestorePurchases() {
    if (!m_initialized) {
        Platform::Log::Info(kTag, "RestorePurchases FAIL. Not initialized.");
        return;
    }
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
