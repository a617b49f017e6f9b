// Appearance and equipped items: the player's looks in their wire form and
// in the appearance record the fighter is dressed from, and the server id of
// the item in each equipment slot.

#include <algorithm>
#include <array>
#include <optional>
#include <string>

#include <glm/vec2.hpp>
#include <nlohmann/json.hpp>

#include "connection/CoreManager.h"
#include "connection/handlers/SubcommandReader.h"
#include "foundation/data/CharacterManager.h"
#include "foundation/data/CustomizationDatabase.h"
#include "foundation/util/MathUtils.h"

namespace Korvane {
namespace {

using Json = CoreManager::Json;

// Parses the text stored under key into out. The caller's out is written only after both the read
// and the parse succeed, so on failure it keeps the value it came in with.
bool Vector(const SubcommandReader& in, const char* key, glm::vec2& out) {
    std::string text;
    if (!in.Text(key, text))
        return false;
    const std::optional<glm::vec2> vector = MathUtils::TryGetVector2(text);
    if (!vector) {
        // Text has already succeeded here, so the value is present but does not parse; the reader
        // is told of that separately, with the key and the reason.
        in.Reject(key, "is not a vector");
        return false;
    }
    out = *vector;
    return true;
}

// One slot's item id, then its event.
template <class Event>
void StoreSlot(const Json& inputDic, const char* key, std::string& field, Event& event) {
    // The id goes into a local first, so a message without a readable id leaves the slot as it was
    // and raises no event.
    std::string itemId;
    if (!SubcommandReader(inputDic).Text(key, itemId))
        return;
    // Stored before the event, so a listener that looks at the player's record sees the new id.
    field = itemId;
    event.Invoke();
}

}  // namespace

// Hands the whole answer to the listeners as it came. No looks are stored here; the player's
// record changes in r_UpdateCharacterCustomization.
void CoreManager::S_CustomizeCharacter(const Json& inputDic) {
    LogDictionary(inputDic, "S_CustomizeCharacter");
    CustomizeCharacterDone.Invoke(inputDic);
}

// Updates two records from one message: the player's, in wire form, and the appearance record, in
// the form the fighter uses. Both change or neither does.
void CoreManager::r_UpdateCharacterCustomization(const Json& inputDic) {
    const SubcommandReader in(inputDic);
    float slimChin = 0;
    float eyeColor = 0;
    float hairWhitePos = 0;
    float wrinkles = 0;
    glm::vec2 race{0, 0};
    glm::vec2 hair{0, 0};
    // The chain stops at the first value that cannot be read, and the return comes before any
    // write, so half a set of looks is never stored.
    if (!in.Float("slimChin", slimChin) || !in.Float("eyeColor", eyeColor) ||
        !in.Float("hairWhitePos", hairWhitePos) || !in.Float("wrinkles", wrinkles) ||
        !Vector(in, "raceTrianglePos", race) || !Vector(in, "hairTrianglePos", hair))
        return;

    CharacterData& player = CharacterManager::Player;
    // Kept exactly as sent, neither inverted nor clamped, unlike the copy made for the appearance
    // record below.
    player.SlimChin = slimChin;
    player.EyeColor = eyeColor;
    player.HairWhitePos = hairWhitePos;
    player.Wrinkles = wrinkles;
    player.RaceTrianglePos = race;
    player.HairTrianglePos = hair;

    // The wire carries the chin inverted; the fighter's loader reads it the
    // same way. Colour weights are derived when a fighter is next loaded.
    CharacterCustomizableData& looks = CustomizationDatabase::Create().PlayerData;
    looks.EyeColorValue = eyeColor;
    // A wire value of 0.25 becomes 0.75. Values outside 0 to 1 are held at the ends: 1.2 gives
    // -0.2 and is stored as 0, while -0.5 gives 1.5 and is stored as 1.
    looks.SlimChinValue = std::clamp(1.0f - slimChin, 0.0f, 1.0f);
    looks.WrinklesValue = wrinkles;
    // The wire sends two coordinates and the thumb position takes three, so z is fixed at 0.
    looks.RaceThumbPos = {race.x, race.y, 0.0f};
    looks.WhiteHairColorValue = hairWhitePos;
    looks.HairColorThumbPos = {hair.x, hair.y, 0.0f};
    // Raised last, when both records already agree on the new looks.
    OnCharacterCustomizationUpdatedEvent.Invoke();
}

void CoreManager::r_UpdateCharacterCustomizationIcons(const Json& inputDic) {
    // The order matters: each key's position decides which name its value gets when the array is
    // unpacked below.
    static constexpr std::array<const char*, 7> kKeys = {
        "beardIcon",     "hairIcon",      "eyebrowsIcon",  "faceScarIcon",
        "facePaintIcon", "torsoScarIcon", "torsoPaintIcon"};
    const SubcommandReader in(inputDic);
    std::array<int, 7> icons{};
    for (size_t i = 0; i < kKeys.size(); ++i) {
        // One unreadable icon drops the whole message. The values read before it are only in the
        // local array, so neither record has changed.
        if (!in.Int(kKeys[i], icons[i]))
            return;
    }
    // Unpacks by position, so icons[3], read from "faceScarIcon", becomes faceScar. Swapping two
    // keys without swapping the names would still compile and mix up the icons; a different number
    // of names would not compile.
    const auto [beard, hair, eyebrows, faceScar, facePaint, torsoScar, torsoPaint] = icons;

    CharacterData& player = CharacterManager::Player;
    player.Beard = beard;
    player.Hair = hair;
    player.Eyebrows = eyebrows;
    player.FaceScar = faceScar;
    player.FacePaint = facePaint;
    player.TorsoScar = torsoScar;
    player.TorsoPaint = torsoPaint;

    CharacterCustomizableData& looks = CustomizationDatabase::Create().PlayerData;
    // The same indices go into the appearance record under its own field names; the beard, for
    // one, is FacialHairIndex here.
    looks.FacialHairIndex = beard;
    looks.HairIndex = hair;
    looks.EyebrowsIndex = eyebrows;
    looks.FaceScarsIndex = faceScar;
    looks.FacePaintIndex = facePaint;
    looks.TorsoScarsIndex = torsoScar;
    looks.TorsoPaintIndex = torsoPaint;
    OnCharacterCustomizationIconsUpdatedEvent.Invoke();
}

// All six are read first; only the combined event is raised.
void CoreManager::r_UpdateCharacterEquippedItems(const Json& inputDic) {
    // Positions 0 to 5 are matched by hand to the fields assigned below, so a key moved here must
    // be moved there too.
    static constexpr std::array<const char*, 6> kKeys = {"lHandEqObj", "rHandEqObj", "helmEqObj",
                                                         "chestEqObj", "handsEqObj", "legsEqObj"};
    const SubcommandReader in(inputDic);
    std::array<std::string, 6> ids;
    for (size_t i = 0; i < kKeys.size(); ++i) {
        if (!in.Text(kKeys[i], ids[i]))
            return;
    }
    CharacterData& player = CharacterManager::Player;
    // The ids are local and not used again, so their text is moved instead of copied.
    player.LHandEqObj = std::move(ids[0]);
    player.RHandEqObj = std::move(ids[1]);
    player.HelmEqObj = std::move(ids[2]);
    player.ChestEqObj = std::move(ids[3]);
    player.HandsEqObj = std::move(ids[4]);
    player.FeetEqObj = std::move(ids[5]);
    OnCharacterEquippedItemsUpdatedEvent.Invoke();
}

// Changes one slot and raises that slot's own event. The combined handler above writes the same
// field but does not raise this event, so a listener interested in every change needs both.
void CoreManager::r_UpdateCharacterEquippedLeftHand(const Json& inputDic) {
    StoreSlot(inputDic, "lHandEqObj", CharacterManager::Player.LHandEqObj,
              OnCharacterEquippedLeftHandUpdatedEvent);
}

void CoreManager::r_UpdateCharacterEquippedRightHand(const Json& inputDic) {
    StoreSlot(inputDic, "rHandEqObj", CharacterManager::Player.RHandEqObj,
              OnCharacterEquippedRightHandUpdatedEvent);
}

void CoreManager::r_UpdateCharacterEquippedHelmet(const Json& inputDic) {
    StoreSlot(inputDic, "helmEqObj", CharacterManager::Player.HelmEqObj,
              OnCharacterEquippedHelmetUpdatedEvent);
}

void CoreManager::r_UpdateCharacterEquippedChest(const Json& inputDic) {
    StoreSlot(inputDic, "chestEqObj", CharacterManager::Player.ChestEqObj,
              OnCharacterEquippedChestUpdatedEvent);
}

// The hands event is the one raised on this instance.
void CoreManager::r_UpdateCharacterEquippedHands(const Json& inputDic) {
    StoreSlot(inputDic, "handsEqObj", CharacterManager::Player.HandsEqObj,
              OnCharacterEquippedHandsUpdatedEvent);
}

// The legs slot is "FeetEqObj" in the record.
void CoreManager::r_UpdateCharacterEquippedLegs(const Json& inputDic) {
    StoreSlot(inputDic, "legsEqObj", CharacterManager::Player.FeetEqObj,
              OnCharacterEquippedLegsUpdatedEvent);
}

}  // namespace Korvane
