/*
 * Checks which texts IsHttpsUrl accepts as an https address. A table pairs each address with the
 * expected answer, covering the scheme, user info, host, port and forbidden characters. A second
 * test passes string views, because a NUL inside the text would end a C string early. The tests
 * share no state and can run in any order.
 */
#include <gtest/gtest.h>

#include "foundation/util/HttpsUrl.h"

namespace Korvane::Testing {
namespace {

// The port must be all digits and lie in 1 to 65535, so 0, 65536, "80a" and an empty port fail. A
// leading, doubled or trailing dot leaves an empty host label, which is refused. Brackets are for
// IPv6 addresses, not for names.
TEST(HttpsUrl, OnlyAnHttpsAddressWithAPlainHostPasses) {
    struct Case {
        const char* url;
        bool passes;
    };
    const Case cases[] = {
        {"https://pay.example/sub?id=1&x=2", true},
        {"HTTPS://Pay.Example/", true},
        {"https://pay.example", true},
        {"https://pay.example:8443/sub", true},
        {"https://[2001:db8::1]/sub", true},
        {"https://[2001:db8::1]:8443/sub?id=1", true},
        {"https://[::ffff:192.0.2.1]/", true},
        {"https://127.0.0.1:9/x", true},
        {"https://pay.example?q=1", true},
        {"https://pay.example#top", true},
        {"https://a-b.example/%20x", true},
        // user info, whatever its form
        {"https://user@evil.example", false},
        {"https://good.example@evil.example/", false},
        {"https://user:pw@pay.example/", false},
        {"https://@pay.example/", false},
        {"https://user@[2001:db8::1]/", false},
        // spaces and control characters anywhere
        {"https://pay.example/x y", false},
        {"https://pay .example/", false},
        {" https://pay.example/", false},
        {"https://pay.example/\tx", false},
        {"https://pay.example/\nx", false},
        {"https://pay.example/\x7f", false},
        {"https://pay.example\\@evil.example/", false},
        // other schemes and broken forms
        {"http://pay.example/sub", false},
        {"https:/pay.example", false},
        {"https:/x", false},
        {"https:pay.example", false},
        {"https://", false},
        {"https:///path", false},
        {"https://?q", false},
        {"javascript:alert(1)", false},
        {"file:///etc/passwd", false},
        {"", false},
        // hosts and ports
        {"https://.example/", false},
        {"https://pay..example/", false},
        {"https://pay.example./", false},
        {"https://pay_example/", false},
        {"https://pay.example:/", false},
        {"https://pay.example:0/", false},
        {"https://pay.example:65536/", false},
        {"https://pay.example:80a/", false},
        {"https://pay.example:1:2/", false},
        {"https://[2001:db8::1/", false},
        {"https://[pay.example]/", false},
        {"https://[2001:db8::1]x/", false},
        {"https://[]/", false},
    };
    for (const Case& c : cases) EXPECT_EQ(IsHttpsUrl(c.url), c.passes) << c.url;
}

TEST(HttpsUrl, ANulInsideTheTextIsRefused) {
    using namespace std::string_view_literals;
    // The sv suffix takes the length from the literal, so the NUL and the text behind it reach the
    // check. Cut at the NUL, both addresses would be ones that pass.
    EXPECT_FALSE(IsHttpsUrl("https://pay.example/\0@evil.example"sv));
    EXPECT_FALSE(IsHttpsUrl("https://pay.example\0.evil/"sv));
}

}  // namespace
}  // namespace Korvane::Testing
