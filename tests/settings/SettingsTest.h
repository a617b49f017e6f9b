#pragma once
// A fresh data folder and settings store per test, with a way to simulate a
// restart of the process (save, forget the device key, reopen the store).

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/core/Files.h"
#include "platform/core/KeyValueStore.h"
#include "platform/services/Analytics.h"
#include "platform/services/CredentialStore.h"
#include "tests/support/TempFolder.h"

namespace Korvane::Testing {

class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Platform::DataFolder::Set(m_data.Path());
        Store().Open(PrefsPath());
        Platform::CredentialStore::Forget();
        Platform::Analytics::SetService(nullptr);
    }
    void TearDown() override { Platform::CredentialStore::Forget(); }

    static Platform::KeyValueStore& Store() { return Platform::KeyValueStore::Instance(); }
    std::filesystem::path PrefsPath() const { return m_data.Path() / "prefs.json"; }
    const std::filesystem::path& DataDir() const { return m_data.Path(); }

    // What a new process would find: the store saved by the platform at quit,
    // then read back from disk with no key in memory.
    void Restart(bool saveFirst = true) {
        if (saveFirst) {
            ASSERT_TRUE(Store().Save());
        }
        Platform::CredentialStore::Forget();
        Store().Open(PrefsPath());
    }

    // The store as it is on disk right now, without touching the live one.
    Platform::KeyValueStore OnDisk() const {
        Platform::KeyValueStore disk;
        disk.Open(PrefsPath());
        return disk;
    }

private:
    Platform::Testing::TempFolder m_data;
};

}  // namespace Korvane::Testing
