// A whole "subcommands_pack" event as the socket hands it over: the input is
// the event's argument (a pack map, or the list of arguments), through the
// in-order rule and the dispatcher to every handler it names.

#include "fuzz/FuzzClient.h"
#include "fuzz/FuzzTarget.h"

using Korvane::Fuzz::Client;
using Korvane::Fuzz::Json;

KORVANE_FUZZ_TARGET(dispatch_pack) {
    Client& client = Client::Get();
    if (auto value = Korvane::Fuzz::ParseJson(Korvane::Fuzz::AsText(data, size))) {
        if (value->is_array())
            client.Deliver("subcommands_pack", *value);
        else
            client.Deliver("subcommands_pack", Json::array({std::move(*value)}));
    }
    client.Reset();
    return 0;
}
