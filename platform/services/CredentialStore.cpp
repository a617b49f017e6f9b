/*
 * Seals short strings into printable text with AES-256-GCM and opens them again, under one key
 * kept in a file. Protect and Unprotect both go through EnsureKey, which loads or makes the key in
 * a process-wide KeyState tied to the current key file path, so a change of data folder switches
 * keys at the next call. The sealed bytes are laid out as nonce, ciphertext, tag, and both methods
 * rely on that order. Key material is wiped before its memory is reused or released.
 */
#include "platform/services/CredentialStore.h"

#include <sys/stat.h>

#include <array>
#include <cstring>
#include <memory>
#include <vector>

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include "platform/core/Files.h"
#include "platform/core/Log.h"

namespace fs = std::filesystem;

namespace Platform {
namespace {

constexpr const char* kTag = "CredentialStore";
constexpr std::string_view kKeyMagic = "KVK1";
constexpr size_t kKeySize = 32;
constexpr size_t kNonceSize = 12;
constexpr size_t kTagSize = 16;

using Key = std::array<unsigned char, kKeySize>;

// Either key is usable and loaded is true, or the whole struct is back at its defaults. persisted
// false with loaded true means the key exists in memory only and each EnsureKey call tries the
// write again.
struct KeyState {
    fs::path file;  // the key file the key belongs to
    Key key{};
    bool loaded = false;
    bool persisted = false;
};

KeyState& State() {
    static KeyState state;
    return state;
}

struct CipherContextDeleter {
    void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};
using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, CipherContextDeleter>;

// Every started group of 3 bytes becomes 4 characters, so 28 bytes give 4 * ((28 + 2) / 3) = 40.
// EVP_EncodeBlock also writes a zero after the text, which lands on the string's own terminator.
std::string Base64Encode(const std::vector<unsigned char>& bytes) {
    std::string out(4 * ((bytes.size() + 2) / 3), '\0');
    int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), bytes.data(),
                            static_cast<int>(bytes.size()));
    out.resize(n > 0 ? static_cast<size_t>(n) : 0);
    return out;
}

// Nothing for empty text, a length that is not a multiple of 4, or characters outside base64. For
// 40 characters ending in "==" the decoder reports 30 bytes and the two padding bytes are cut,
// leaving 28.
std::optional<std::vector<unsigned char>> Base64Decode(std::string_view text) {
    if (text.empty() || text.size() % 4 != 0)
        return std::nullopt;
    std::vector<unsigned char> out(3 * (text.size() / 4));
    int n = EVP_DecodeBlock(out.data(), reinterpret_cast<const unsigned char*>(text.data()),
                            static_cast<int>(text.size()));
    if (n < 0)
        return std::nullopt;
    // EVP_DecodeBlock keeps the padding bytes as zeros; drop them.
    size_t padding = 0;
    if (text.back() == '=')
        ++padding;
    if (text.size() >= 2 && text[text.size() - 2] == '=')
        ++padding;
    out.resize(static_cast<size_t>(n) - padding);
    return out;
}

// The magic followed by the raw key, 4 + 32 = 36 bytes. EnsureKey checks for exactly this size and
// prefix. The result holds the key, so the caller has to wipe it.
std::string KeyFileBytes(const Key& key) {
    std::string bytes(kKeyMagic);
    bytes.append(reinterpret_cast<const char*>(key.data()), key.size());
    return bytes;
}

// A failed write leaves the key in use and only clears persisted, which is what makes EnsureKey
// try again later.
void TryPersist(KeyState& state) {
    std::string bytes = KeyFileBytes(state.key);
    state.persisted = Files::WriteAtomically(state.file, bytes);
    OPENSSL_cleanse(bytes.data(), bytes.size());
    if (!state.persisted) {
        Log::Error(kTag, "cannot write the device key; credentials saved now last this run only");
    }
}

// Loads the key of the current data folder, creating it when absent. A key
// file that is not ours is kept aside rather than overwritten: the values it
// sealed stay unreadable either way, but the file may matter to someone.
bool EnsureKey() {
    // True means State().key can be used, even if it could not be written to disk.
    auto& state = State();
    const fs::path file = CredentialStore::KeyFilePath();
    if (state.loaded && state.file == file) {
        if (!state.persisted)
            TryPersist(state);
        return true;
    }
    // The path changed or nothing was loaded yet. The old key is wiped before the new path is
    // recorded, so it cannot be used with the other folder's values.
    OPENSSL_cleanse(state.key.data(), state.key.size());
    state = KeyState{};
    state.file = file;

    std::error_code ec;
    if (fs::exists(file, ec)) {
        auto bytes = Files::ReadAll(file);
        // The size is tested along with the magic, so the copy below always has 32 bytes to read.
        if (bytes && bytes->size() == kKeyMagic.size() + kKeySize &&
            bytes->compare(0, kKeyMagic.size(), kKeyMagic) == 0) {
            std::memcpy(state.key.data(), bytes->data() + kKeyMagic.size(), kKeySize);
            OPENSSL_cleanse(bytes->data(), bytes->size());
            state.loaded = true;
            state.persisted = true;
            struct stat info {};
            // The mask 077 covers the group and other permission bits: mode 0644 leaves 044 and is
            // restricted to 0600, while 0600 leaves 0 and is not touched.
            if (::stat(file.c_str(), &info) == 0 && (info.st_mode & 077) != 0) {
                Log::Warning(kTag, "device key was readable by others; restricting it");
                ::chmod(file.c_str(), S_IRUSR | S_IWUSR);
            }
            return true;
        }
        // The rejected bytes may still contain a key, so they are wiped as well.
        if (bytes)
            OPENSSL_cleanse(bytes->data(), bytes->size());
        auto aside = Files::MoveAside(file);
        Log::Warning(kTag, "device key unreadable, making a new one; stored credentials are lost" +
                               std::string(aside ? ", old key kept as " + aside->string() : ""));
    }

    // Without random bytes no key is accepted. The state goes back to its defaults, so the next
    // call starts over from the file check.
    if (RAND_bytes(state.key.data(), static_cast<int>(kKeySize)) != 1) {
        Log::Error(kTag, "no random source for the device key");
        state = KeyState{};
        return false;
    }
    state.loaded = true;
    TryPersist(state);
    return true;
}

}  // namespace

fs::path CredentialStore::KeyFilePath() {
    return DataFolder::Get() / kKeyFileName;
}

// A key that was never written to disk is lost here, and values sealed under it can no longer be
// opened.
void CredentialStore::Forget() {
    auto& state = State();
    OPENSSL_cleanse(state.key.data(), state.key.size());
    state = KeyState{};
}

// Text shorter than the prefix compares unequal, because substr only shortens the piece it returns
// when the start is 0.
bool CredentialStore::IsProtected(std::string_view stored) {
    return stored.substr(0, kSealedPrefix.size()) == kSealedPrefix;
}

std::optional<std::string> CredentialStore::Protect(std::string_view name, std::string_view plain) {
    if (!EnsureKey())
        return std::nullopt;
    const Key& key = State().key;

    // GCM ciphertext is as long as the plain text, so one buffer holds all three parts: a 10-byte
    // value takes 12 + 10 + 16 = 38 bytes.
    std::vector<unsigned char> out(kNonceSize + plain.size() + kTagSize);
    unsigned char* nonce = out.data();
    unsigned char* cipherText = out.data() + kNonceSize;
    // A fresh nonce for each call is essential: GCM loses its protection when a nonce repeats
    // under the same key. It also makes sealing the same value twice give different text.
    if (RAND_bytes(nonce, static_cast<int>(kNonceSize)) != 1)
        return std::nullopt;

    CipherContext ctx(EVP_CIPHER_CTX_new());
    int len = 0;
    // The order matters: cipher first, then nonce length, then key and nonce. The update with a
    // null output feeds name in as associated data, which must come before the plain text. len is
    // overwritten by each update, so at the final step it holds the ciphertext length.
    bool ok =
        ctx && EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1 &&
        EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, kNonceSize, nullptr) == 1 &&
        EVP_EncryptInit_ex(ctx.get(), nullptr, nullptr, key.data(), nonce) == 1 &&
        EVP_EncryptUpdate(ctx.get(), nullptr, &len,
                          reinterpret_cast<const unsigned char*>(name.data()),
                          static_cast<int>(name.size())) == 1 &&
        EVP_EncryptUpdate(ctx.get(), cipherText, &len,
                          reinterpret_cast<const unsigned char*>(plain.data()),
                          static_cast<int>(plain.size())) == 1 &&
        EVP_EncryptFinal_ex(ctx.get(), cipherText + len, &len) == 1 &&
        EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, kTagSize, cipherText + plain.size()) ==
            1;
    if (!ok) {
        Log::Error(kTag, "cannot seal a credential");
        return std::nullopt;
    }
    return std::string(kSealedPrefix) + Base64Encode(out);
}

std::optional<std::string> CredentialStore::Unprotect(std::string_view name,
                                                      std::string_view sealed) {
    // Malformed or too short text is turned away before EnsureKey, so it never causes a key file
    // to be created.
    if (!IsProtected(sealed))
        return std::nullopt;
    auto bytes = Base64Decode(sealed.substr(kSealedPrefix.size()));
    // 28 bytes, nonce plus tag, is the least a sealed value can have and stands for an empty plain
    // text. The check also keeps cipherSize below from wrapping around.
    if (!bytes || bytes->size() < kNonceSize + kTagSize)
        return std::nullopt;
    if (!EnsureKey())
        return std::nullopt;
    const Key& key = State().key;

    const unsigned char* nonce = bytes->data();
    const unsigned char* cipherText = bytes->data() + kNonceSize;
    const size_t cipherSize = bytes->size() - kNonceSize - kTagSize;
    unsigned char tag[kTagSize];
    std::memcpy(tag, cipherText + cipherSize, kTagSize);

    std::string plain(cipherSize, '\0');
    auto* plainBytes = reinterpret_cast<unsigned char*>(plain.data());
    CipherContext ctx(EVP_CIPHER_CTX_new());
    int len = 0;
    // Mirrors the steps in Protect. The tag has to be set before the final call, since that call
    // compares it and fails on a wrong key, name or altered byte.
    bool ok =
        ctx && EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1 &&
        EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, kNonceSize, nullptr) == 1 &&
        EVP_DecryptInit_ex(ctx.get(), nullptr, nullptr, key.data(), nonce) == 1 &&
        EVP_DecryptUpdate(ctx.get(), nullptr, &len,
                          reinterpret_cast<const unsigned char*>(name.data()),
                          static_cast<int>(name.size())) == 1 &&
        EVP_DecryptUpdate(ctx.get(), plainBytes, &len, cipherText, static_cast<int>(cipherSize)) ==
            1 &&
        EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, kTagSize, tag) == 1 &&
        EVP_DecryptFinal_ex(ctx.get(), plainBytes + len, &len) == 1;
    // Decryption writes plain text before the tag has been checked, so on failure that output is
    // wiped and not returned.
    if (!ok) {
        OPENSSL_cleanse(plain.data(), plain.size());
        return std::nullopt;
    }
    return plain;
}

}  // namespace Platform
