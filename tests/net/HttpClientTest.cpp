// The HTTP client against the local game server's endpoints.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/net/HttpClient.h"
#include "tests/net/NetTestSupport.h"
#include "tests/support/GameServerProcess.h"

namespace {

using namespace std::chrono_literals;
using Json = nlohmann::ordered_json;
using NetTest::RunUntil;
using Platform::Net::EHttpOutcome;
using Platform::Net::HttpClient;
using Platform::Net::HttpResponse;

// The fixture gives each test its own running server and its own client. Members are destroyed in
// reverse order of declaration, so the client goes before the server it talks to; keep m_client
// below m_server.
class HttpClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(m_server.Start(TestSupport::GameServerConfig{}, &error)) << error;
    }

    std::string At(const std::string& path) const { return m_server.Url() + path; }

    // Makes the callback API look synchronous: it starts the request, then drives the I/O loop
    // until the callback has filled result. If 20 seconds pass without an answer, the test is
    // marked failed and a default response comes back, so the caller's own checks still run.
    HttpResponse Get(const std::string& url) {
        std::optional<HttpResponse> result;
        m_client.Get(url, [&](const HttpResponse& r) { result = r; });
        EXPECT_TRUE(RunUntil([&] { return result.has_value(); }, 20s));
        return result.value_or(HttpResponse{});
    }

    TestSupport::GameServerProcess m_server;
    HttpClient m_client;
};

TEST_F(HttpClientTest, VersionQueryReturnsTheScriptedJson) {
    // Scripts the reply first, so the 31 found in the body below can only be what the server was
    // just told to send.
    ASSERT_TRUE(m_server.ControlOk("set_version_reply", {{"body", {{"staging_version", 31}}}}));
    const auto response = Get(At("/addresables?platform=android"));
    ASSERT_EQ(response.outcome, EHttpOutcome::SUCCESS) << response.error;
    EXPECT_EQ(response.status, 200);
    EXPECT_EQ(response.contentType, "application/json");
    EXPECT_EQ(Json::parse(response.body)["staging_version"], 31);
    // Asks the server what it received: exactly one request, with its query string intact. The
    // response alone would not show that.
    const Json queries = m_server.Control("version_queries")["queries"];
    ASSERT_EQ(queries.size(), 1u);
    EXPECT_EQ(queries[0]["query"]["platform"], "android");
}

TEST_F(HttpClientTest, FailureReportIsOneFormFieldWithTheLogAsJson) {
    const std::string log = R"({"GetRequest Enter":"A","odd":"a&b=c d+e%","id":"\u00e9"})";
    std::optional<HttpResponse> result;
    m_client.PostForm(At("/log/can_not_connect"), {{"data", log}},
                      [&](const HttpResponse& r) { result = r; });
    ASSERT_TRUE(RunUntil([&] { return result.has_value(); }));
    ASSERT_TRUE(result->Ok()) << result->error;
    const Json reports = m_server.Control("failure_reports")["reports"];
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0]["content_type"], "application/x-www-form-urlencoded");
    EXPECT_EQ(reports[0]["fields"]["data"], log);
}

TEST_F(HttpClientTest, OutcomesByKind) {
    struct Case {
        std::string path;
        EHttpOutcome outcome;
        int status;
    };
    // A status of 0 means that no usable HTTP status came back, as after garbage or a hangup. An
    // HTTP error keeps its real code under PROTOCOL_ERROR. Redirects with n=3 are followed to the
    // end while n=6 fails as a connection error, so the limit lies between them.
    const Case cases[] = {
        {"/test/echo", EHttpOutcome::SUCCESS, 200},
        {"/test/status?code=404", EHttpOutcome::PROTOCOL_ERROR, 404},
        {"/test/status?code=503", EHttpOutcome::PROTOCOL_ERROR, 503},
        {"/missing", EHttpOutcome::PROTOCOL_ERROR, 404},
        {"/test/redirect?n=3", EHttpOutcome::SUCCESS, 200},
        {"/test/redirect?n=6", EHttpOutcome::CONNECTION_ERROR, 0},
        {"/test/garbage", EHttpOutcome::PROTOCOL_ERROR, 0},
        {"/test/hangup", EHttpOutcome::CONNECTION_ERROR, 0},
        {"/test/bytes?n=100000", EHttpOutcome::SUCCESS, 200},
    };
    for (const auto& c : cases) {
        const auto response = Get(At(c.path));
        EXPECT_EQ(response.outcome, c.outcome) << c.path << ": " << response.error;
        EXPECT_EQ(response.status, c.status) << c.path;
        // Compares two booleans, so it checks both directions: success leaves no error text, and
        // every failure has some.
        EXPECT_EQ(response.error.empty(), c.outcome == EHttpOutcome::SUCCESS) << c.path;
    }
}

TEST_F(HttpClientTest, RedirectsFollowTheMethodRules) {
    struct Case {
        int code;
        std::string method;
        std::string body;
    };
    // 303 always, and 301/302 after a POST, become a GET without body; 307 and 308 keep both.
    const Case cases[] = {{301, "GET", ""},
                          {302, "GET", ""},
                          {303, "GET", ""},
                          {307, "POST", "a=1"},
                          {308, "POST", "a=1"}};
    for (const auto& c : cases) {
        std::optional<HttpResponse> result;
        // The form body goes out as a=1, which is what the 307 and 308 rows expect the final
        // endpoint to echo.
        m_client.PostForm(At("/test/redirect?n=2&code=" + std::to_string(c.code)), {{"a", "1"}},
                          [&](const HttpResponse& r) { result = r; });
        ASSERT_TRUE(RunUntil([&] { return result.has_value(); }));
        ASSERT_TRUE(result->Ok()) << c.code << ": " << result->error;
        const Json echo = Json::parse(result->body);
        EXPECT_EQ(echo["method"], c.method) << c.code;
        EXPECT_EQ(echo["body"], c.body) << c.code;
        // The response carries the address where the redirects ended, not the one first asked for.
        EXPECT_EQ(result->url, At("/test/echo"));
    }
}

TEST_F(HttpClientTest, BodyCapTimeoutAndBadUrls) {
    // Changes to Defaults() stay in force for the later requests of this test. The cap of 65,536
    // bytes is well below the 200,000 asked for.
    m_client.Defaults().maxBodyBytes = 64 * 1024;
    auto big = Get(At("/test/bytes?n=200000"));
    EXPECT_EQ(big.outcome, EHttpOutcome::DATA_PROCESSING_ERROR) << big.error;
    // Bytes that arrived before the cap was hit are not handed over.
    EXPECT_TRUE(big.body.empty());

    // The server would wait 10 seconds and the client gives up after 0.3. The 5 second bound below
    // sits between the two, so passing it shows that the timeout ended the request and not the
    // reply.
    m_client.Defaults().timeout = 300ms;
    const auto started = std::chrono::steady_clock::now();
    auto slow = Get(At("/test/slow?ms=10000"));
    EXPECT_EQ(slow.outcome, EHttpOutcome::CONNECTION_ERROR);
    EXPECT_NE(slow.error.find("timed out"), std::string::npos) << slow.error;
    EXPECT_LT(std::chrono::steady_clock::now() - started, 5s);

    // An unusable URL must still reach the callback as an outcome; otherwise Get() would sit out
    // its whole 20 seconds.
    for (const char* bad : {"", "not a url", "ftp://x/", "ws://127.0.0.1/", "http://exa mple/"}) {
        auto response = Get(bad);
        EXPECT_EQ(response.outcome, EHttpOutcome::CONNECTION_ERROR) << bad;
    }
    // Remembers the port while the server runs; once it has stopped, a connection there should be
    // refused.
    const int port = m_server.Port();
    m_server.Stop();
    auto refused = Get("http://127.0.0.1:" + std::to_string(port) + "/test/echo");
    EXPECT_EQ(refused.outcome, EHttpOutcome::CONNECTION_ERROR);
}

TEST_F(HttpClientTest, ImageDownloadChecksTheBytes) {
    std::optional<HttpResponse> image;
    std::optional<HttpResponse> notImage;
    m_client.DownloadImage(At("/test/image.png"), [&](const HttpResponse& r) { image = r; });
    m_client.DownloadImage(At("/test/not-image"), [&](const HttpResponse& r) { notImage = r; });
    // Both downloads are under way on one client at the same time, so the loop has to run until
    // each has answered.
    ASSERT_TRUE(RunUntil([&] { return image && notImage; }));
    ASSERT_TRUE(image->Ok()) << image->error;
    // These eight bytes are the PNG signature. None of them is zero, so building the string from a
    // plain literal does not cut it short.
    EXPECT_EQ(image->body.substr(0, 8), std::string("\x89PNG\r\n\x1a\n"));
    EXPECT_EQ(image->contentType, "image/png");
    EXPECT_EQ(notImage->outcome, EHttpOutcome::DATA_PROCESSING_ERROR);
}

TEST_F(HttpClientTest, CancelledAndDestroyedRequestsNeverCallBack) {
    int calls = 0;
    // The reply is due after 300 ms, so the cancel on the next line comes while the request is
    // still open.
    const auto id = m_client.Get(At("/test/slow?ms=300"), [&](const HttpResponse&) { ++calls; });
    m_client.Cancel(id);
    {
        HttpClient shortLived;
        // The client is destroyed at the end of this block with its request unanswered, which must
        // drop the callback too.
        shortLived.Get(At("/test/slow?ms=300"), [&](const HttpResponse&) { ++calls; });
    }
    // A callback may destroy its own client.
    auto owned = std::make_unique<HttpClient>();
    bool done = false;
    owned->Get(At("/test/echo"), [&](const HttpResponse&) {
        // The lambda still uses its capture of done after this line, so the client must keep a
        // running callback alive until it returns, even when the client itself is gone.
        owned.reset();
        done = true;
    });
    ASSERT_TRUE(RunUntil([&] { return done; }));
    // Twice the server's 300 ms delay, so a late reply to either dropped request would have shown
    // up in calls.
    NetTest::RunFor(600ms);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(m_client.Pending(), 0u);
}

}  // namespace
