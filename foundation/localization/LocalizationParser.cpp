/*
 * Reads a language's text asset and parses it into a Dictionary. GetLocalization picks the asset,
 * with English as the substitute, and SplitTxtGrid walks through it line by line, trimming and
 * unquoting the key and the text. Lines are views into the asset text, but the entries are copied
 * into strings of their own, so the dictionary outlives the asset text.
 */
#include "foundation/localization/LocalizationParser.h"

#include <string>

#include "foundation/util/TextCase.h"
#include "platform/core/Assets.h"
#include "platform/core/Log.h"

namespace Korvane::Localization {
namespace {

constexpr const char* kTag = "Localization";
constexpr std::string_view kParseWarning =
    "Warning: Error parsing localization file. Avoid empty lines (including at the end of file) "
    "and check that every row has at least 2 columms";
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Takes a whole code point, because white space such as U+00A0 or U+3000 spans several bytes in
// UTF-8.
bool IsWhiteSpace(char32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F ||
           c == 0x205F || c == 0x3000;
}

std::string_view Trim(std::string_view text) {
    while (!text.empty()) {
        std::string_view rest = text;
        bool ok = true;
        const char32_t c = TextCase::DecodeUtf8(rest, &ok);
        // Bytes that do not decode end the trimming and stay in the text.
        if (!ok || !IsWhiteSpace(c))
            break;
        text = rest;
    }
    while (!text.empty()) {
        // Step back over one code point: continuation bytes, then its lead byte.
        size_t start = text.size() - 1;
        // A UTF-8 sequence has at most four bytes, which bounds the walk. For a text ending in
        // U+00A0 (C2 A0) it moves from A0 to C2, and both bytes are cut together.
        while (start > 0 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80 &&
               text.size() - start < 4) {
            --start;
        }
        std::string_view last = text.substr(start);
        bool ok = true;
        const char32_t c = TextCase::DecodeUtf8(last, &ok);
        // Bytes left over after decoding mean that start did not mark exactly one code point, so
        // nothing is cut.
        if (!ok || !last.empty() || !IsWhiteSpace(c))
            break;
        text = text.substr(0, start);
    }
    return text;
}

std::string Unquote(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        out.push_back(text[i]);
        // Skips the second mark of a pair: two become one, three become two, and a lone one stays.
        if (text[i] == '"' && i + 1 < text.size() && text[i + 1] == '"')
            ++i;
    }
    return out;
}

std::string AssetKey(Language language) {
    return std::string(LocalizationParser::BASE_FILE_NAME) + ToLowerName(language);
}

}  // namespace

Dictionary LocalizationParser::GetLocalization(Language language) {
    Dictionary dictionary;
    auto text = Platform::Assets::ReadText(AssetKey(language));
    // English is excluded because its asset has just been tried.
    if (!text && language != Language::English) {
        Platform::Log::Warning(kTag,
                               "no texts for " + std::string(ToName(language)) + ", using English");
        text = Platform::Assets::ReadText(AssetKey(Language::English));
    }
    if (!text) {
        Platform::Log::Error(kTag, "the English texts are missing; texts read as empty");
        return dictionary;
    }
    SplitTxtGrid(*text, dictionary);
    return dictionary;
}

void LocalizationParser::SplitTxtGrid(std::string_view text, Dictionary& dictionary) {
    // The mark is not white space to Trim, so it would stay on the first key and lookups would
    // miss that entry.
    if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark)
        text.remove_prefix(kByteOrderMark.size());
    while (true) {
        const size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        const size_t split = line.find(SPLIT_CHARACTER);
        if (split == std::string_view::npos) {
            Platform::Log::Warning(kTag, kParseWarning);
        } else {
            std::string key = Unquote(Trim(line.substr(0, split)));
            std::string value = Unquote(Trim(line.substr(split + 1)));
            // Tested before inserting so that a repeat is reported; keys already in the dictionary
            // passed in count too.
            if (key.empty() || dictionary.find(key) != dictionary.end()) {
                Platform::Log::Warning(kTag, kParseWarning);
            } else {
                dictionary.emplace(std::move(key), std::move(value));
            }
        }
        if (end == std::string_view::npos)
            break;
        // After a final line feed the remaining text is empty but still read as a line, which
        // gives the warning.
        text.remove_prefix(end + 1);
    }
}

}  // namespace Korvane::Localization
