#pragma once
// A fresh, empty folder under the system's temporary folder for one test,
// removed with everything in it when the object goes. Unique across the
// processes ctest runs in parallel.
//
//   Platform::Testing::TempFolder dir;
//   store.Open(dir.Path() / "prefs.json");

#include <filesystem>

namespace Platform::Testing {

class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

}  // namespace Platform::Testing
