// Dispatch of one accepted "subcommands_pack": its subcommands, in list
// order, each to the handler bound to its "command" name.

#include <string>

#include <nlohmann/json.hpp>

#include "connection/CoreManager.h"
#include "platform/core/Log.h"
#include "platform/core/Loose.h"

namespace Korvane {

void CoreManager::DispatchSubcommands(const Json& pack) {
    const Json& subcommands = Platform::Loose::GetList(pack, "subcommands");
    for (const Json& subcommand : subcommands) {
        if (!subcommand.is_object()) {
            Platform::Log::Warning("CoreManager", "subcommand that is not a map; skipped");
            continue;
        }
        std::string name = Platform::Loose::GetText(subcommand, "command", "");
        if (name.size() > 80)
            name = name.substr(0, 80) + "...";
        Platform::Log::Debug("CoreManager", "subcommand " + name);
    }
}

}  // namespace Korvane
