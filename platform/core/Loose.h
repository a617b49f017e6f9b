#pragma once
// Reading the server's loosely typed maps and lists.
//
// The server is untrusted: a key may be missing, a number may come as text, a
// float may be huge or not a number. Every reader here works on the value's
// text form the way the game always has (whole numbers without ".0",
// booleans as "True"/"False"), parses locale-independently, and returns the
// caller's fall-back instead of throwing.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace Platform::Loose {

using Json = nlohmann::ordered_json;

// The value's text form: strings as they are, whole numbers without a fraction
// part, other numbers in their shortest round-trip form, booleans "True" and
// "False", null as "", maps and lists as compact JSON.
std::string ToText(const Json& value);

// Numbers in text as the server and the game write them: "." as the decimal
// separator, no group separators, surrounding blanks allowed.
std::optional<int> ParseInt(std::string_view text);
std::optional<int64_t> ParseInt64(std::string_view text);
// Finite values only: "nan", "inf" and out-of-range texts give nothing.
std::optional<float> ParseFloat(std::string_view text);
std::optional<double> ParseDouble(std::string_view text);
// "True"/"False" in any case.
std::optional<bool> ParseBool(std::string_view text);

// Text of a whole number without ".0"; floats in their shortest form with ".".
std::string FormatFloat(double value);

bool IsMap(const Json& value);
bool IsList(const Json& value);
// The key is present in a map (false for anything that is not a map).
bool Has(const Json& map, std::string_view key);
// The value under key, or nullptr when value is not a map or the key is absent.
const Json* Find(const Json& map, std::string_view key);

std::string GetText(const Json& map, std::string_view key, std::string_view fallback = "-1");
int GetInt(const Json& map, std::string_view key, int fallback = -1);
int64_t GetInt64(const Json& map, std::string_view key, int64_t fallback = -1);
float GetFloat(const Json& map, std::string_view key, float fallback = -1.0f);
double GetDouble(const Json& map, std::string_view key, double fallback = -1.0);
bool GetBool(const Json& map, std::string_view key, bool fallback = false);

// Value readers on a value itself (an element of a list, say).
int AsInt(const Json& value, int fallback = -1);
int64_t AsInt64(const Json& value, int64_t fallback = -1);
float AsFloat(const Json& value, float fallback = -1.0f);
double AsDouble(const Json& value, double fallback = -1.0);
bool AsBool(const Json& value, bool fallback = false);

// The list under key, or an empty list when absent or not a list.
const Json& GetList(const Json& map, std::string_view key);
// The map under key, or an empty map when absent or not a map.
const Json& GetMap(const Json& map, std::string_view key);

const Json& EmptyList();
const Json& EmptyMap();

// Parses JSON text without throwing; nothing on malformed input.
std::optional<Json> Parse(std::string_view text);

}  // namespace Platform::Loose
