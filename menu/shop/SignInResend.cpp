/*
 * Tracks whether the current connection has a signed-in account and which receipts have gone out
 * on it. A connect disarms it and forgets the sends; character data arms it and runs the callback.
 * It sends and blocks nothing itself: the caller asks IsSignedIn and WasSent, and reports each
 * send through NoteSent.
 */
#include "menu/shop/SignInResend.h"

#include "connection/ConnectionManager.h"
#include "connection/CoreManager.h"
#include "connection/ExistingCoreManager.h"
#include "connection/SocketManager.h"
#include "foundation/settings/GameState.h"
#include "platform/core/Log.h"

namespace Korvane {
namespace {

constexpr const char* kTag = "SignInResend";

}  // namespace

// The listeners capture a bare this, so they must be removed before the object goes.
SignInResend::~SignInResend() {
    Detach();
}

void SignInResend::Attach(std::function<void()> onSignedIn) {
    // Drops earlier listeners first, so attaching twice does not make one connect count double.
    Detach();
    m_onSignedIn = std::move(onSignedIn);
    m_connectListener = SocketManager::SocketInitialized.Add([this] { OnConnect(); });
    m_characterListener =
        CoreManager::OnGetMyCharacterDataDoneEvent.Add([this] { OnCharacterDataArrived(); });
    m_attached = true;
}

void SignInResend::Detach() {
    if (!m_attached)
        return;
    SocketManager::SocketInitialized.Remove(m_connectListener);
    CoreManager::OnGetMyCharacterDataDoneEvent.Remove(m_characterListener);
    m_onSignedIn = nullptr;
    m_attached = false;
}

void SignInResend::OnConnect() {
    // After arming on connection 1, a reconnect makes this 2 while m_armedConnection stays 1,
    // until character data arrives again.
    ++m_connection;
    m_armed = false;
    m_sent.clear();
}

void SignInResend::OnCharacterDataArrived() {
    const std::string account = GameState::GetUserId();
    if (account.empty()) {
        Platform::Log::Warning(kTag, "character data without a signed-in account; nothing resent");
        return;
    }
    // Another connection or another account: nothing of the last one counts.
    if (m_armedConnection != m_connection || account != m_account)
        m_sent.clear();
    // State is complete before the callback runs, so IsSignedIn and Account already answer for
    // this account inside it.
    m_armed = true;
    m_armedConnection = m_connection;
    m_account = account;
    if (m_onSignedIn)
        m_onSignedIn();
}

bool SignInResend::IsSignedIn() const {
    if (!m_armed || m_armedConnection != m_connection || m_account.empty())
        return false;
    // A logout empties the account; a sign-in of another one changes it.
    if (GameState::GetUserId() != m_account)
        return false;
    const CoreManager* core = ExistingCoreManager();
    return core && core->IsLoggedIn() && core->IsSocketActive();
}

bool SignInResend::WasSent(std::string_view receipt) const {
    return m_sent.find(receipt) != m_sent.end();
}

void SignInResend::NoteSent(std::string_view receipt) {
    m_sent.emplace(receipt);
}

}  // namespace Korvane
