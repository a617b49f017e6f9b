#pragma once
// The engine's persistent key/value store: ints, floats and strings by key.
//
// Values live in memory and reach the disk on Save() (and when the app quits);
// the file is replaced atomically. A damaged file is moved aside and read as an
// empty store, with a warning: losing settings is better than not starting.

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace Platform {

class KeyValueStore {
public:
    static constexpr const char* kFileName = "prefs.json";

    // The store of the running client, on DataFolder::Get()/prefs.json unless
    // Open was called.
    static KeyValueStore& Instance();

    // Loads the store from a file (a missing file is an empty store).
    void Open(const std::filesystem::path& file);
    const std::filesystem::path& FilePath() const { return m_file; }

    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);

    // A key stored with another type reads as the default, as on the engine.
    int GetInt(std::string_view key, int defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = "") const;

    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Writes the store if anything changed since the last save; false when the
    // write failed (the values stay in memory and the next Save tries again).
    bool Save();
    bool IsDirty() const { return m_dirty; }
    size_t Size() const { return m_values.size(); }
    // How often the file was written since it was opened: every write is a
    // state a crash may leave on disk.
    int Writes() const { return m_writes; }

private:
    using Value = std::variant<int, float, std::string>;
    void EnsureOpen() const;

    std::filesystem::path m_file;
    std::map<std::string, Value, std::less<>> m_values;
    bool m_dirty = false;
    bool m_opened = false;
    int m_writes = 0;
};

}  // namespace Platform
