/*
 * Splits absolute URLs into scheme, host, port, path and query, rebuilds request and header text
 * from those parts, and encodes or decodes query components. Parse admits text only after a
 * character check, and Resolve applies the same check to relative references, which do not pass
 * through Parse. HostHeader and Target supply the pieces that ToString joins. Fragments are
 * dropped, and the query is stored as written, without decoding.
 */
#include "platform/net/Url.h"

#include <algorithm>
#include <cctype>

namespace Platform::Net {
namespace {

uint16_t DefaultPort(std::string_view scheme) {
    return scheme == "https" || scheme == "wss" ? 443 : 80;
}

// Refuses the space, control characters such as CR and LF, DEL, and bytes from 0x80 up.
bool IsSafeChar(char c) {
    const auto u = static_cast<unsigned char>(c);
    return u > 0x20 && u < 0x7f;
}

std::string Lower(std::string_view text) {
    std::string out(text);
    // tolower needs a value in the unsigned char range, so a negative char must be converted
    // first.
    for (auto& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

bool IsHostChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '.' || c == '_';
}

int HexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

}  // namespace

std::optional<Url> Url::Parse(std::string_view text) {
    if (text.empty() || !std::all_of(text.begin(), text.end(), IsSafeChar))
        return std::nullopt;
    const std::size_t colon = text.find("://");
    if (colon == std::string_view::npos)
        return std::nullopt;
    Url url;
    url.scheme = Lower(text.substr(0, colon));
    if (url.scheme != "http" && url.scheme != "https" && url.scheme != "ws" && url.scheme != "wss")
        return std::nullopt;
    std::string_view rest = text.substr(colon + 3);
    const std::size_t fragment = rest.find('#');
    if (fragment != std::string_view::npos)
        rest = rest.substr(0, fragment);
    const std::size_t authorityEnd = rest.find_first_of("/?");
    std::string_view authority = rest.substr(0, authorityEnd);
    std::string_view tail =
        authorityEnd == std::string_view::npos ? std::string_view{} : rest.substr(authorityEnd);
    if (authority.empty() || authority.find('@') != std::string_view::npos)
        return std::nullopt;

    std::string_view portText;
    // Brackets keep the colons of an IPv6 literal apart from the port's: [::1]:8080 gives close 4,
    // host ::1 and portText 8080.
    if (authority.front() == '[') {
        const std::size_t close = authority.find(']');
        if (close == std::string_view::npos)
            return std::nullopt;
        url.host = Lower(authority.substr(1, close - 1));
        const std::string_view after = authority.substr(close + 1);
        if (!after.empty()) {
            if (after.front() != ':')
                return std::nullopt;
            portText = after.substr(1);
        }
        if (url.host.empty() || !std::all_of(url.host.begin(), url.host.end(), [](char c) {
                return std::isxdigit(static_cast<unsigned char>(c)) || c == ':' || c == '.';
            }))
            return std::nullopt;
    } else {
        // An IPv6 literal without brackets is refused through this split: ::1 leaves ":" as the
        // host, which IsHostChar does not accept.
        const std::size_t portColon = authority.rfind(':');
        if (portColon != std::string_view::npos) {
            portText = authority.substr(portColon + 1);
            authority = authority.substr(0, portColon);
        }
        url.host = Lower(authority);
        if (url.host.empty() || !std::all_of(url.host.begin(), url.host.end(), IsHostChar))
            return std::nullopt;
    }
    if (!portText.empty()) {
        // Five digits keep value at 99999 or below until the range test. 65536 and 0 are refused,
        // while 00080 is read as 80.
        if (portText.size() > 5)
            return std::nullopt;
        unsigned value = 0;
        for (char c : portText) {
            if (c < '0' || c > '9')
                return std::nullopt;
            value = value * 10 + static_cast<unsigned>(c - '0');
        }
        if (value == 0 || value > 65535)
            return std::nullopt;
        url.port = static_cast<uint16_t>(value);
    } else {
        url.port = DefaultPort(url.scheme);
    }

    const std::size_t question = tail.find('?');
    url.path = std::string(tail.substr(0, question));
    if (question != std::string_view::npos)
        url.query = std::string(tail.substr(question + 1));
    if (url.path.empty())
        url.path = "/";
    return url;
}

bool Url::HasDefaultPort() const {
    return port == DefaultPort(scheme);
}

// Puts back the brackets that Parse removed; in a parsed host a colon can only come from an IPv6
// literal.
std::string Url::HostHeader() const {
    std::string out = host.find(':') != std::string::npos ? "[" + host + "]" : host;
    if (!HasDefaultPort())
        out += ":" + std::to_string(port);
    return out;
}

// An empty query adds no question mark, so /a? comes back as /a.
std::string Url::Target() const {
    return query.empty() ? path : path + "?" + query;
}

std::string Url::ToString() const {
    return scheme + "://" + HostHeader() + Target();
}

// A path or query reference keeps scheme, host and port through the copy in out. The form //cdn/x
// borrows just the scheme and goes back through Parse.
std::optional<Url> Url::Resolve(std::string_view reference) const {
    if (reference.find("://") != std::string_view::npos)
        return Parse(reference);
    if (reference.empty() || !std::all_of(reference.begin(), reference.end(), IsSafeChar))
        return std::nullopt;
    if (reference.substr(0, 2) == "//")
        return Parse(scheme + ":" + std::string(reference));
    Url out = *this;
    out.query.clear();
    std::string_view ref = reference;
    const std::size_t fragment = ref.find('#');
    if (fragment != std::string_view::npos)
        ref = ref.substr(0, fragment);
    const std::size_t question = ref.find('?');
    std::string_view refPath = ref.substr(0, question);
    if (question != std::string_view::npos)
        out.query = std::string(ref.substr(question + 1));
    // Without a path the base path stays. "?p=2" replaces the query, while "#top" has lost its
    // fragment by now and keeps the old query.
    if (refPath.empty()) {
        if (question == std::string_view::npos)
            out.query = query;
        return out;
    }
    if (refPath.front() == '/') {
        out.path = std::string(refPath);
    } else {
        // The part after the last slash of the base path is replaced: /a/b/c with d gives slash 4
        // and the path /a/b/d.
        const std::size_t slash = path.rfind('/');
        out.path = path.substr(0, slash + 1) + std::string(refPath);
    }
    return out;
}

// Works byte by byte, so a multi-byte UTF-8 character becomes several escapes. A space becomes
// %20, not "+".
std::string PercentEncode(std::string_view text) {
    static constexpr char K_HEX[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        // The table index needs the unsigned value: 0xE9 gives 14 and 9, hence %E9, while a
        // negative char would index outside K_HEX.
        const auto u = static_cast<unsigned char>(c);
        if (std::isalnum(u) || c == '-' || c == '.' || c == '_' || c == '~') {
            out += c;
        } else {
            out += '%';
            out += K_HEX[u >> 4];
            out += K_HEX[u & 15];
        }
    }
    return out;
}

std::string FormEncode(const QueryParameters& fields) {
    std::string out;
    for (const auto& [key, value] : fields) {
        // This holds for empty fields too, since each field adds at least "=".
        if (!out.empty())
            out += '&';
        out += PercentEncode(key);
        out += '=';
        out += PercentEncode(value);
    }
    return out;
}

// On failure out keeps what was decoded before the broken escape. text must not view out, which is
// cleared first.
bool PercentDecode(std::string_view text, std::string& out) {
    out.clear();
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '+') {
            out += ' ';
        } else if (c == '%') {
            // Both hex digits must exist: "%4" fails because 0 + 2 reaches its size of 2, while
            // "%41" passes and gives "A".
            if (i + 2 >= text.size())
                return false;
            const int hi = HexValue(text[i + 1]);
            const int lo = HexValue(text[i + 2]);
            if (hi < 0 || lo < 0)
                return false;
            out += static_cast<char>(hi << 4 | lo);
            i += 2;
        } else {
            out += c;
        }
    }
    return true;
}

}  // namespace Platform::Net
