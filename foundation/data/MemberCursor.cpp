/*
 * Walks the map's members as a ring from the remembered index, so a key read in order is met at
 * the first compare and a missing key costs one full lap.
 */
#include "foundation/data/MemberCursor.h"

#include <cstddef>
#include <cstring>
#include <string>

#include <nlohmann/json.hpp>

namespace Korvane {

const MemberCursor::Json* MemberCursor::Find(const Json& map, std::string_view key) {
    if (!map.is_object())
        return nullptr;
    const auto& members = map.get_ref<const Json::object_t&>();
    const size_t count = members.size();
    for (size_t k = 0; k < count; ++k) {
        // After the last of 5 members is found m_next is 5, and k = 0 wraps to index 0.
        size_t i = m_next + k;
        if (i >= count)
            i -= count;
        const auto& member = *(members.begin() + static_cast<std::ptrdiff_t>(i));
        const std::string& name = member.first;
        if (name.size() == key.size() && std::memcmp(name.data(), key.data(), key.size()) == 0) {
            m_next = i + 1;
            return &member.second;
        }
    }
    return nullptr;
}

}  // namespace Korvane
