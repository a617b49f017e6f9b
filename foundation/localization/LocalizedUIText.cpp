/*
 * Keeps a text widget showing the text of a key. SetValues, Start and server refreshes all run
 * UpdateLocalizedText, which looks the text up and passes it through SetText to the sink. The key,
 * the suffix and the last inserted value are remembered, so a refresh can rebuild the whole text.
 */
#include "foundation/localization/LocalizedUIText.h"

#include "foundation/localization/LocalizationManager.h"
#include "platform/core/Log.h"

namespace Korvane::Localization {
namespace {

LocalizedUIText::TextSinkFinder& Finder() {
    static LocalizedUIText::TextSinkFinder finder;
    return finder;
}

}  // namespace

LocalizedUIText::~LocalizedUIText() {
    // Also here: an engine shutdown may free the label without OnDestroy.
    LocalizationManager::UnsubscribeTextLabel(this);
}

void LocalizedUIText::SetTextSinkFinder(TextSinkFinder finder) {
    Finder() = std::move(finder);
}

void LocalizedUIText::SetTextSink(TextSink sink) {
    m_sink = std::move(sink);
}

void LocalizedUIText::SetValues(std::string_view key, std::optional<std::string_view> replaceValue,
                                std::string_view newSuffix) {
    localizationKey = std::string(key);
    suffix = std::string(newSuffix);
    // Without a new value the previous one stays in use; an empty one clears it, and the text is
    // then shown without replacement.
    if (replaceValue)
        lastReplacedText = std::string(*replaceValue);
    UpdateLocalizedText();
}

void LocalizedUIText::UpdateLocalizedText() {
    const std::string text =
        LocalizationManager::GetLocalizedValue(localizationKey, changeCase, false);
    // Empty when nothing is loaded or the entry itself is blank.
    if (text.empty()) {
        SetText(localizationKey);
        return;
    }
    if (lastReplacedText.empty()) {
        SetText(text);
    } else {
        ReplaceSymbolWithValue(lastReplacedText);
    }
}

void LocalizedUIText::ReplaceSymbolWithValue(std::string_view s) {
    // Copied first: s may be lastReplacedText itself.
    std::string value(s);
    SetText(LocalizationManager::GetLocalizedValueWithSymbolReplace(localizationKey, value,
                                                                    changeCase));
    lastReplacedText = std::move(value);
}

void LocalizedUIText::SetText(std::string_view s) {
    // The sink is looked up on first use and then kept; until one is found, each call asks again.
    if (!m_sink && Finder())
        m_sink = Finder()(GetGameObject());
    if (!m_sink) {
        Platform::Log::Warning("Localization", "no text widget on " + GetGameObject().GetName());
        return;
    }
    std::string text(s);
    // Added after casing, so changeCase does not touch the suffix.
    if (!suffix.empty())
        text += suffix;
    m_sink(text);
}

void LocalizedUIText::Start() {
    UpdateLocalizedText();
    LocalizationManager::SubscribeTextLabel(this);
}

void LocalizedUIText::OnDestroy() {
    LocalizationManager::UnsubscribeTextLabel(this);
}

}  // namespace Korvane::Localization
