// JSON text through the one-pass reader and through the JSON library's
// parser: the same value (types, bits, key order) or both refused; the
// reader's tree released as the socket releases it.

#include <cstdlib>
#include <cstring>

#include <nlohmann/json.hpp>

#include "fuzz/FuzzClient.h"
#include "fuzz/FuzzTarget.h"
#include "platform/core/JsonReader.h"

namespace {

using Json = Platform::JsonReader::Json;

// The library's == takes 1, 1u and 1.0 for one another; this does not.
bool Same(const Json& a, const Json& b, int depth) {
    if (a.type() != b.type())
        return false;
    // Beyond this only the library's own == (its nesting is fuzz-bounded).
    if (depth > 64)
        return a == b || a.is_discarded();
    switch (a.type()) {
        case Json::value_t::object: {
            if (a.size() != b.size())
                return false;
            auto ib = b.items().begin();
            for (const auto& [key, value] : a.items()) {
                if (key != ib.key() || !Same(value, ib.value(), depth + 1))
                    return false;
                ++ib;
            }
            return true;
        }
        case Json::value_t::array:
            if (a.size() != b.size())
                return false;
            for (size_t k = 0; k < a.size(); ++k)
                if (!Same(a[k], b[k], depth + 1))
                    return false;
            return true;
        case Json::value_t::number_float: {
            const double x = a.get<double>();
            const double y = b.get<double>();
            return std::memcmp(&x, &y, sizeof x) == 0;
        }
        case Json::value_t::discarded:
            return true;
        default:
            return a == b;
    }
}

}  // namespace

KORVANE_FUZZ_TARGET(json_reader) {
    const std::string_view text = Korvane::Fuzz::AsText(data, size);
    Json ours = Platform::JsonReader::Parse(text);
    const Json theirs = Json::parse(text, nullptr, false);
    if (!Same(ours, theirs, 0))
        std::abort();
    Platform::JsonReader::Release(ours);
    if (!ours.is_null())
        std::abort();
    return 0;
}
