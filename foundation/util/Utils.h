#pragma once
// Small game-level helpers used across the menus: weapon-type tests, rarity
// colour markers in texts, player names with a code, the name-input
// character filter, one-shot analytics events, the inventory-space check with
// its message, the clipboard, the enemy difficulty icon and the currency
// information box.
//
// The message boxes go through MessageBoxHook (the dialogs sit above this
// layer). Texts from the server pass through here, so nothing assumes they
// are well formed.

#include <any>
#include <optional>
#include <string>
#include <string_view>

#include <glm/vec4.hpp>
#include <nlohmann/json_fwd.hpp>

#include "foundation/data/Currency.h"
#include "foundation/data/ItemEnums.h"
#include "foundation/util/Constants.h"
#include "platform/core/Object.h"

namespace Korvane {

class CharacterData;
class MessageBoxUI;

class Utils {
public:
    static bool Is2hPickableObjectType(EPickableObjectType type);
    static bool IsDaggerPickableObjectType(EPickableObjectType type);
    static bool IsShieldPickableObjectType(EPickableObjectType type);

    // Replaces every marker "=#@N>" of the lowest N (1 to 5) present by
    // "=#RRGGBB>" in the colour of rarity N; higher markers stay as they are.
    static std::string SetRarityColorToText(std::string_view text);

    // "Name#1234" -> "Name<color=#C3C3C3FF>#1234</color>"; a name without "#"
    // is returned unchanged. Splits at the last "#".
    static std::string GetNameWithCodeColor(std::string_view name);
    static std::string GetNameWithoutCode(std::string_view name);

    // c, or U+0000 when c is one of forbiddenCharacters (UTF-8 text).
    static char32_t ValidateChar(std::string_view forbiddenCharacters, char32_t c);

    // Sends the design event once per install (guarded by a stored flag).
    static void SetNewNoRepeatDesignEvent(std::string_view eventName);

    // True when numItems more items of that kind fit; otherwise tells the
    // player so and returns false.
    static bool HandleEnoughEquipInventorySpace(const CharacterData& characterData, int numItems,
                                                EItemType itemsType);

    static void CopyToClipboard(std::string_view text);

    // Difficulty icon of an opponent: 2 when enemyStats exceeds the player's
    // strength (floor of attack plus defence) by more than 30 %, 1 when by
    // more than 10 % and less than 30 %, else 0 (the bounds give 0).
    static int GetEnemyDifficulty(float enemyStats);
    static int GetEnemyDifficulty(float enemyStats, const CharacterData& player);

    // The information box of a currency; nothing for currencies without one.
    static void ShowCurrencyInfo(Currency currency);
    static std::optional<std::string_view> GetCurrencyInfoKey(Currency currency);

    // Colour channels as the engine writes them in rich text: each rounded to
    // 0..255, two upper-case hexadecimal digits.
    static std::string ColorToHexRGB(const glm::vec4& color);
    static std::string ColorToHexRGBA(const Color32& color);

    // ---- The server error path ("s_send_error") ---------------------------
    // Defined in connection/UtilsErrors.cpp: the restart goes through
    // CoreManager, which sits above this layer; only code that links the
    // connection layer calls these.

    // The last error box shown.
    static Platform::Ref<MessageBoxUI> m_box;
    // The server's error map: hides the waiting overlay, folds the message,
    // handles the error code, shows the error box (a restart button when
    // "must_reboot" is true).
    static void Error(const nlohmann::ordered_json& inputDic);
    // The same box for a message key given directly; no error-code handling.
    static void Error(std::string_view error, bool reboot);
    // "#ERR_GENERIC" for the internal-failure keys, else the key unchanged.
    static std::string ParseError(std::string_view errorString);
    // Code "21" forgets the stored credentials; any other code or none, nothing.
    static void HandleError(std::optional<std::string_view> errorCode);
    // The restart button's action; param is the folded message (a string).
    static void LoadConnectionScene(const std::any& param);
};

}  // namespace Korvane
