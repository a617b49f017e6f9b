#pragma once
// One chat line: the time, the conversation's tag, the author and the text,
// each in its colour, as rich text. Also the main menu's one-line preview of
// the newest message. Everything from the server (names, messages) is
// neutralised before it is put between our tags, so a typed "<size=300>" or
// a stray "</color>" shows as typed and never restyles the line.
//
// A line is pooled and reused: SetValues clears what the previous message
// left, so a message without "date", "character_id", "character_name" or
// "character_rank" shows no time, no author id, an empty name and no rank.

#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "connection/EConversationType.h"
#include "platform/core/Component.h"
#include "platform/ui/UIState.h"
#include "platform/ui/UITypes.h"

namespace Platform {
class Text;
}

namespace Korvane {

class ChatLine : public Platform::Component, public Platform::IUIStateReporter {
public:
    using Json = nlohmann::ordered_json;

    struct TagColor {
        Platform::Color globalColor{0.55f, 0.8f, 1.0f, 1.0f};
        Platform::Color privateColor{1.0f, 0.6f, 0.9f, 1.0f};
    };
    struct AuthorColor {
        Platform::Color userColor{1.0f, 0.84f, 0.0f, 1.0f};
        Platform::Color otherUserColor{1.0f, 1.0f, 1.0f, 1.0f};
        Platform::Color moderatorColor{1.0f, 0.3f, 0.3f, 1.0f};
    };
    struct TextColor {
        Platform::Color userMessageColor{1.0f, 0.95f, 0.7f, 1.0f};
        Platform::Color otherUsersMessageColor{0.85f, 0.85f, 0.85f, 1.0f};
        Platform::Color moderatorMessageColor{1.0f, 0.5f, 0.5f, 1.0f};
        Platform::Color spamMessageColor{0.5f, 0.5f, 0.5f, 1.0f};
    };

    Platform::Color timeColor{0.6f, 0.6f, 0.6f, 1.0f};
    TagColor tagColor;
    Platform::Color finalTagColor{1.0f, 1.0f, 1.0f, 1.0f};
    AuthorColor authorColor;
    Platform::Color finalAuthorColor{1.0f, 1.0f, 1.0f, 1.0f};
    TextColor textColor;
    Platform::Color finalTextColor{1.0f, 1.0f, 1.0f, 1.0f};
    Platform::Ref<Platform::Text> timeText;
    Platform::Ref<Platform::Text> messageText;
    // Shown exactly when the author has a rank above 0.
    Platform::Ref<Platform::GameObject> rankIcon;

    std::string conversationId;
    std::string characterId;
    std::string characterName;
    bool readByReceiver = false;
    int characterRank = 0;
    int64_t unixTime = 0;
    std::string dateTime;
    bool showTag = true;
    EConversationType conversationType = EConversationType::CHANNEL;
    std::string conversationTypeText;

    void SetValues(const Json& infoDict, EConversationType type);
    // Another player's line opens the player pop-up; the player's own does nothing.
    void OnChatLinePressed();
    void FormatAndColorizeText(std::string_view text);

    // "#RRGGBB": each channel x 255 rounded to the nearest, halves to even.
    static std::string RGBToHex(const Platform::Color& color);
    static char GetHex(int value);
    // Unix seconds (UTC) as the device's local "HH:mm:ss"; "" when the
    // moment cannot be represented.
    static std::string LocalTimeText(int64_t unixSeconds);

    void AppendUIState(std::string& line) const override;

private:
    bool m_hasTime = false;
};

}  // namespace Korvane
