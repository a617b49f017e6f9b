/*
 * Substitutes in place, and Replaced runs ReplaceAll on its own by-value copy.
 */
#include "foundation/util/TextReplace.h"

namespace Korvane {

void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
    // An empty from is found at every position, so the loop below would never end.
    if (from.empty())
        return;
    // Resuming behind the inserted text lets "a" become "aa" without looping.
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

void ReplaceFirst(std::string& text, std::string_view from, std::string_view to) {
    if (from.empty())
        return;
    if (const size_t at = text.find(from); at != std::string::npos)
        text.replace(at, from.size(), to);
}

std::string Replaced(std::string text, std::string_view from, std::string_view to) {
    ReplaceAll(text, from, to);
    return text;
}

}  // namespace Korvane
