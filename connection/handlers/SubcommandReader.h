#pragma once
// How the subcommand handlers read a server map: every value through its text
// form, parsed the way the game always has (decimal integers that fit an int,
// finite decimal numbers, "True"/"False" in any case), never throwing.
//
//   SubcommandReader in(inputDic);
//   int level = 0;
//   if (!in.Int("level", level))
//       return;                         // logged: missing or not an integer
//
// Required readers return false and log a warning naming the subcommand and
// the key; the handler then returns without writing anything. Optional
// readers give nothing for an absent key (or a null value) and log a value
// that is there but unreadable. Internal to connection/handlers/.

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace Korvane {

class SubcommandReader {
public:
    using Json = nlohmann::ordered_json;

    explicit SubcommandReader(const Json& map) : m_map(map) {}

    // Required keys.
    bool Text(std::string_view key, std::string& out) const;
    bool Int(std::string_view key, int& out) const;
    bool Float(std::string_view key, float& out) const;
    bool Bool(std::string_view key, bool& out) const;
    // Any value, passed on untouched; null only when the key is missing.
    const Json* Value(std::string_view key) const;
    const Json* List(std::string_view key) const;
    const Json* Map(std::string_view key) const;

    // Optional keys.
    bool Has(std::string_view key) const;
    std::optional<std::string> OptionalText(std::string_view key) const;
    std::optional<int> OptionalInt(std::string_view key) const;
    std::optional<float> OptionalFloat(std::string_view key) const;
    std::optional<bool> OptionalBool(std::string_view key) const;
    // The value when the key is present (null included), else null.
    const Json* OptionalValue(std::string_view key) const;

    // Logs that the subcommand was skipped because of key.
    void Reject(std::string_view key, std::string_view why) const;

private:
    std::string Name() const;

    const Json& m_map;
};

// The handlers' number helpers: results always fit, whatever the server sent.
namespace HandlerMath {
// Largest int not above value, limited to the int range.
int FloorToInt(float value);
// Whole seconds toward zero, limited to the int range.
int TruncateToInt(float value);
// a + b without overflow, limited to the int range.
int SaturatingAdd(int a, int b);
// The local wall clock now plus seconds.
std::chrono::system_clock::time_point WallClockIn(int seconds);
}  // namespace HandlerMath

}  // namespace Korvane
