#pragma once
// Server-shaped JSON fixtures of the progression catalogues, and small edits
// of them for the malformed cases.

#include <string>
#include <string_view>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/core/Files.h"
#include "platform/core/Loose.h"

namespace ProgressionTest {

using Json = nlohmann::ordered_json;

inline Json LoadFixture(std::string_view name) {
    const std::string path =
        std::string(KORVANE_SOURCE_DIR) + "/tests/progression/fixtures/" + std::string(name);
    auto text = Platform::Files::ReadAll(path);
    if (!text) {
        ADD_FAILURE() << "fixture missing: " << path;
        return Json::object();
    }
    auto json = Platform::Loose::Parse(*text);
    if (!json) {
        ADD_FAILURE() << "fixture is not JSON: " << path;
        return Json::object();
    }
    return *json;
}

// One edit of a fixture: the value at a JSON pointer replaced, or removed
// when `remove` is set.
struct Edit {
    std::string pointer;
    Json value;
    bool remove = false;
};

inline Json Edited(Json document, const Edit& edit) {
    const Json::json_pointer pointer(edit.pointer);
    if (edit.remove) {
        Json& parent = document.at(pointer.parent_pointer());
        if (parent.is_array())
            parent.erase(static_cast<size_t>(std::stoul(pointer.back())));
        else
            parent.erase(pointer.back());
    } else {
        document[pointer] = edit.value;
    }
    return document;
}

}  // namespace ProgressionTest
