#pragma once
// A ranking row: place, class, name with its name code coloured, score and
// runes; the player's own row is marked.

#include <string>

#include <nlohmann/json_fwd.hpp>

#include "platform/core/Component.h"

namespace Platform {
class Text;
}

namespace Korvane {

class CharacterClassIcon;

class TowerEventRankingRow : public Platform::Component {
public:
    using Json = nlohmann::ordered_json;

    std::string characterId;
    Platform::Ref<CharacterClassIcon> classIcon;
    Platform::Ref<Platform::Text> positionText;
    Platform::Ref<Platform::Text> nameText;
    Platform::Ref<Platform::Text> scoreText;
    Platform::Ref<Platform::Text> runesText;
    Platform::Ref<Platform::GameObject> selectedImage;
    Platform::Ref<Platform::GameObject> runesImage;

    // The player's own row before a fill.
    void ResetValues();
    void SetValues(const Json& info);
};

}  // namespace Korvane
