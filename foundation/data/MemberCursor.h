#pragma once
// A look-up in one server map that starts where the previous one ended.
//
// Record parsers read a map's keys in the order the server writes them, so
// each key is usually the member right after the last one found: a record of
// n keys costs n compares instead of about n * n / 2. Keys of a map are
// unique, so the starting point never changes which member is found.

#include <cstddef>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace Korvane {

class MemberCursor {
public:
    using Json = nlohmann::ordered_json;

    // The value under key in map, or nullptr (also when map is not a map).
    const Json* Find(const Json& map, std::string_view key);

private:
    size_t m_next = 0;
};

}  // namespace Korvane
