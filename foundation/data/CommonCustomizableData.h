#pragma once
// Appearance data shared by every character: the four stops of the eye-colour
// scale and the tables that turn a hair or beard style index into the
// definition id of its shared item (0: none).

#include <map>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

namespace Korvane {

class CommonCustomizableData {
public:
    CommonCustomizableData();

    // Working point of the hair-colour picker.
    glm::vec2 HairColorPoint{0, 0};
    glm::vec4 FirstEyeColor{0.12f, 0.11f, 0.09f, 1.0f};
    glm::vec4 SecondEyeColor{0.33f, 0.23f, 0.18f, 1.0f};
    glm::vec4 ThirdEyeColor{0.22f, 0.36f, 0.29f, 1.0f};
    glm::vec4 FourthEyeColor{0.24f, 0.35f, 0.18f, 1.0f};
    // Hair style index -> definition id: 0 -> 0, 1..23 -> 10019..10041.
    std::map<int, int> HairConnections;
    // Beard style index -> definition id: 0 and 1 -> 0, 2..20 -> 10000..10018.
    std::map<int, int> BeardConnections;

    // The eye colour at sliderValue on the scale: three linear blends between
    // the four stops, split at 0.33 and 0.66.
    glm::vec4 GetEyeColor(float sliderValue) const;
};

}  // namespace Korvane
