/*
 * Puts the account id and password through their setters and getters, then looks at what the
 * store, the prefs file and the device key file hold. A stored value opens only under the entry it
 * was sealed for and with the key of its data folder, so the tests change one thing at a time: the
 * value, the entry, the sealed text, the key file or the folder. A restart between writing and
 * reading makes the key and the value come from disk again. The looping tests share one table of
 * key, setter and getter.
 */
#include <sys/stat.h>

#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/settings/GameState.h"
#include "platform/core/Files.h"
#include "platform/core/Log.h"
#include "platform/services/CredentialStore.h"
#include "tests/settings/SettingsTest.h"

namespace Korvane {
namespace {

using Platform::CredentialStore;
using Testing::SettingsTest;

using Credentials = SettingsTest;

// The pointer types fix the accessor signatures, so a changed parameter or return type stops the
// table from compiling.
struct Credential {
    const char* key;
    void (*set)(std::string_view);
    std::string (*get)();
};

// The table is built at the first call and lives until exit, so the returned reference stays
// valid.
const std::vector<Credential>& Both() {
    static const std::vector<Credential> both = {
        {"user_id", &GameState::SetUserId, &GameState::GetUserId},
        {"password", &GameState::SetUserPassword, &GameState::GetUserPassword},
    };
    return both;
}

TEST_F(Credentials, WrittenSealedReadBackAcrossARestart) {
    // Non-ASCII text, an empty value, a long one, characters that a text file must escape, and
    // digits that could pass for a number.
    const std::vector<std::string> values = {"s3cr3t-Pässwörd", "", std::string(2000, 'x'),
                                             "a\"quote\\and\nline", "6543210"};
    for (const auto& credential : Both()) {
        for (const auto& value : values) {
            credential.set(value);
            const std::string stored = Store().GetString(credential.key);
            EXPECT_TRUE(CredentialStore::IsProtected(stored)) << credential.key;
            // Every string contains the empty one at position 0, so this search would fail for ""
            // however well it was sealed.
            if (!value.empty()) {
                EXPECT_EQ(stored.find(value), std::string::npos);
            }
            EXPECT_EQ(credential.get(), value) << credential.key;
            Restart();
            EXPECT_EQ(credential.get(), value) << credential.key << " after restart";
        }
    }
    // Nothing readable reached the disk.
    const std::string onDisk = *Platform::Files::ReadAll(PrefsPath());
    // The search uses the ASCII part alone, so the result does not depend on how the file would
    // write the ä.
    EXPECT_EQ(onDisk.find("s3cr3t"), std::string::npos);
    EXPECT_EQ(onDisk.find("6543210"), std::string::npos);
}

TEST_F(Credentials, SealingTheSameValueTwiceGivesDifferentText) {
    GameState::SetUserPassword("same");
    const std::string first = Store().GetString("password");
    GameState::SetUserPassword("same");
    // Something in the seal changes with each call, so equal passwords cannot be recognised by
    // equal stored text.
    EXPECT_NE(Store().GetString("password"), first);
}

TEST_F(Credentials, DeviceKeyFileIsOwnerOnly) {
    GameState::SetUserPassword("pw");
    struct stat info {};
    ASSERT_EQ(::stat(CredentialStore::KeyFilePath().c_str(), &info), 0);
    // The mask drops the file type bits that st_mode also carries, leaving read and write for the
    // owner.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_EQ(info.st_size, 36);

    // A key file that others could read is restricted when it is next loaded.
    ::chmod(CredentialStore::KeyFilePath().c_str(), 0644);
    // The restart drops the loaded key, so the read below has to load the file again, and that
    // load puts the mode back.
    Restart();
    EXPECT_EQ(GameState::GetUserPassword(), "pw");
    ASSERT_EQ(::stat(CredentialStore::KeyFilePath().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST_F(Credentials, LegacyPlainValueIsReturnedAndSealedInPlace) {
    for (const auto& credential : Both()) {
        // Writing through the store skips the sealing. The first read finds plain text and
        // replaces it, and the later reads open the sealed form.
        Store().SetString(credential.key, "legacy-value");
        EXPECT_EQ(credential.get(), "legacy-value");
        EXPECT_TRUE(CredentialStore::IsProtected(Store().GetString(credential.key)));
        EXPECT_EQ(credential.get(), "legacy-value");
        Restart();
        EXPECT_EQ(credential.get(), "legacy-value");
    }
}

TEST_F(Credentials, ValuesThatDoNotOpenReadEmptyWithoutCrashing) {
    GameState::SetUserId("the-id");
    const std::string sealedId = Store().GetString("user_id");
    struct Case {
        const char* what;
        std::string stored;
    };
    std::string flipped = sealedId;
    // Base64 padding takes at most two characters, so the third from the end is data. Choosing
    // between A and B guarantees a change that still decodes.
    flipped[flipped.size() - 3] = flipped[flipped.size() - 3] == 'A' ? 'B' : 'A';
    const std::vector<Case> cases = {
        {"user id sealed value moved under password", sealedId},
        {"one character altered", flipped},
        {"cut short", sealedId.substr(0, sealedId.size() / 2)},
        {"prefix only", "kvp1:"},
        {"not base64", "kvp1:@@@@"},
    };
    for (const auto& c : cases) {
        Store().SetString("password", c.stored);
        // A new capture for each case keeps an earlier case's message from satisfying the check.
        Platform::LogCapture log;
        EXPECT_EQ(GameState::GetUserPassword(), "") << c.what;
        EXPECT_TRUE(log.Contains("cannot be opened")) << c.what;
    }
}

TEST_F(Credentials, ALostOrDamagedKeyMakesOldValuesUnreadableAndANewKey) {
    for (const std::string damage : {"delete", "short", "foreign"}) {
        GameState::SetUserPassword("before");
        ASSERT_TRUE(Store().Save());
        const auto keyFile = CredentialStore::KeyFilePath();
        if (damage == "delete") {
            std::filesystem::remove(keyFile);
        } else {
            // The short file keeps the leading KVK1 but not the length, the foreign one has
            // neither. The temporary stream closes at the end of the statement, before the restart
            // reads the file.
            std::ofstream(keyFile, std::ios::trunc)
                << (damage == "short" ? "KVK1abc" : "not a key at all");
        }
        Restart();
        EXPECT_EQ(GameState::GetUserPassword(), "") << damage;
        GameState::SetUserPassword("after");
        // Reading "after" across a second restart shows that the replacement key was itself
        // written to disk.
        Restart();
        EXPECT_EQ(GameState::GetUserPassword(), "after") << damage;
    }
    // Damaged keys were kept aside, not overwritten.
    size_t aside = 0;
    for (const auto& entry : std::filesystem::directory_iterator(DataDir()))
        if (entry.path().filename().string().rfind("device.key.damaged-", 0) == 0)
            ++aside;
    // Two of the three rounds leave a damaged file to keep; the deleted key leaves nothing.
    EXPECT_EQ(aside, 2u);
}

TEST_F(Credentials, NeverLogged) {
    Platform::LogCapture log;
    GameState::SetUserId("id-4242");
    GameState::SetUserPassword("pw-9999");
    // Plain text takes the path that seals in place, and the broken value below takes the failing
    // path, which does log.
    Store().SetString("password", "pw-legacy-1111");
    (void)GameState::GetUserPassword();
    GameState::ResetDataForGameReset();
    (void)GameState::GetUserId();
    Store().SetString("password", "kvp1:broken");
    (void)GameState::GetUserPassword();
    for (const auto& entry : log.Entries()) {
        for (const char* secret : {"id-4242", "pw-9999", "pw-legacy-1111"}) {
            EXPECT_EQ(entry.message.find(secret), std::string::npos) << entry.message;
        }
    }
}

TEST_F(Credentials, KeyFollowsTheDataFolder) {
    GameState::SetUserPassword("first-folder");
    Platform::Testing::TempFolder other;
    Platform::DataFolder::Set(other.Path());
    const std::string sealed = Store().GetString("password");
    // Another folder is another device key: the value does not open there.
    EXPECT_EQ(CredentialStore::Unprotect("password", sealed), std::nullopt);
    EXPECT_TRUE(std::filesystem::exists(other.Path() / "device.key"));
    // Going back must bring the first folder's key into use again; the other folder's key would
    // leave the password empty.
    Platform::DataFolder::Set(DataDir());
    EXPECT_EQ(GameState::GetUserPassword(), "first-folder");
}

}  // namespace
}  // namespace Korvane
