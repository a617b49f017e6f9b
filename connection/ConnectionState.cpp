/*
 * Maps each connection state to its constant name, a string literal nobody has to free.
 */
#include "connection/ConnectionState.h"

namespace Korvane {

const char* ToString(ConnectionState state) {
    switch (state) {
        case ConnectionState::CONNECTED:
            return "CONNECTED";
        case ConnectionState::TRYING_TO_CONNECT:
            return "TRYING_TO_CONNECT";
        case ConnectionState::WAITING_FOR_CONNECTION:
            return "WAITING_FOR_CONNECTION";
        case ConnectionState::CLOSED:
            return "CLOSED";
    }
    // Reached only for a cast value outside 0 to 3, such as 4.
    return "UNKNOWN";
}

}  // namespace Korvane
