/*
 * Turns values into " key=value" text appended to a line the caller owns. The typed Field
 * overloads format their value and hand it to the string_view overload, the one place that writes
 * the separators and decides on quoting. Keys are written exactly as given, without escaping.
 */
#include "platform/ui/UIState.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace Platform::UIState {
namespace {

// Covers what would break a line into the wrong fields, and the empty value, which is written as
// "" so that it stays visible.
bool NeedsQuotes(std::string_view value) {
    if (value.empty())
        return true;
    return std::any_of(value.begin(), value.end(), [](char c) {
        return c == ' ' || c == '"' || c == '\\' || c == '\n' || c == '\r' || c == '\t' || c == '=';
    });
}

void AppendQuoted(std::string& line, std::string_view value) {
    line.push_back('"');
    for (char c : value) {
        switch (c) {
            case '"':
                line += "\\\"";
                break;
            case '\\':
                line += "\\\\";
                break;
            case '\n':
                line += "\\n";
                break;
            case '\r':
                line += "\\r";
                break;
            case '\t':
                line += "\\t";
                break;
            default:
                line.push_back(c);
        }
    }
    line.push_back('"');
}

// The finite test comes first because lround has no defined result for NaN; infinities give 0 as
// well. Otherwise 1.5 clamps to 255, and 0.5 gives 127.5, which rounds to 128 (hex 80).
int Channel(float value) {
    if (!std::isfinite(value))
        return 0;
    return static_cast<int>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

std::string Number(float value) {
    if (!std::isfinite(value))
        return std::isnan(value) ? "nan" : (value > 0 ? "inf" : "-inf");
    char buffer[32];
    // Keeps six significant digits and drops trailing zeros: 0.25 stays "0.25", 1234567 becomes
    // "1.23457e+06".
    std::snprintf(buffer, sizeof buffer, "%g", static_cast<double>(value));
    return buffer;
}

void Field(std::string& line, std::string_view key, std::string_view value) {
    line.push_back(' ');
    line += key;
    line.push_back('=');
    if (NeedsQuotes(value))
        AppendQuoted(line, value);
    else
        line += value;
}

// Without this overload a string literal would convert to bool before string_view and be written
// as 1. A null pointer is written as an empty value.
void Field(std::string& line, std::string_view key, const char* value) {
    Field(line, key, std::string_view(value ? value : ""));
}

void Field(std::string& line, std::string_view key, float value) {
    Field(line, key, std::string_view(Number(value)));
}

void Field(std::string& line, std::string_view key, int value) {
    Field(line, key, std::string_view(std::to_string(value)));
}

void Field(std::string& line, std::string_view key, bool value) {
    Field(line, key, std::string_view(value ? "1" : "0"));
}

void Field(std::string& line, std::string_view key, glm::vec2 value) {
    Field(line, key, std::string_view("(" + Number(value.x) + "," + Number(value.y) + ")"));
}

std::string ColorText(const Color& value) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "#%02X%02X%02X%02X", Channel(value.r), Channel(value.g),
                  Channel(value.b), Channel(value.a));
    return buffer;
}

void ColorField(std::string& line, std::string_view key, const Color& value) {
    Field(line, key, std::string_view(ColorText(value)));
}

}  // namespace Platform::UIState
