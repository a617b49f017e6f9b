/*
 * Checks a URL in stages, and the first failure ends it. IsHttpsUrl tests the scheme and the
 * forbidden bytes on the whole string, cuts out the authority, then splits that into host and
 * optional port for the helpers to judge. All of them work on views into the caller's text and
 * keep no state.
 */
#include "foundation/util/HttpsUrl.h"

#include <cctype>

namespace Korvane {
namespace {

bool IsHexDigit(char c) {
    return std::isxdigit(static_cast<unsigned char>(c)) != 0;
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// A name of letters, digits and hyphens in dot-separated labels.
bool IsHostName(std::string_view host) {
    if (host.empty())
        return false;
    size_t label = 0;
    for (char c : host) {
        if (c == '.') {
            if (label == 0)
                return false;
            label = 0;
            continue;
        }
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-')
            return false;
        ++label;
    }
    // The last label must not be empty either, so "example.com." is refused like "a..b".
    return label > 0;
}

// "[...]": hex digits and colons, an embedded IPv4 tail allowed.
bool IsIpv6Literal(std::string_view host) {
    // "[::]" is the shortest literal, hence four characters.
    if (host.size() < 4 || host.front() != '[' || host.back() != ']')
        return false;
    const std::string_view inside = host.substr(1, host.size() - 2);
    size_t colons = 0;
    for (char c : inside) {
        if (c == ':')
            ++colons;
        else if (!IsHexDigit(c) && c != '.')
            return false;
    }
    return colons >= 2;
}

bool IsPort(std::string_view port) {
    // Five digits at most keep value at 99999 or below, so the sum cannot overflow.
    if (port.empty() || port.size() > 5)
        return false;
    int value = 0;
    for (char c : port) {
        if (!IsDigit(c))
            return false;
        value = value * 10 + (c - '0');
    }
    return value >= 1 && value <= 65535;
}

}  // namespace

bool IsHttpsUrl(std::string_view url) {
    constexpr std::string_view kScheme = "https://";
    if (url.size() <= kScheme.size())
        return false;
    for (size_t i = 0; i < kScheme.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(url[i])) != kScheme[i])
            return false;
    for (char c : url) {
        // Unsigned, because a negative char from a UTF-8 byte would count as below ' '.
        const auto byte = static_cast<unsigned char>(c);
        if (byte <= ' ' || byte == 0x7F || c == '\\' || c == '"' || c == '<' || c == '>')
            return false;
    }
    const std::string_view rest = url.substr(kScheme.size());
    const std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
    // Only the authority is searched, so an '@' in the path is fine.
    if (authority.find('@') != std::string_view::npos)
        return false;
    std::string_view host = authority;
    std::string_view port;
    bool hasPort = false;
    // Brackets come first, since the colons inside them do not start a port.
    if (!authority.empty() && authority.front() == '[') {
        const size_t close = authority.find(']');
        if (close == std::string_view::npos)
            return false;
        host = authority.substr(0, close + 1);
        const std::string_view after = authority.substr(close + 1);
        if (!after.empty()) {
            if (after.front() != ':')
                return false;
            hasPort = true;
            port = after.substr(1);
        }
        if (!IsIpv6Literal(host))
            return false;
    } else {
        if (const size_t colon = authority.find(':'); colon != std::string_view::npos) {
            host = authority.substr(0, colon);
            hasPort = true;
            port = authority.substr(colon + 1);
        }
        if (!IsHostName(host))
            return false;
    }
    // hasPort tells "host" from "host:"; the latter has an empty port and fails.
    return !hasPort || IsPort(port);
}

}  // namespace Korvane
