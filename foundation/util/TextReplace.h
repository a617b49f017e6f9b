#pragma once
// Placeholder substitution in texts ("@1", "<br>", "{%}"): every occurrence,
// left to right, never rescanning what was put in.

#include <string>
#include <string_view>

namespace Korvane {

// Replaces every from in text by to. An empty from changes nothing.
void ReplaceAll(std::string& text, std::string_view from, std::string_view to);
// The same on a copy.
std::string Replaced(std::string text, std::string_view from, std::string_view to);
// Replaces only the first from in text by to; a later one stays.
void ReplaceFirst(std::string& text, std::string_view from, std::string_view to);

}  // namespace Korvane
