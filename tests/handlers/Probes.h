#pragma once
// Named views of everything the handlers write, so a JSON fixture can say
// what a record must hold after a pack ("player.Level": 17) and put a record
// in a given state before it ("global.IsTutorialInProcess": true).
//
// Values come back as JSON: numbers, texts, booleans; moments as seconds
// from now (on the real-time clock for the stock and membership timers, on
// the wall clock for protection, rage and the fight's end); colours as
// "#RRGGBBAA"; an item's information as a small map, null when absent.

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace HandlerTest::Probes {

using Json = nlohmann::ordered_json;

// The value under that name; nothing for an unknown name.
std::optional<Json> Read(const std::string& name);
// Writes it; false for an unknown name or one that cannot be written.
bool Write(const std::string& name, const Json& value);

// Whether the value read matches the fixture's: floats within 1e-4, maps
// and lists element by element.
bool Matches(const Json& actual, const Json& expected);

}  // namespace HandlerTest::Probes
