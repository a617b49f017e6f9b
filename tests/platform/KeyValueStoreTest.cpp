/*
 * Checks that the key-value store keeps its data across reopening, damage to its file and the end
 * of a process, and that asset keys cannot point outside their root. The store tests work on a
 * real file in a folder of their own, which the fixture creates and removes for each test. They
 * write through one store object and read through a second one, so what is read must have come
 * from the disk.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <sys/wait.h>
#include <unistd.h>

#include "platform/core/Assets.h"
#include "platform/core/Files.h"
#include "platform/core/KeyValueStore.h"
#include "platform/core/Log.h"

namespace fs = std::filesystem;
using Platform::KeyValueStore;

namespace {

class TempFolder : public ::testing::Test {
protected:
    void SetUp() override {
        m_dir = fs::temp_directory_path() /
                ("korvane-kv-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                 "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that was cut short may have left a folder of the same name, and an old store file
        // in it would spoil the test.
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
    }
    void TearDown() override { fs::remove_all(m_dir); }
    fs::path m_dir;
};

}  // namespace

using KeyValueStoreTest = TempFolder;

TEST_F(KeyValueStoreTest, SurvivesReopenAndKeepsTypes) {
    const fs::path file = m_dir / "prefs.json";
    {
        KeyValueStore store;
        store.Open(file);
        store.SetInt("level", 7);
        store.SetFloat("volume", 0.25f);
        store.SetString("name", "Ana \"the\" Bold");
        ASSERT_TRUE(store.Save());
    }
    KeyValueStore store;
    store.Open(file);
    EXPECT_EQ(store.GetInt("level"), 7);
    EXPECT_FLOAT_EQ(store.GetFloat("volume"), 0.25f);
    EXPECT_EQ(store.GetString("name"), "Ana \"the\" Bold");
    // Another type reads as the default.
    EXPECT_EQ(store.GetInt("volume", -5), -5);
    EXPECT_EQ(store.GetString("level", "x"), "x");
    store.DeleteKey("level");
    EXPECT_FALSE(store.HasKey("level"));
    store.DeleteAll();
    EXPECT_EQ(store.Size(), 0u);
}

TEST_F(KeyValueStoreTest, DamagedFileReadsEmptyAndIsKeptAside) {
    const fs::path file = m_dir / "prefs.json";
    {
        KeyValueStore store;
        store.Open(file);
        store.SetInt("a", 1);
        ASSERT_TRUE(store.Save());
    }
    // Read once before the loop, so every pass cuts the good text and not the file that the pass
    // before it saved.
    const std::string full = *Platform::Files::ReadAll(file);
    for (size_t cut : {size_t{0}, size_t{1}, full.size() / 2, full.size() - 2}) {
        std::ofstream(file, std::ios::trunc) << full.substr(0, cut);
        Platform::LogCapture log;
        KeyValueStore store;
        store.Open(file);
        EXPECT_EQ(store.Size(), 0u) << "cut at " << cut;
        // An empty file must read as empty too, but no warning is demanded for it.
        if (cut > 0) {
            EXPECT_TRUE(log.Contains("damaged store")) << "cut at " << cut;
        }
        store.SetInt("b", 2);
        EXPECT_TRUE(store.Save());
    }
    size_t aside = 0;
    for (auto& entry : fs::directory_iterator(m_dir))
        if (entry.path().filename().string().find(".damaged-") != std::string::npos)
            ++aside;
    // Three of the four cuts leave some text behind. Each of these files must be kept under a name
    // of its own, or a later one would replace an earlier one and lower the count.
    EXPECT_GE(aside, 3u);
}

TEST(Assets, KeysCannotLeaveTheRoot) {
    // Covers parent steps, also in the middle or at the end, absolute paths, empty parts,
    // backslashes, a lone dot and a colon. Dots and spaces inside a name stay allowed, as the
    // second list shows.
    for (const char* key : {"../secret", "a/../../b", "/etc/passwd", "a//b", "a\\b", "", ".",
                            "Localization/..", "C:stuff"}) {
        EXPECT_FALSE(Platform::Assets::IsValidKey(key)) << key;
    }
    for (const char* key : {"Localization/english", "GUI Previews/gui_sword.png", "a.b/c"}) {
        EXPECT_TRUE(Platform::Assets::IsValidKey(key)) << key;
    }
}

TEST_F(KeyValueStoreTest, SurvivesARestartOfTheProcess) {
    const fs::path file = m_dir / "prefs.json";
    // The first run: a child process saves and ends without any clean-up.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child must not return into the test runner, which would go on running tests twice. _exit
    // also skips destructors, so only what Save wrote can reach the parent, and the exit code
    // carries whether it succeeded.
    if (child == 0) {
        KeyValueStore store;
        store.Open(file);
        store.SetString("UserId", "u-1234");
        store.SetInt("TutorialDone", 1);
        store.SetFloat("MusicVolume", 0.5f);
        const bool saved = store.Save();
        store.SetInt("NeverSaved", 9);  // dies with the process
        ::_exit(saved ? 0 : 1);
    }
    int status = 0;
    // Waits for the child to end before the file is opened, so the parent cannot read a store that
    // is still being written.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // Checked first, because the exit status has a meaning only for a process that ended normally
    // and not by a signal.
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0);

    KeyValueStore store;
    store.Open(file);
    EXPECT_EQ(store.GetString("UserId"), "u-1234");
    EXPECT_EQ(store.GetInt("TutorialDone"), 1);
    EXPECT_FLOAT_EQ(store.GetFloat("MusicVolume"), 0.5f);
    EXPECT_FALSE(store.HasKey("NeverSaved"));
    // No temporary file is left beside the store.
    for (auto& entry : fs::directory_iterator(m_dir))
        EXPECT_EQ(entry.path().filename().string().find(".tmp-"), std::string::npos);
}
