// https and wss against the local game server with a throwaway CA.

#include <gtest/gtest.h>

#include <optional>

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/net/HttpClient.h"
#include "platform/net/SocketIoClient.h"
#include "tests/net/NetTestSupport.h"
#include "tests/support/GameServerProcess.h"

namespace {

using namespace std::chrono_literals;
using Json = nlohmann::ordered_json;
using NetTest::RunUntil;
using Platform::Net::EHttpOutcome;
using Platform::Net::ETransportMode;
using Platform::Net::HttpClient;
using Platform::Net::HttpResponse;
using Platform::Net::SocketIoClient;
using Platform::Net::SocketIoOptions;

// Each test gets its own certificates and its own server: SetUp writes the files into m_dir, then
// starts the server on them. The tests reach it through Connect for sockets or through HttpClient
// for plain requests, and tell one refusal from another by the error text.
class TlsTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_FALSE(m_dir.Path().empty());
        ASSERT_TRUE(TestSupport::MakeGameServerCertificates(m_dir.Path(), m_certs, &error))
            << error;
        TestSupport::GameServerConfig config;
        config.tlsCert = m_certs.certFile;
        config.tlsKey = m_certs.keyFile;
        // Same path as Connect gives the client, so the two change together.
        config.path = "/core/";
        ASSERT_TRUE(m_server.Start(config, &error)) << error;
    }

    // Connects once without reconnection; true when connected, else the error.
    bool Connect(const std::string& url, ETransportMode mode, const std::string& caFile,
                 std::string& error) {
        SocketIoOptions options;
        options.path = "/core/";
        options.transports = mode;
        options.caFile = caFile;
        // One attempt gives one verdict; a retry could blur which try the callbacks belong to.
        options.reconnection = false;
        options.timeout = 10s;
        SocketIoClient client(url, options);
        bool connected = false;
        bool failed = false;
        client.OnConnect([&] { connected = true; });
        client.OnConnectError([&](std::string_view message) {
            // The error is written only on failure, so after a successful connect it still holds
            // whatever the caller passed in.
            failed = true;
            error = message;
        });
        client.Connect();
        // If neither callback comes, this records a failure and the function returns false.
        // Without it a caller's EXPECT_FALSE would take a timeout for a refusal.
        EXPECT_TRUE(RunUntil([&] { return connected || failed; }));
        if (!connected)
            return false;
        // Events flow over the secure transport too.
        std::optional<Json> echoed;
        // Listen before emitting so the answer cannot slip by. Only its arrival is checked, not
        // its content.
        client.On("echo", [&](const Json& args) { echoed = args; });
        client.Emit("echo", Json{{"secure", true}});
        EXPECT_TRUE(RunUntil([&] { return echoed.has_value(); }));
        // The connect callback may come while still on polling, so the switch is waited for;
        // otherwise this mode could pass without ever using wss.
        if (mode == ETransportMode::POLLING_THEN_WEBSOCKET) {
            EXPECT_TRUE(RunUntil([&] { return client.TransportName() == "websocket"; }));
        }
        return true;
    }

    // Members are destroyed in reverse order, so the server goes before the directory that holds
    // its certificate files.
    NetTest::TempDir m_dir;
    TestSupport::GameServerCertificates m_certs;
    TestSupport::GameServerProcess m_server;
};

TEST_F(TlsTest, ASelfSignedCertificateIsRefusedUnlessItsCaIsGiven) {
    for (auto mode : {ETransportMode::POLLING, ETransportMode::WEBSOCKET,
                      ETransportMode::POLLING_THEN_WEBSOCKET}) {
        SCOPED_TRACE(static_cast<int>(mode));
        std::string error;
        EXPECT_FALSE(Connect(m_server.Url(), mode, "", error));
        EXPECT_NE(error.find("certificate verify failed"), std::string::npos) << error;
        EXPECT_FALSE(Connect(m_server.Url(), mode, m_certs.otherCaFile, error));
        // The same server accepts the right CA, which shows that the refusals above came from
        // verification and not from a dead server.
        EXPECT_TRUE(Connect(m_server.Url(), mode, m_certs.caFile, error)) << error;
    }
}

TEST_F(TlsTest, TheHostNameMustMatchTheCertificate) {
    // The certificate names localhost only, not the address.
    const std::string byAddress = "https://127.0.0.1:" + std::to_string(m_server.Port());
    std::string error;
    // The CA is the right one here, so only the name can cause the refusal.
    EXPECT_FALSE(Connect(byAddress, ETransportMode::WEBSOCKET, m_certs.caFile, error));
    EXPECT_NE(error.find("certificate verify failed"), std::string::npos) << error;
}

TEST_F(TlsTest, HttpsRequestsVerifyTooAndRefuseADowngrade) {
    HttpClient trusting;
    trusting.Defaults().caFile = m_certs.caFile;
    HttpClient untrusting;
    std::optional<HttpResponse> good;
    std::optional<HttpResponse> bad;
    std::optional<HttpResponse> downgrade;
    trusting.Get(m_server.Url() + "/addresables?platform=android",
                 [&](const HttpResponse& r) { good = r; });
    untrusting.Get(m_server.Url() + "/addresables?platform=android",
                   [&](const HttpResponse& r) { bad = r; });
    // The encoded target is a plain http URL on port 1. A failed connection there would give the
    // same outcome value, so the error text below is what proves the redirect itself was refused.
    trusting.Get(m_server.Url() + "/test/redirect?to=" + "http%3A%2F%2F127.0.0.1%3A1%2Fx",
                 [&](const HttpResponse& r) { downgrade = r; });
    // Fatal, because the optionals are dereferenced below.
    ASSERT_TRUE(RunUntil([&] { return good && bad && downgrade; }));
    EXPECT_TRUE(good->Ok()) << good->error;
    EXPECT_EQ(bad->outcome, EHttpOutcome::CONNECTION_ERROR);
    EXPECT_NE(bad->error.find("certificate verify failed"), std::string::npos) << bad->error;
    EXPECT_EQ(downgrade->outcome, EHttpOutcome::CONNECTION_ERROR);
    EXPECT_NE(downgrade->error.find("https to http"), std::string::npos) << downgrade->error;
}

TEST_F(TlsTest, AMissingCaFileIsAnErrorNotACrash) {
    std::string error;
    EXPECT_FALSE(
        Connect(m_server.Url(), ETransportMode::POLLING, m_dir.Path() + "/absent.pem", error));
    EXPECT_NE(error.find("CA file"), std::string::npos) << error;
}

}  // namespace
