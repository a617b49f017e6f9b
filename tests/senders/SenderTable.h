#pragma once
// One way to call every sender, keyed as the catalogue fixture's rows are:
// the sender's name, or "name/variant" for a further case of it. Each entry
// sets the state its sender reads (settings, the player's record, the last
// fight) and calls it with the arguments the fixture's data was written for.

#include <functional>
#include <map>
#include <string>

#include "connection/CoreManager.h"

namespace SendersTest {

using SendCall = std::function<void(Korvane::CoreManager&)>;

const std::map<std::string, SendCall>& SenderTable();

// The table's key of a fixture row.
std::string RowKey(const nlohmann::ordered_json& row);

}  // namespace SendersTest
