#pragma once
// Texts from the server (names, chat lines, titles) are put into rich texts
// that carry our own tags. Neutralise makes such a text show exactly as typed:
// a "<b>", "<size=300>" or stray "</color>" in it never reaches the tag parser,
// so it cannot restyle the line around it.
//
//   title->SetText("<color=#FFD700>" + RichText::Neutralise(name) + "</color>");

#include <string>
#include <string_view>

namespace Korvane::RichText {

// Every '<' goes inside its own <noparse> block; nothing else changes ("$",
// "#" and '>' stay as they are, so later substitutions keep working).
std::string Neutralise(std::string_view text);

}  // namespace Korvane::RichText
