#pragma once
// The socket layer's view of its connection. The values are the ones the
// game has always used in its logs (0 = connected), so keep them.

namespace Korvane {

enum class ConnectionState : int {
    CONNECTED = 0,
    TRYING_TO_CONNECT = 1,
    WAITING_FOR_CONNECTION = 2,
    CLOSED = 3,
};

const char* ToString(ConnectionState state);

}  // namespace Korvane
