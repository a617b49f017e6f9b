#pragma once
// What the build's own layer libraries hold: a check that a debugging aid is
// compiled only into debug builds looks for its text in them.
//
//   int found = 0;
//   const bool held = Korvane::Testing::LibrariesHold("c_secret", {"connection", "game"}, found);

#include <initializer_list>
#include <string_view>

namespace Korvane::Testing {

// Whether any of the named layers' libraries (lib<name>.so or lib<name>.a in
// the build folder above the running test) holds text; libraries counts those
// found.
bool LibrariesHold(std::string_view text, std::initializer_list<const char*> names, int& libraries);

}  // namespace Korvane::Testing
