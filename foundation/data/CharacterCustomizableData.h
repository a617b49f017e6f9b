#pragma once
// One character's look in the expanded form the texture generator, the face
// controller and the model composer work on: separate weights per skin and
// hair colour, the eye colour and the style indices. The character record
// keeps the compact wire form; the character loader converts between them.
//
// The chin is the one value that does not map one to one:
// SlimChinValue = 1 - the wire "slimChin", limited to 0..1, both ways.

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace Korvane {

class CharacterCustomizableData {
public:
    float AfricanValue = 0.33f;  // face-shape weight of the first race corner
    float AsianValue = 0.33f;    // face-shape weight of the third race corner
    // x and y are the wire RaceTrianglePos.
    glm::vec3 RaceThumbPos{0.0f, -0.2f, -5.0f};
    float SlimChinValue = 0.5f;
    float WrinklesValue = 0;
    float BlackSkinValue = 1;
    float YellowSkinValue = 0.4f;
    float RedSkinValue = 0.5f;
    float BlackHairColorValue = 0;
    float YellowHairColorValue = 0;
    float RedHairColorValue = 0;
    float WhiteHairColorValue = 0;  // the wire HairWhitePos
    // x and y are the wire HairTrianglePos.
    glm::vec3 HairColorThumbPos{0.0f, -0.2f, -5.0f};
    glm::vec4 EyeColor{0.38f, 0.416f, 0.208f, 1.0f};  // r, g, b, a
    float EyeColorValue = 0;  // position on the eye-colour scale, the wire EyeColor
    int HairIndex = 0;
    int FacialHairIndex = 0;
    int EyebrowsIndex = 0;
    int FaceScarsIndex = 0;
    int TorsoScarsIndex = 0;
    int FacePaintIndex = 0;
    int TorsoPaintIndex = 0;
};

}  // namespace Korvane
