/*
 * Turns one message's JSON into coloured rich text and handles a press on it. SetValues resets the
 * members, reads the fields, picks the tag and colours, and ends in FormatAndColorizeText, which
 * builds the strings from those members and so must run after them. A press hands the stored
 * author id and name to the shared pop-up.
 */
#include "menu/chat/ChatLine.h"

#include <cmath>
#include <ctime>

#include <nlohmann/json.hpp>

#include "foundation/data/CharacterManager.h"
#include "foundation/localization/LocalizationManager.h"
#include "foundation/ui/SceneReferences.h"
#include "foundation/util/RichText.h"
#include "menu/chat/ChatInteractionWindow.h"
#include "menu/chat/ChatUI.h"
#include "platform/core/GameObject.h"
#include "platform/core/Loose.h"
#include "platform/ui/Text.h"

namespace Korvane {
namespace {

using Localization::LocalizationManager;

std::string ColorTag(const Platform::Color& color) {
    return "<color=" + ChatLine::RGBToHex(color) + ">";
}

// A key that holds JSON null counts as missing, so the callers need a single test.
const ChatLine::Json* Field(const ChatLine::Json& map, std::string_view key) {
    const ChatLine::Json* value = Platform::Loose::Find(map, key);
    return value && !value->is_null() ? value : nullptr;
}

}  // namespace

// The mask keeps the index within 0 to 15, whatever int comes in.
char ChatLine::GetHex(int value) {
    static constexpr std::string_view kDigits = "0123456789ABCDEF";
    return kDigits[static_cast<size_t>(value & 15)];
}

std::string ChatLine::RGBToHex(const Platform::Color& color) {
    std::string out = "#";
    for (int i = 0; i < 3; ++i) {
        // Only red, green and blue are written, not alpha. Without the finite check a NaN would
        // come out as 255, because fmin and fmax pick the operand that is a number.
        float channel = color[i];
        if (!std::isfinite(channel))
            channel = 0.0f;
        // nearbyint rounds halves to even in the default rounding mode.
        const double scaled = std::nearbyint(static_cast<double>(channel) * 255.0);
        // Clamped before the cast, since converting an out-of-range double to int is undefined.
        // For example 0.55 gives 140.25, rounded to 140, which is 8 * 16 + 12 and so "8C".
        const int byte = static_cast<int>(std::fmax(0.0, std::fmin(255.0, scaled)));
        out += GetHex(byte / 16);
        out += GetHex(byte % 16);
    }
    return out;
}

std::string ChatLine::LocalTimeText(int64_t unixSeconds) {
    const std::time_t moment = static_cast<std::time_t>(unixSeconds);
    // Where time_t is narrower than 64 bits, a value that does not survive the conversion gives no
    // time instead of a wrong one.
    if (static_cast<int64_t>(moment) != unixSeconds)
        return {};
    std::tm local{};
    if (!localtime_r(&moment, &local))
        return {};
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", local.tm_hour, local.tm_min, local.tm_sec);
    return text;
}

void ChatLine::SetValues(const Json& infoDict, EConversationType type) {
    // A reused line starts clean: nothing of the previous message shows.
    characterId.clear();
    characterName.clear();
    characterRank = 0;
    unixTime = 0;
    m_hasTime = false;
    dateTime.clear();

    // m_hasTime needs both a date that parses and a moment that can be formatted; failing either,
    // the line drops the whole time piece, brackets included.
    if (const Json* date = Field(infoDict, "date")) {
        if (auto seconds = Platform::Loose::ParseInt64(Platform::Loose::ToText(*date))) {
            unixTime = *seconds;
            dateTime = LocalTimeText(unixTime);
            m_hasTime = !dateTime.empty();
        }
    }
    if (const Json* id = Field(infoDict, "character_id"))
        characterId = Platform::Loose::ToText(*id);
    if (const Json* name = Field(infoDict, "character_name"))
        characterName = Platform::Loose::ToText(*name);
    if (const Json* rank = Field(infoDict, "character_rank")) {
        if (auto value = Platform::Loose::ParseInt(Platform::Loose::ToText(*rank)))
            characterRank = *value;
    }
    const Json* messageValue = Field(infoDict, "message");
    const std::string message = messageValue ? Platform::Loose::ToText(*messageValue) : "";

    conversationType = type;
    // Types other than PRIVATE share the global colour and tag.
    if (type == EConversationType::PRIVATE) {
        finalTagColor = tagColor.privateColor;
        conversationTypeText = LocalizationManager::GetLocalizedValue("#Private");
    } else {
        finalTagColor = tagColor.globalColor;
        conversationTypeText = LocalizationManager::GetLocalizedValue("#Global");
    }

    if (rankIcon)
        rankIcon->SetActive(characterRank > 0);

    // The empty test matters while the player has no id: a line without an author would otherwise
    // match it and show as the player's own.
    const bool own = !characterId.empty() && characterId == CharacterManager::Player.CharacterId;
    if (own) {
        finalAuthorColor = authorColor.userColor;
        finalTextColor = textColor.userMessageColor;
        characterName = LocalizationManager::GetLocalizedValue("#YOU");
    } else {
        finalAuthorColor = authorColor.otherUserColor;
        finalTextColor = textColor.otherUsersMessageColor;
    }
    FormatAndColorizeText(message);
}

// Relies on the id, name, colours, tag and time already being in the members; a direct call reuses
// what the last SetValues left there.
void ChatLine::FormatAndColorizeText(std::string_view text) {
    const bool own = !characterId.empty() && characterId == CharacterManager::Player.CharacterId;
    // The player's own name is our localized "#YOU"; everything else came
    // from the server.
    const std::string name = own ? characterName : RichText::Neutralise(characterName);
    const std::string timePiece =
        m_hasTime ? "<b>" + ColorTag(timeColor) + "[" + dateTime + "]</color></b>" : "";
    const std::string tagPiece = ColorTag(finalTagColor) + "[" + conversationTypeText + "]</color>";
    // The bold tag opened here is closed at the end of textPiece, so the two must be joined in
    // this order. The ": " between them is bold too but outside both colour tags.
    const std::string authorPiece = "<b>" + ColorTag(finalAuthorColor) + name + "</color>";
    const std::string textPiece =
        ColorTag(finalTextColor) + RichText::Neutralise(text) + "</color></b>";
    if (timeText)
        timeText->SetText(timePiece);
    if (messageText) {
        messageText->SetText(showTag ? tagPiece + " " + authorPiece + ": " + textPiece
                                     : authorPiece + ": " + textPiece);
    }
}

void ChatLine::OnChatLinePressed() {
    // Also a line without an author: there is nobody to show.
    if (characterId.empty() || characterId == CharacterManager::Player.CharacterId)
        return;
    SceneReferences* refs = SceneReferences::Instance();
    if (!refs || !refs->chatInteractionWindow)
        return;
    ChatUI* chat = ChatUI::Instance();
    // The open-chat button is left out when the current private chat is already with this player.
    const bool showOpenChat = !chat || chat->currentToCharacterId != characterId;
    refs->chatInteractionWindow->ShowWindow(characterId, characterName, showOpenChat, true);
}

void ChatLine::AppendUIState(std::string& line) const {
    Platform::UIState::Field(line, "author", characterId);
    Platform::UIState::Field(line, "rank", characterRank);
    Platform::UIState::Field(line, "time", dateTime);
}

}  // namespace Korvane
