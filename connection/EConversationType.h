#pragma once
// Which kind of chat conversation a chat event's map belongs to: a public
// channel or a private conversation between two players.

namespace Korvane {

enum class EConversationType : int { CHANNEL = 0, PRIVATE = 1 };

}  // namespace Korvane
