#pragma once
// Enumerations arrive from the server by value name ("PICKABLE", "KNIGHT").
// Each enumeration keeps one table of its names; these helpers read and write
// through it. A decimal number that is one of the enumeration's values is
// accepted as well, since some server tools write the number instead.

#include <optional>
#include <span>
#include <string_view>

#include "platform/core/Loose.h"

namespace Korvane {

template <typename E>
struct EnumName {
    std::string_view name;
    E value;
};

template <typename E>
std::optional<E> ParseEnumName(std::string_view text, std::span<const EnumName<E>> names) {
    for (const auto& entry : names)
        if (entry.name == text)
            return entry.value;
    if (auto number = Platform::Loose::ParseInt(text)) {
        for (const auto& entry : names)
            if (static_cast<int>(entry.value) == *number)
                return entry.value;
    }
    return std::nullopt;
}

// The value's name, or the empty text for a number outside the table.
template <typename E>
std::string_view EnumNameOf(E value, std::span<const EnumName<E>> names) {
    for (const auto& entry : names)
        if (entry.value == value)
            return entry.name;
    return {};
}

}  // namespace Korvane
