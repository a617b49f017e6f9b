/*
 * Reads a named JSON file from the source tree's fixture folder and hands it to a test as
 * ordered_json, which keeps the file's key order.
 */
#pragma once
// Server-shaped JSON fixtures of the fight-data tests, loaded by name.

#include <string>
#include <string_view>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/core/Files.h"
#include "platform/core/Loose.h"

namespace Korvane::Testing {

// A missing or unparsable file marks the running test as failed but does not stop it: ADD_FAILURE
// is not fatal, and the caller carries on with an empty object.
inline nlohmann::ordered_json Fixture(std::string_view name) {
    const std::string path =
        std::string(KORVANE_SOURCE_DIR) + "/tests/combatdata/fixtures/" + std::string(name);
    const auto text = Platform::Files::ReadAll(path);
    if (!text)
        ADD_FAILURE() << "fixture missing: " << path;
    const auto json = text ? Platform::Loose::Parse(*text) : std::nullopt;
    if (text && !json)
        ADD_FAILURE() << "fixture is not JSON: " << path;
    return json ? *json : nlohmann::ordered_json::object();
}

}  // namespace Korvane::Testing
