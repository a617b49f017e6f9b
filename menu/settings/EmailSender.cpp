/*
 * Builds a "mailto:" address whose subject and body are percent-encoded, then opens it as a URL.
 * SendEmail reads the player's data at the moment of the call, so the mail carries the values
 * current then.
 */
#include "menu/settings/EmailSender.h"

#include <cctype>
#include <string>

#include "foundation/data/CharacterManager.h"
#include "foundation/util/Constants.h"
#include "menu/shop/IAPManager.h"
#include "platform/core/Application.h"

namespace Korvane {
namespace {

std::string FormEncode(std::string_view text) {
    static constexpr char K_HEX[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size() * 3);
    for (char ch : text) {
        // Bytes above 0x7F may be negative as char, which isalnum does not accept and which would
        // spoil the K_HEX index. The byte 0xC3 becomes "%C3".
        const auto c = static_cast<unsigned char>(ch);
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '*') {
            out += static_cast<char>(c);
        } else if (c == ' ') {
            out += '+';
        } else {
            out += '%';
            out += K_HEX[c >> 4];
            out += K_HEX[c & 0x0F];
        }
    }
    return out;
}

}  // namespace

std::string EmailSender::Body() {
    const CharacterData& player = CharacterManager::Player;
    return "Character Name: " + player.NameVisible + "\nCharacter id: " + player.CharacterId +
           "\nUser id: " + player.UserId +
           "\nGame Version: " + std::to_string(Constants::GAME_VERSION) + "\nPlatform: Android" +
           "\nStore: " + IAPManager::GetStoreName();
}

// A real "+" is already "%2B" at this point, so every "+" left stands for a space: "a+b c" becomes
// "a%2Bb+c" and then "a%2Bb%20c".
std::string EmailSender::Escape(std::string_view text) {
    std::string encoded = FormEncode(text);
    std::string out;
    out.reserve(encoded.size());
    for (char c : encoded) {
        if (c == '+')
            out += "%20";
        else
            out += c;
    }
    return out;
}

std::string EmailSender::MailAddress(std::string_view subject, std::string_view body) {
    // Escaping also covers "&" and "=", so text in the subject cannot start a new field.
    return "mailto:" + std::string(Constants::FEEDBACK_EMAIL) + "?subject=" + Escape(subject) +
           "&body=" + Escape(body);
}

void EmailSender::SendEmail(std::string_view subject) {
    Platform::Application::OpenUrl(MailAddress(subject, Body()));
}

}  // namespace Korvane
