#pragma once
// Protected storage of account credentials: our stand-in for the platform's
// secure key store.
//
// A device-bound 256-bit key lives in its own file in the data folder
// ("device.key", owner read/write only), created on first use. Values are
// sealed with AES-256-GCM under that key; the name the value is stored under is
// bound in as associated data, so a sealed user id cannot be passed off as a
// password. A sealed value is printable text ("kvp1:" + base64 of nonce,
// ciphertext and tag) so it fits the key/value store's string slots.
//
// Nothing here ever logs a value, sealed or plain.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace Platform {

class CredentialStore {
public:
    static constexpr const char* kKeyFileName = "device.key";
    static constexpr std::string_view kSealedPrefix = "kvp1:";

    // The sealed form of plain, stored under name; nothing only when the cipher
    // itself fails. When the key file cannot be written the key is still kept
    // for this run (values sealed now read back until the process ends) and
    // writing it is tried again on the next call.
    static std::optional<std::string> Protect(std::string_view name, std::string_view plain);

    // The plain value of a sealed one; nothing when it was not sealed under
    // this device's key and this name, or was altered.
    static std::optional<std::string> Unprotect(std::string_view name, std::string_view sealed);

    // True for text in sealed form (it may still fail to open).
    static bool IsProtected(std::string_view stored);

    // Drops the key held in memory; the next call reads the key file again.
    // For a change of data folder and for tests that simulate a restart.
    static void Forget();

    static std::filesystem::path KeyFilePath();
};

}  // namespace Platform
