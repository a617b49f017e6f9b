// One subcommand for each handler: the first byte picks a name of the
// catalogue (in its order), the rest is that subcommand's map ("command" is
// set from the name; anything that is not a map is sent under "value").
// A first byte of 255 delivers it with the connection manager gone, the name
// picked by the second byte.

#include <string>

#include "connection/CoreManager.h"
#include "fuzz/FuzzClient.h"
#include "fuzz/FuzzTarget.h"

using Korvane::Fuzz::Client;
using Korvane::Fuzz::Json;

KORVANE_FUZZ_TARGET(dispatch_subcommand) {
    constexpr uint8_t kWithoutConnectionManager = 255;
    const bool orphaned = size > 0 && data[0] == kWithoutConnectionManager;
    if (orphaned) {
        ++data;
        --size;
    }
    if (size == 0)
        return 0;
    const auto& names = Korvane::CoreManager::SubcommandNames();
    const std::string_view name = names[data[0] % names.size()];
    Json subcommand = Json::object();
    subcommand["command"] = std::string(name);
    if (auto value = Korvane::Fuzz::ParseJson(Korvane::Fuzz::AsText(data + 1, size - 1))) {
        if (value->is_object()) {
            for (auto it = value->begin(); it != value->end(); ++it)
                if (it.key() != "command")
                    subcommand[it.key()] = std::move(it.value());
        } else {
            subcommand["value"] = std::move(*value);
        }
    }
    Client& client = Client::Get();
    if (orphaned)
        client.DeliverSubcommandsWithoutConnectionManager(Json::array({std::move(subcommand)}));
    else
        client.DeliverSubcommands(Json::array({std::move(subcommand)}));
    client.Reset();
    return 0;
}
