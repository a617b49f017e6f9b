/*
 * Looks up the game's texts in one shared state that holds the current dictionary, an English one
 * to fall back on, the culture, the labels and the listeners. Loading a language replaces the
 * current dictionary silently, while a server update writes into it, then refreshes the labels and
 * calls the listeners. A text that is looked up gets its line breaks first, then any inserted
 * value, and its casing last.
 */
#include "foundation/localization/LocalizationManager.h"

#include <algorithm>
#include <map>
#include <optional>

#include <nlohmann/json.hpp>

#include "foundation/localization/LocalizationParser.h"
#include "foundation/util/TextCase.h"
#include "foundation/util/TextReplace.h"
#include "platform/core/Log.h"
#include "platform/core/Loose.h"

namespace Korvane::Localization {
namespace {

constexpr const char* kTag = "Localization";

// An unset dictionary and an empty one are both treated as not loaded by lookups. The labels are
// borrowed pointers, so each must unsubscribe before it is destroyed.
struct State {
    Language currentLanguage = Language::English;
    const CultureInfo* culture = &CultureInfo::EnUS();
    std::vector<std::pair<Language, std::string>> displayNames;
    std::optional<Dictionary> dictionary;
    std::optional<Dictionary> englishDictionary;
    std::vector<LocalizedLabel*> textLabels;
    std::map<int, std::function<void()>> languageChangedListeners;
    int nextListenerId = 1;
    // Every text built before the load would repeat it: said once per load.
    bool warnedNotLoaded = false;
};

// Built on the first call, so static objects elsewhere may use it during their own construction.
State& S() {
    static State state;
    return state;
}

std::string ApplyCase(std::string text, ChangeCase changeCase) {
    switch (changeCase) {
        case ChangeCase::Uppercase:
            return TextCase::ToUpperInvariant(text);
        case ChangeCase::Lowercase:
            return TextCase::ToLowerInvariant(text);
        case ChangeCase::Capital:
            return TextCase::Capitalize(text);
        case ChangeCase::None:
            break;
    }
    return text;
}

}  // namespace

std::string LocalizationManager::GetLocalizedValue(std::string_view key, ChangeCase changeCase,
                                                   bool warningWhenNotFound) {
    if (key.empty())
        return "";
    // Returned before any replacing or casing, so changeCase has no effect on a string without
    // "#".
    if (key.front() != '#')
        return std::string(key);

    auto& state = S();
    std::string text;
    // With nothing loaded the text stays empty and the English dictionary is not asked;
    // LocalizedUIText then shows the key.
    if (!state.dictionary || state.dictionary->empty()) {
        if (!state.warnedNotLoaded)
            Platform::Log::Warning(kTag, "Warning: Localization not loaded");
        state.warnedNotLoaded = true;
    } else if (auto it = state.dictionary->find(key); it != state.dictionary->end()) {
        // The search used the key with its "#", so dictionary entries must carry the "#" too.
        text = it->second;
    } else {
        if (warningWhenNotFound) {
            Platform::Log::Warning(
                kTag, "Warning: Localization key \"" + std::string(key) + "\" not found");
        }
        // The key is the last resort and is overwritten when English has the entry. The warning
        // above is about the current language, so it appears even when English helps out.
        text = std::string(key);
        if (state.englishDictionary) {
            if (auto english = state.englishDictionary->find(key);
                english != state.englishDictionary->end()) {
                text = english->second;
            }
        }
    }
    ReplaceAll(text, "<br>", "\n");
    // An asset entry takes exactly one line, so a break inside a text is written as these two
    // characters and converted here.
    ReplaceAll(text, "\\n", "\n");
    return ApplyCase(std::move(text), changeCase);
}

std::string LocalizationManager::GetLocalizedValueWithSymbolReplace(std::string_view key,
                                                                    std::string_view s,
                                                                    ChangeCase changeCase) {
    std::string text;
    bool haveText = false;
    if (s == "1") {
        // For key "#coins" and s "1" this looks for "#coins_S".
        const std::string singularKey = std::string(key) + std::string(SINGULAR_STRING_SUFIX);
        std::string singular = GetLocalizedValue(singularKey, ChangeCase::None, false);
        // A lookup gives back the key when no entry exists and an empty text when nothing is
        // loaded, so either result means there is no singular. A key without "#" comes back
        // unchanged and also falls through to the plain lookup.
        if (!singular.empty() && singular != singularKey) {
            text = std::move(singular);
            haveText = true;
        }
    }
    if (!haveText)
        text = GetLocalizedValue(key, ChangeCase::None, true);

    const std::string before = text;
    ReplaceAll(text, REPLACEABLE_STRING, s);
    if (text == before) {
        Platform::Log::Warning(
            kTag,
            "Warning: Trying to insert a string in a localized text without replaceable symbol "
            "- Text Key: " +
                std::string(key));
    }
    // Cased only now, so the inserted value changes with the text: "{%} wins" with "Ana" in
    // Uppercase gives "ANA WINS".
    return ApplyCase(std::move(text), changeCase);
}

void LocalizationManager::LoadLanguage(Language language) {
    auto& state = S();
    state.currentLanguage = language;
    state.dictionary = LocalizationParser::GetLocalization(language);
    // Lets a load that yields no texts be reported once more.
    state.warnedNotLoaded = false;
    state.culture = &GetCultureInfo(language);
}

void LocalizationManager::LoadHelperEnglishLanguage() {
    // Kept apart from the current dictionary, so neither LoadLanguage nor server entries change
    // the fallback.
    S().englishDictionary = LocalizationParser::GetLocalization(Language::English);
}

Language LocalizationManager::GetCurrentLanguage() {
    return S().currentLanguage;
}

const CultureInfo& LocalizationManager::CurrentCultureInfo() {
    return *S().culture;
}

const CultureInfo& LocalizationManager::GetCultureInfo(Language language) {
    // There is no default case, so a compiler with switch warnings points out a language added
    // without a culture.
    switch (language) {
        case Language::English:
            return CultureInfo::EnUS();
        case Language::Spanish:
            return CultureInfo::EsES();
        case Language::French:
            return CultureInfo::FrFR();
        case Language::German:
            return CultureInfo::DeDE();
        case Language::Italian:
            return CultureInfo::ItIT();
        case Language::Portuguese:
            return CultureInfo::PtBR();
        case Language::Russian:
            return CultureInfo::RuRU();
        case Language::Chinese:
            return CultureInfo::ZhCN();
        case Language::Japanese:
            return CultureInfo::JaJP();
        case Language::Korean:
            return CultureInfo::KoKR();
    }
    // Reached only by a number cast from outside the enumeration.
    return CultureInfo::EnUS();
}

// The calls set the order of the language list, which is not the numeric one: Russian comes before
// Chinese. A second run adds nothing, because AddLanguage skips known languages.
void LocalizationManager::AddLanguageDisplays() {
    AddLanguage(Language::English, "English");
    AddLanguage(Language::Spanish, "Español");
    AddLanguage(Language::French, "Français");
    AddLanguage(Language::German, "Deutsch");
    AddLanguage(Language::Italian, "Italiano");
    AddLanguage(Language::Portuguese, "Português");
    AddLanguage(Language::Russian, "Pусский");
    AddLanguage(Language::Chinese, "中文");
    AddLanguage(Language::Japanese, "日本語");
    AddLanguage(Language::Korean, "한국어");
}

void LocalizationManager::AddLanguage(Language language, std::string_view displayName) {
    auto& names = S().displayNames;
    const bool known = std::any_of(names.begin(), names.end(),
                                   [&](const auto& entry) { return entry.first == language; });
    if (!known)
        names.emplace_back(language, std::string(displayName));
}

std::string LocalizationManager::GetLanguageDisplayName(Language language) {
    for (const auto& [registered, name] : S().displayNames) {
        if (registered == language)
            return name;
    }
    // Before the display names are registered, the English name from the enumeration's table
    // stands in.
    return std::string(ToName(language));
}

const std::vector<std::pair<Language, std::string>>&
LocalizationManager::GetLanguageDisplayNames() {
    // This is the live vector: AddLanguage may reallocate it and Shutdown empties it, so keep no
    // iterators across those calls.
    return S().displayNames;
}

// Names must match exactly, case included: "German" is found, but "german" ends up as English.
Language LocalizationManager::ParseStringToLanguage(std::string_view name) {
    if (auto language = LanguageFromName(name))
        return *language;
    if (name == "ChineseSimplified" || name == "ChineseTraditional")
        return Language::Chinese;
    if (name == "Catalan" || name == "Basque")
        return Language::Spanish;
    return Language::English;
}

void LocalizationManager::SubscribeTextLabel(LocalizedLabel* label) {
    if (!label)
        return;
    auto& labels = S().textLabels;
    // One entry per label means one refresh per update, and one unsubscribe is enough.
    if (std::find(labels.begin(), labels.end(), label) != labels.end()) {
        Platform::Log::Warning(
            kTag,
            "Warning: Trying to subscribe a label for localization events more than one time");
        return;
    }
    labels.push_back(label);
}

// Does nothing for a label that is not registered, so LocalizedUIText can call it from both
// OnDestroy and its destructor.
void LocalizationManager::UnsubscribeTextLabel(LocalizedLabel* label) {
    auto& labels = S().textLabels;
    labels.erase(std::remove(labels.begin(), labels.end(), label), labels.end());
}

bool LocalizationManager::IsTextLabelSubscribed(const LocalizedLabel* label) {
    const auto& labels = S().textLabels;
    return std::find(labels.begin(), labels.end(), label) != labels.end();
}

void LocalizationManager::UpdateServerLocalization(const nlohmann::ordered_json& entries) {
    auto& state = S();
    if (!Platform::Loose::IsList(entries)) {
        Platform::Log::Warning(kTag, "server texts are not a list; ignored");
        return;
    }
    // Server texts may arrive before a language is loaded; a later LoadLanguage replaces them.
    if (!state.dictionary)
        state.dictionary.emplace();
    size_t applied = 0;
    for (const auto& entry : entries) {
        std::string key = Platform::Loose::GetText(entry, "key", "");
        // A text under an empty key could never be looked up.
        if (key.empty())
            continue;
        // A text sent again (every sign-in sends them all) reuses its string.
        std::string& text = state.dictionary->try_emplace(std::move(key)).first->second;
        // An entry without "text" stores an empty string, and a value of another type is stored in
        // its text form.
        const auto* value = Platform::Loose::Find(entry, "text");
        if (value && value->is_string())
            text.assign(value->get_ref<const std::string&>());
        else
            text = value ? Platform::Loose::ToText(*value) : std::string();
        ++applied;
    }
    Platform::Log::Info(kTag, "server texts applied: " + std::to_string(applied));

    // A label's refresh may destroy other labels (or itself): walk a copy and
    // skip the ones that unsubscribed meanwhile.
    const std::vector<LocalizedLabel*> labels = state.textLabels;
    for (LocalizedLabel* label : labels) {
        if (IsTextLabelSubscribed(label))
            label->UpdateLocalizedText();
    }

    // Copied so that a listener may add or remove listeners without breaking the loop. One removed
    // during the round is still called, and one added waits for the next. The map is sorted by id,
    // which gives the order of adding.
    std::vector<std::function<void()>> listeners;
    for (const auto& [id, listener] : state.languageChangedListeners) listeners.push_back(listener);
    for (auto& listener : listeners) listener();
}

int LocalizationManager::AddLanguageChangedListener(std::function<void()> listener) {
    auto& state = S();
    const int id = state.nextListenerId++;
    state.languageChangedListeners.emplace(id, std::move(listener));
    return id;
}

void LocalizationManager::RemoveLanguageChangedListener(int id) {
    S().languageChangedListeners.erase(id);
}

bool LocalizationManager::IsLoaded() {
    // True after any load, even one that gave an empty dictionary, and after a server update that
    // created one.
    return S().dictionary.has_value();
}

void LocalizationManager::Shutdown() {
    auto& state = S();
    // Ids keep counting, so a stale id can never remove a later listener.
    const int nextListenerId = state.nextListenerId;
    // Labels and listeners are forgotten as well; a label that unsubscribes afterwards simply
    // finds nothing to remove.
    state = State{};
    state.nextListenerId = nextListenerId;
}

}  // namespace Korvane::Localization
