#pragma once
// Every text the player reads goes through here: a string beginning with "#"
// is a localization key, replaced by its text in the current language, then
// the English text, then the key itself; any other string passes unchanged.
//
// The start-up (Localization) registers the language names, loads English as
// the fallback and the chosen language; the game server may add or replace
// entries of the current language at run time (UpdateServerLocalization),
// which refreshes every registered label and raises OnLanguageChanged. Those
// entries last until a language is loaded again.
//
// Main thread only. Shutdown() returns everything to its state before start-up.

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "foundation/localization/CultureInfo.h"
#include "foundation/localization/Dictionary.h"
#include "foundation/localization/Language.h"
#include "foundation/localization/LocalizedLabel.h"

namespace Korvane::Localization {

class LocalizationManager {
public:
    static constexpr std::string_view REPLACEABLE_STRING = "{%}";
    static constexpr std::string_view SINGULAR_STRING_SUFIX = "_S";

    // The text of a key (see above), with "<br>" and a backslash followed by
    // "n" turned into line breaks, then cased.
    static std::string GetLocalizedValue(std::string_view key,
                                         ChangeCase changeCase = ChangeCase::None,
                                         bool warningWhenNotFound = false);
    // The text of key with every "{%}" replaced by s; for s "1" the singular
    // entry (key + "_S") when there is one.
    static std::string GetLocalizedValueWithSymbolReplace(std::string_view key, std::string_view s,
                                                          ChangeCase changeCase = ChangeCase::None);

    // Makes a language current and loads its texts (dropping server entries).
    // Refreshes no label and raises nothing.
    static void LoadLanguage(Language language);
    static void LoadHelperEnglishLanguage();
    static Language GetCurrentLanguage();
    static const CultureInfo& CurrentCultureInfo();
    static const CultureInfo& GetCultureInfo(Language language);

    // The names of the language list, in registration order; a second
    // registration of a language is ignored.
    static void AddLanguageDisplays();
    static void AddLanguage(Language language, std::string_view displayName);
    static std::string GetLanguageDisplayName(Language language);
    static const std::vector<std::pair<Language, std::string>>& GetLanguageDisplayNames();

    // A language by its name; the names a platform reports for languages
    // without their own texts map to the nearest ("Catalan" -> Spanish).
    static Language ParseStringToLanguage(std::string_view name);

    static void SubscribeTextLabel(LocalizedLabel* label);
    static void UnsubscribeTextLabel(LocalizedLabel* label);
    static bool IsTextLabelSubscribed(const LocalizedLabel* label);

    // The "localization" list of "s_update_localization": maps with "key" and
    // "text". Entries are applied in order (a later one wins), then labels
    // refresh in registration order, then OnLanguageChanged is raised.
    static void UpdateServerLocalization(const nlohmann::ordered_json& entries);

    // OnLanguageChanged: listeners present when it is raised are called, in
    // the order they were added; ids are for removal.
    static int AddLanguageChangedListener(std::function<void()> listener);
    static void RemoveLanguageChangedListener(int id);

    static bool IsLoaded();
    static void Shutdown();
};

}  // namespace Korvane::Localization
