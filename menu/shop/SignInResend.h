#pragma once
// The one place that decides when receipts already paid for go to the server
// again: once per connection, after that connection's sign-in.
//
// It arms when this connection's character data has arrived
// ("trigger_get_my_character_data_sent") for the account signed in now, and
// is disarmed by every new connection (a lost socket is rebuilt and signs in
// again), by a logout and by another account signing in. While armed, each
// receipt goes out at most once on the connection: a store choice after the
// sign-in, a second character burst or a receipt delivered again by the store
// sends nothing twice. The server grants a receipt once, but every needless
// send is one more overlay and one more chance to muddle a purchase.

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <string_view>

namespace Korvane {

class SignInResend {
public:
    SignInResend() = default;
    ~SignInResend();
    SignInResend(const SignInResend&) = delete;
    SignInResend& operator=(const SignInResend&) = delete;

    // Follows the connects and the character trigger; onSignedIn runs each
    // time it arms.
    void Attach(std::function<void()> onSignedIn);
    void Detach();

    // This connection's character data came for the account signed in now,
    // and the connection is still up and logged in.
    bool IsSignedIn() const;
    // The account it armed for ("" when never armed).
    const std::string& Account() const { return m_account; }
    // Whether receipt went out on this connection.
    bool WasSent(std::string_view receipt) const;
    void NoteSent(std::string_view receipt);

    // What the listeners call (public for tests that drive it by hand).
    void OnConnect();
    void OnCharacterDataArrived();

private:
    uint64_t m_connection = 0;
    uint64_t m_armedConnection = 0;
    bool m_armed = false;
    std::string m_account;
    // This connection's sends.
    std::set<std::string, std::less<>> m_sent;
    std::function<void()> m_onSignedIn;
    int m_connectListener = 0;
    int m_characterListener = 0;
    bool m_attached = false;
};

}  // namespace Korvane
