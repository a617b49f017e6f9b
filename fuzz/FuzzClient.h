#pragma once
// The one light fixture every fuzz target shares.
//
// Client::Get() boots, once per process, what a signed-in client has: an
// engine on the manual clock, a settings store in a scratch folder, the
// English texts, the screen framework, and the persistent "ConnectionManager"
// whose CoreManager is connected to a scripted socket and signed in. Targets
// hand it server events; Reset() after each input plays out a scene change
// the input began, puts every record and catalogue back to new, signs in again
// after a sign-out and puts the numbering back to just after sign-in, so each
// input starts from the same client, without booting anything again.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

namespace Korvane {
class CoreManager;
}

namespace Korvane::Fuzz {

using Json = nlohmann::ordered_json;

inline std::string_view AsText(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// The text as JSON the way the socket layer takes it: nothing when it is not
// JSON, or nests deeper than a Socket.IO payload may (nlohmann's parser is
// recursive, so the socket layer refuses deeper text before parsing).
std::optional<Json> ParseJson(std::string_view text);

// The client's data folder, of this process only; targets that write files
// use a sub-folder of their own and remove it after each input.
const std::filesystem::path& ScratchFolder();

class Client {
public:
    static Client& Get();

    CoreManager& Core() { return *m_core; }
    // A socket event as the server sends it: args is the list of arguments.
    void Deliver(std::string_view event, const Json& args);
    // One "subcommands_pack" without a number (taken as it comes).
    void DeliverSubcommands(Json subcommands);
    // The same while the "ConnectionManager" component is gone, as while the
    // client is torn down; a new one takes its place on the object after.
    void DeliverSubcommandsWithoutConnectionManager(Json subcommands);
    // Back to the client just after sign-in.
    void Reset();
    // Ends the engine (for a test process that wants a clean exit).
    static void Shutdown();

private:
    Client();
    void SignIn();
    // A new "ConnectionManager" component on the same object, the old one
    // gone while whileGone runs.
    void ReplaceConnectionManager(const std::function<void()>& whileGone);

    CoreManager* m_core = nullptr;
    int m_seqAfterSignIn = 1;
    bool m_firstConnectionAfterSignIn = true;
    bool m_textsChanged = false;
};

}  // namespace Korvane::Fuzz
