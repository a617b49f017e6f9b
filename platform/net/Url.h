#pragma once
// Absolute http, https, ws and wss URLs as the network clients use them, and
// the percent-encoding of query strings and form bodies.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Platform::Net {

using QueryParameters = std::vector<std::pair<std::string, std::string>>;

struct Url {
    std::string scheme;  // lower case: "http", "https", "ws" or "wss"
    std::string host;    // without brackets for IPv6 literals
    uint16_t port = 0;   // the scheme's default when the URL names none
    std::string path;    // starts with "/"
    std::string query;   // after "?", without it, still encoded

    // Rejects anything but the four schemes, user info, empty hosts, bad
    // ports and characters that could split a request line or header.
    static std::optional<Url> Parse(std::string_view text);

    bool IsSecure() const { return scheme == "https" || scheme == "wss"; }
    bool HasDefaultPort() const;
    // Host header value: host, plus ":port" when it is not the default.
    std::string HostHeader() const;
    // path plus "?query" when there is one.
    std::string Target() const;
    std::string ToString() const;
    // A reference from a Location header, resolved against this URL.
    std::optional<Url> Resolve(std::string_view reference) const;
};

// Percent-encoding of one query or form component (RFC 3986 unreserved
// characters kept, everything else as %XX).
std::string PercentEncode(std::string_view text);
// application/x-www-form-urlencoded: "a=1&b=2", each part percent-encoded.
std::string FormEncode(const QueryParameters& fields);
// Decodes %XX and "+" as a space; false on a broken escape.
bool PercentDecode(std::string_view text, std::string& out);

}  // namespace Platform::Net
