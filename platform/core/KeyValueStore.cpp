/*
 * Keeps typed settings in a map in memory and mirrors them to one JSON file. The getters, setters,
 * deletes and Save first go through EnsureOpen, so the first use loads the default file unless
 * Open has already chosen another. Changes only set the dirty flag; Save turns the whole map into
 * a document, writes it in one go and clears the flag once the write has succeeded. Each value is
 * stored with its type name, which lets Open restore the same variant alternative that was saved.
 */
#include "platform/core/KeyValueStore.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "platform/core/Files.h"
#include "platform/core/Log.h"

namespace Platform {
namespace {
constexpr const char* kTag = "KeyValueStore";
constexpr const char* kFormat = "korvane-prefs";
constexpr int kVersion = 1;
}  // namespace

KeyValueStore& KeyValueStore::Instance() {
    static KeyValueStore store;
    return store;
}

// Const because the getters call it too, hence the cast: loading on first read changes members.
// Open sets m_opened, so the load happens once, and an explicit Open made earlier keeps the
// default file from being read.
void KeyValueStore::EnsureOpen() const {
    if (!m_opened) {
        const_cast<KeyValueStore*>(this)->Open(DataFolder::Get() / kFileName);
    }
}

// Replaces whatever the store held: values not yet saved are dropped and the write count starts
// again at 0.
void KeyValueStore::Open(const std::filesystem::path& file) {
    m_file = file;
    m_values.clear();
    m_dirty = false;
    // Set before the early return below, so a missing file also counts as opened and is not looked
    // for again on every access.
    m_opened = true;
    m_writes = 0;

    std::error_code ec;
    if (!std::filesystem::exists(file, ec))
        return;
    auto text = Files::ReadAll(file);
    bool ok = false;
    if (text) {
        auto doc = nlohmann::json::parse(*text, nullptr, false);
        // Compared, not read with value(): a "format" that is not a string
        // would throw there.
        if (!doc.is_discarded() && doc.is_object() && doc.contains("format") &&
            doc["format"] == kFormat && doc.contains("values") && doc["values"].is_object()) {
            ok = true;
            for (auto& [key, entry] : doc["values"].items()) {
                // A malformed entry is skipped on its own and does not make the file count as
                // damaged. It is gone from disk after the next successful write, since Save writes
                // only what m_values holds.
                if (!entry.is_object() || !entry.contains("type") || !entry.contains("value"))
                    continue;
                const auto& type = entry["type"];
                const auto& value = entry["value"];
                if (type == "int" && value.is_number_integer()) {
                    m_values[key] = static_cast<int>(value.get<int64_t>());
                } else if (type == "float" && value.is_number()) {
                    // Accepts whole numbers too, so a stored 2 loads as 2.0f, while an "int" entry
                    // holding 2.5 is skipped.
                    m_values[key] = value.get<float>();
                } else if (type == "string" && value.is_string()) {
                    m_values[key] = value.get<std::string>();
                }
            }
        }
    }
    if (!ok) {
        auto aside = Files::MoveAside(file);
        Log::Warning(kTag, "damaged store " + file.string() + " read as empty" +
                               (aside ? ", kept as " + aside->string() : ""));
        m_values.clear();
    }
}

void KeyValueStore::SetInt(std::string_view key, int value) {
    // Opening must come first: a later Open would clear the value just set.
    EnsureOpen();
    m_values[std::string(key)] = value;
    m_dirty = true;
}

void KeyValueStore::SetFloat(std::string_view key, float value) {
    EnsureOpen();
    m_values[std::string(key)] = value;
    m_dirty = true;
}

void KeyValueStore::SetString(std::string_view key, std::string_view value) {
    EnsureOpen();
    m_values[std::string(key)] = std::string(value);
    m_dirty = true;
}

int KeyValueStore::GetInt(std::string_view key, int defaultValue) const {
    EnsureOpen();
    auto it = m_values.find(key);
    if (it == m_values.end())
        return defaultValue;
    // get_if gives null when the variant holds another type, so a key set with SetFloat yields the
    // default here, not a rounded number.
    if (auto* v = std::get_if<int>(&it->second))
        return *v;
    return defaultValue;
}

float KeyValueStore::GetFloat(std::string_view key, float defaultValue) const {
    EnsureOpen();
    auto it = m_values.find(key);
    if (it == m_values.end())
        return defaultValue;
    if (auto* v = std::get_if<float>(&it->second))
        return *v;
    return defaultValue;
}

std::string KeyValueStore::GetString(std::string_view key, std::string_view defaultValue) const {
    EnsureOpen();
    auto it = m_values.find(key);
    if (it == m_values.end())
        return std::string(defaultValue);
    if (auto* v = std::get_if<std::string>(&it->second))
        return *v;
    return std::string(defaultValue);
}

bool KeyValueStore::HasKey(std::string_view key) const {
    EnsureOpen();
    return m_values.find(key) != m_values.end();
}

void KeyValueStore::DeleteKey(std::string_view key) {
    EnsureOpen();
    auto it = m_values.find(key);
    // Deleting an absent key leaves the dirty flag alone, so it causes no write.
    if (it != m_values.end()) {
        m_values.erase(it);
        m_dirty = true;
    }
}

void KeyValueStore::DeleteAll() {
    EnsureOpen();
    // Tested before the clear, which would otherwise hide that there was something to delete.
    if (!m_values.empty())
        m_dirty = true;
    m_values.clear();
}

bool KeyValueStore::Save() {
    EnsureOpen();
    if (!m_dirty)
        return true;
    nlohmann::ordered_json doc;
    doc["format"] = kFormat;
    doc["version"] = kVersion;
    // The reference stays good only while no further member is added to doc: ordered_json keeps
    // members in a vector, and growth may move them.
    auto& values = doc["values"] = nlohmann::ordered_json::object();
    for (const auto& [key, value] : m_values) {
        nlohmann::ordered_json entry;
        if (auto* i = std::get_if<int>(&value)) {
            entry["type"] = "int";
            entry["value"] = *i;
        } else if (auto* f = std::get_if<float>(&value)) {
            entry["type"] = "float";
            // JSON has no NaN or infinity; the library would write null, and Open would then skip
            // the entry. Zero keeps the key.
            entry["value"] = std::isfinite(*f) ? *f : 0.0f;
        } else {
            entry["type"] = "string";
            entry["value"] = std::get<std::string>(value);
        }
        values[key] = std::move(entry);
    }
    // The replace handler swaps invalid UTF-8 for the replacement character, where the default
    // handler would throw.
    if (!Files::WriteAtomically(
            m_file, doc.dump(1, '\t', false, nlohmann::ordered_json::error_handler_t::replace))) {
        return false;
    }
    // Reached only after a successful write; on failure the flag stays set, so the next Save does
    // not return early.
    m_dirty = false;
    ++m_writes;
    return true;
}

}  // namespace Platform
