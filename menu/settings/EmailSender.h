#pragma once
// Composes a support or feedback mail with the account's identifiers and
// hands it to the platform's mail program; nothing is sent by the game and
// no result comes back.

#include <string>
#include <string_view>

namespace Korvane {

class EmailSender {
public:
    static void SendEmail(std::string_view subject);

    // "Character Name: ...\nCharacter id: ...\n..." for the current player.
    static std::string Body();
    // Web-form encoding (UTF-8 bytes as %XX, a space as "+"), then every "+"
    // as "%20": mail programs read "+" literally.
    static std::string Escape(std::string_view text);
    // The whole "mailto:" address.
    static std::string MailAddress(std::string_view subject, std::string_view body);
};

}  // namespace Korvane
