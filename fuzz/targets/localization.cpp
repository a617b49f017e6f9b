// A localization text file as the client loads it from its assets (the
// English one here), then looked up the ways the screens look texts up.

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "foundation/localization/LocalizationManager.h"
#include "foundation/localization/LocalizationParser.h"
#include "fuzz/FuzzClient.h"
#include "fuzz/FuzzTarget.h"
#include "platform/core/Assets.h"

using namespace Korvane::Localization;

KORVANE_FUZZ_TARGET(localization) {
    const std::string_view text = Korvane::Fuzz::AsText(data, size);
    Dictionary parsed;
    LocalizationParser::SplitTxtGrid(text, parsed);

    Korvane::Fuzz::Client::Get();
    const std::filesystem::path root = Korvane::Fuzz::ScratchFolder() / "assets";
    std::filesystem::create_directories(root / "Localization");
    {
        std::ofstream out(root / "Localization" / "english.txt",
                          std::ios::binary | std::ios::trunc);
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
    }
    const std::filesystem::path savedRoot = Platform::Assets::Root();
    Platform::Assets::SetRoot(root);
    LocalizationManager::LoadLanguage(Language::English);

    std::vector<std::string> keys;
    for (const auto& [key, value] : parsed) {
        if (keys.size() >= 16)
            break;
        keys.push_back(key);
    }
    keys.push_back("#missing");
    for (size_t i = 0; i < keys.size(); ++i) {
        const auto changeCase = static_cast<ChangeCase>(i % 4);
        (void)LocalizationManager::GetLocalizedValue(keys[i], changeCase, i % 2 == 0);
        (void)LocalizationManager::GetLocalizedValueWithSymbolReplace(keys[i], i % 3 ? "1" : "12",
                                                                      changeCase);
    }

    // The client's own texts again, for the targets that share the process.
    Platform::Assets::SetRoot(savedRoot);
    LocalizationManager::LoadLanguage(Language::English);
    return 0;
}
