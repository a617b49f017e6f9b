#pragma once
// The one test an address passes before the client opens it in the browser:
// an https address whose host is plain to see. Addresses come from the
// server, so anything that could hide or bend where the browser goes is
// refused: credentials before the host ("https://good@bad" goes to "bad"),
// spaces, control characters and backslashes, an empty or malformed host,
// a port that is not a number. Ports, IPv6 hosts in brackets, paths, queries
// and fragments are fine.

#include <string_view>

namespace Korvane {

bool IsHttpsUrl(std::string_view url);

}  // namespace Korvane
