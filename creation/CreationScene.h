#pragma once
// The character-creation scene ("tutorialLogic", added over the creation
// arena "arena00" for a character not yet customised): the creation model
// (the player's fighter, naked, in a holder the cinematic places) and the
// cinematic's opponent, the controller and the entry, the creation canvas
// with its editing and name pages, setting buttons, sliders and style grid,
// a fade canvas with the black image, and the colour pickers' 3-D areas
// with their camera, away from the models.
//
// The model's texture work is given by a hook (the model's texture
// controller); without one nothing is painted.

#include <functional>
#include <memory>

namespace Korvane {

class CustomizationController;
class CustomizationUI;
class FightCharacter;
class ICustomizationTextures;

namespace CreationScene {

inline constexpr const char* K_PLAYER_NAME = "CreationPlayer";
inline constexpr const char* K_ENEMY_NAME = "CreationEnemy";
inline constexpr const char* K_PLAYER_ANIMATOR = "Animators/CreationPlayer";
inline constexpr const char* K_ENEMY_ANIMATOR = "Animators/CreationEnemy";
inline constexpr const char* K_SPRITE_PREFIX = "GUI Previews/Customization/";
// Where the pickers stand, their camera and its view.
inline constexpr float K_PICKERS_X = 100.0f;
inline constexpr float K_PICKER_CAMERA_Z = -40.0f;
inline constexpr float K_PICKER_CAMERA_FOV = 10.0f;
inline constexpr float K_RACE_AREA_X = -1.5f;  // from K_PICKERS_X
inline constexpr float K_HAIR_AREA_X = 1.5f;
inline constexpr float K_WHITE_BAR_Y = -2.0f;
// Styles offered per setting (pictures of each button).
inline constexpr int K_HAIR_STYLES = 24;
inline constexpr int K_BEARD_STYLES = 21;
inline constexpr int K_EYEBROW_STYLES = 7;
inline constexpr int K_FACE_SCAR_STYLES = 6;
inline constexpr int K_FACE_PAINT_STYLES = 12;  // paints and tattoos
inline constexpr int K_TORSO_SCAR_STYLES = 4;
inline constexpr int K_TORSO_PAINT_STYLES = 6;  // tattoos
inline constexpr int K_GRID_CELLS = 25;

struct Objects {
    CustomizationController* controller = nullptr;
    CustomizationUI* screen = nullptr;
    FightCharacter* player = nullptr;
    FightCharacter* enemy = nullptr;
};

// Makes the model's texture work; called once per build with the model.
using TexturesFactory = std::function<std::shared_ptr<ICustomizationTextures>(FightCharacter*)>;
void SetTexturesFactory(TexturesFactory factory);

// Creates the scene's objects in the active scene.
Objects Build();

}  // namespace CreationScene
}  // namespace Korvane
