/*
 * Static helpers that keep no state of their own: what must last is read from or written to
 * GameState and CharacterManager. The text helpers build rich-text colour tags from hexadecimal
 * strings, which all come from one two-digit formatter. The checks that have to tell the player
 * something look up localized texts and hand a request to MessageBoxHook.
 */
#include "foundation/util/Utils.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "foundation/data/CharacterData.h"
#include "foundation/data/CharacterManager.h"
#include "foundation/localization/LocalizationManager.h"
#include "foundation/settings/GameState.h"
#include "foundation/util/MessageBoxHook.h"
#include "foundation/util/TextCase.h"
#include "foundation/util/TextReplace.h"
#include "platform/core/Log.h"
#include "platform/services/Analytics.h"
#include "platform/services/Clipboard.h"

namespace Korvane {
namespace {

using Localization::ChangeCase;
using Localization::LocalizationManager;

std::string Hex2(unsigned value) {
    // The mask keeps the output to two digits, so it fits the buffer with its terminator.
    char buffer[4];
    std::snprintf(buffer, sizeof buffer, "%02X", value & 0xFFu);
    return buffer;
}

unsigned Channel(float fraction) {
    // NaN would pass through the clamp, and converting it to unsigned is undefined. Infinities
    // give 0 too, not 255.
    if (!std::isfinite(fraction))
        return 0;
    // Halves go to the even neighbour, as the engine rounds.
    return static_cast<unsigned>(std::clamp(std::nearbyint(fraction * 255.0f), 0.0f, 255.0f));
}

}  // namespace

// Lists the two-handed kinds one by one, so a new one counts only once it is added here.
bool Utils::Is2hPickableObjectType(EPickableObjectType type) {
    return type == EPickableObjectType::LONG_WEAPON_2H_SWORD ||
           type == EPickableObjectType::LONG_WEAPON_2H_MACE ||
           type == EPickableObjectType::LONG_WEAPON_2H_AXE ||
           type == EPickableObjectType::LONG_WEAPON_2H_HAMMER;
}

bool Utils::IsDaggerPickableObjectType(EPickableObjectType type) {
    return type == EPickableObjectType::SHORT_WEAPON;
}

bool Utils::IsShieldPickableObjectType(EPickableObjectType type) {
    return type == EPickableObjectType::SHIELD;
}

std::string Utils::SetRarityColorToText(std::string_view text) {
    std::string out(text);
    for (int n = 1; n <= 5; ++n) {
        // The closing ">" is part of the marker, so "=#@12>" isn't taken for rarity 1.
        const std::string marker = "=#@" + std::to_string(n) + ">";
        if (out.find(marker) == std::string::npos)
            continue;
        ReplaceAll(out, marker, "=#" + ColorToHexRGB(Constants::K_COLOR_RARITIES[n - 1]) + ">");
        return out;
    }
    return out;
}

std::string Utils::GetNameWithCodeColor(std::string_view name) {
    // The last "#" counts, so "A#B#12" splits into "A#B" and "#12"; the "#" itself goes inside the
    // coloured part.
    const size_t hash = name.rfind('#');
    if (hash == std::string_view::npos)
        return std::string(name);
    return std::string(name.substr(0, hash)) + "<color=#" +
           ColorToHexRGBA(Constants::K_NAME_CODE_COLOR) + ">" + std::string(name.substr(hash)) +
           "</color>";
}

// Splits at the same "#" as GetNameWithCodeColor. A name that starts with its only "#" comes back
// empty.
std::string Utils::GetNameWithoutCode(std::string_view name) {
    const size_t hash = name.rfind('#');
    return std::string(hash == std::string_view::npos ? name : name.substr(0, hash));
}

char32_t Utils::ValidateChar(std::string_view forbiddenCharacters, char32_t c) {
    // The loop ends only because DecodeUtf8 takes what it reads off the front of the view, so it
    // must consume at least one byte even of malformed text. The view is this function's own copy;
    // the caller's is untouched.
    while (!forbiddenCharacters.empty()) {
        if (TextCase::DecodeUtf8(forbiddenCharacters) == c)
            return U'\0';
    }
    return c;
}

void Utils::SetNewNoRepeatDesignEvent(std::string_view eventName) {
    if (GameState::GetDesignEventDone(eventName))
        return;
    Platform::Analytics::Instance().NewDesignEvent(eventName);
    // Set after the event is handed over, so a break between the two steps can repeat an event but
    // not lose one.
    GameState::SetDesignEventDone(eventName, true);
    Platform::Log::Info("Analytics", std::string(eventName));
}

bool Utils::HandleEnoughEquipInventorySpace(const CharacterData& characterData, int numItems,
                                            EItemType itemsType) {
    // Callers should give up the action on false; the player has already been told by then.
    if (characterData.CheckIfEnoughEquipInventorySpace(numItems, itemsType))
        return true;
    MessageBoxHook::Show(MessageBoxRequest{
        LocalizationManager::GetLocalizedValue("#notice"),
        LocalizationManager::GetLocalizedValue("#not_enough_equip_inventory_space"),
        LocalizationManager::GetLocalizedValue("#OK"), EColor::BLUE, nullptr});
    return false;
}

void Utils::CopyToClipboard(std::string_view text) {
    Platform::Clipboard::SetText(text);
}

int Utils::GetEnemyDifficulty(float enemyStats) {
    // Measures against the current player's record as it stands at the time of the call.
    return GetEnemyDifficulty(enemyStats, CharacterManager::Player);
}

int Utils::GetEnemyDifficulty(float enemyStats, const CharacterData& player) {
    const double strength = std::floor(static_cast<double>(player.Attack + player.Defense));
    const double difference = static_cast<double>(enemyStats) - strength;
    // Compared as 10 d against 3 a and a, so that a difference of exactly 10 %
    // or 30 % lands on the bound (0) instead of on either side by rounding.
    const double tenTimes = 10.0 * difference;
    // With attack plus defence 100, enemyStats 131 gives 310 > 300, so 2; 120 gives 200, between
    // 100 and 300, so 1; 130 gives exactly 300 and 110 exactly 100, so both fall through to 0.
    // With strength 0, any positive enemyStats gives 2.
    if (tenTimes > 3.0 * strength)
        return 2;
    if (tenTimes > strength && tenTimes < 3.0 * strength)
        return 1;
    return 0;
}

// The returned views point at string literals, so they stay valid for the whole run. Packs of one
// kind share a text. A currency without a case here gets no key, and ShowCurrencyInfo then opens
// no box.
std::optional<std::string_view> Utils::GetCurrencyInfoKey(Currency currency) {
    switch (currency) {
        case Currency::Gold:
            return "#lore_gold";
        case Currency::Gems:
            return "#lore_gems";
        case Currency::Medals:
            return "#lore_medals";
        case Currency::Tharnite:
            return "#lore_tharnite";
        case Currency::EnergyPack1:
        case Currency::EnergyPack2:
        case Currency::EnergyPack3:
            return "#lore_energy";
        case Currency::ManaPack1:
        case Currency::ManaPack2:
        case Currency::ManaPack3:
            return "#lore_mana";
        case Currency::ProtectionTime1:
        case Currency::ProtectionTime2:
        case Currency::ProtectionTime3:
            return "#lore_protection";
        case Currency::ScrollName:
            return "#lore_scroll_name";
        case Currency::ScrollTalent:
            return "#lore_scroll_talent";
        case Currency::ScrollClass:
            return "#lore_scroll_class";
        case Currency::Rage:
            return "#lore_rage";
        case Currency::CloneTool:
            return "#lore_clone_tool";
        default:
            return std::nullopt;
    }
}

void Utils::ShowCurrencyInfo(Currency currency) {
    auto key = GetCurrencyInfoKey(currency);
    if (!key)
        return;
    MessageBoxHook::Show(MessageBoxRequest{
        LocalizationManager::GetLocalizedValue("#information", ChangeCase::Uppercase),
        LocalizationManager::GetLocalizedValue(*key),
        LocalizationManager::GetLocalizedValue("#OK", ChangeCase::Uppercase), EColor::BLUE,
        nullptr});
}

// Alpha is dropped. (1, 0.5, 0) gives "FF8000": 0.5 becomes 127.5, which rounds to the even 128,
// hexadecimal 80.
std::string Utils::ColorToHexRGB(const glm::vec4& color) {
    return Hex2(Channel(color.r)) + Hex2(Channel(color.g)) + Hex2(Channel(color.b));
}

// The channels are used as they are, with no scaling or rounding, and alpha comes last.
std::string Utils::ColorToHexRGBA(const Color32& color) {
    return Hex2(color.r) + Hex2(color.g) + Hex2(color.b) + Hex2(color.a);
}

}  // namespace Korvane
