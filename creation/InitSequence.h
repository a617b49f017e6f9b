#pragma once
// The start-up render sequences of the menu and fight scenes: both
// characters' textures painted, their models dressed, the pictures baked and
// swapped in, while the loading bar moves from 0.1 of its width in fixed
// shares of a nominal time; then the one hand-off
// (FightCharacter::OnHideLoadingScreen) that lets the loading screen go.
//
//   fight  10 s: assign 1 %, paint 30 %, dress 36 %, CombatController::Init 24 %, bake 8 %
//   menu   30 s: load the player and assign 4 %, paint 61 %, dress 27 %, bake 8 %,
//          then the menu's CheckIfStartTutorial
//
// Both characters run each step together; the bar animations are never
// awaited and are cancelled together at the end. A step that fails for one
// character is logged with the step and the character and the sequence goes
// on, so the loading screen is never left waiting for a hand-off that cannot
// come. The fight's sequence ends by destroying both texture generation
// controllers (fights keep only the baked textures) and itself; the menu's
// stays for the one-character re-renders.
//
// A controller not wired by the scene is made for the fighter the sequence
// is given (the fight controller's two, the menu's player), on its own
// object, pointing at that fighter's composer. Each step is traced as
// "init_sequence" with its bar target, the hand-off with "state": "hand_off".

#include <string>
#include <vector>

#include "combat/ICombatInitSequence.h"
#include "platform/core/CancellationToken.h"
#include "platform/core/Component.h"
#include "platform/core/Task.h"

namespace Korvane {

class FightCharacter;
class TextureGenerationController;

class InitSequence : public Platform::Component, public ICombatInitSequence {
public:
    static constexpr float K_INIT_PERCENTAGE = 0.1f;
    static constexpr float K_PERCENTAGE_TO_SHARE = 0.9f;
    static constexpr float K_COMBAT_MAX_TIME = 10.0f;
    static constexpr float K_MENU_MAX_TIME = 30.0f;

    Platform::Ref<TextureGenerationController> m_playerTexGen;
    Platform::Ref<TextureGenerationController> m_enemyTexGen;
    // Set by the menu scene: the menu sequence starts when this starts.
    bool m_startMenuSequence = false;

    // The scene's live sequence, or null.
    static InitSequence* Instance() { return s_instance; }

    // Registered as the fight's sequence while it lives.
    Platform::Task<void> CombatInitSequence() override;
    Platform::Task<void> MenuInitCharactersRenderSequence();
    Platform::Task<void> RenderPlayerCharacter();
    Platform::Task<void> RenderEnemyCharacter();
    void DestroyCustomizedTextures();
    void HideLoadingScreen();

    // The controller of a fighter: the one wired for it, or one made now.
    TextureGenerationController* ControllerFor(FightCharacter* fighter, bool player);
    // Hand-offs raised so far, for tests.
    int HandOffCount() const { return m_handOffs; }
    // While true, the player's re-render ends by showing the menu's preview
    // fighter (InventoryEquipper::ShowCharacterAndEquipItemAnimation).
    bool IsRenderingPlayer() const { return m_playerRenders > 0; }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    struct Bar {
        std::string sequence;
        float maxTime = 0.0f;
        float initPercentage = K_INIT_PERCENTAGE;
        int step = 0;
        Platform::CancellationTokenSource cancellation;
    };
    // Starts the step's bar animation (not awaited) and moves the bar's mark.
    void BarStep(Bar& bar, float share);
    // Every listed controller's step together; a failure is logged, not passed on.
    template <class Step>
    Platform::Task<void> Both(const char* step, Step run);
    Platform::Task<void> Guarded(Platform::Task<void> task, std::string step,
                                 std::string character);
    Platform::Task<void> LoadMenuPlayer();
    std::vector<TextureGenerationController*> Controllers() const;

    int m_handOffs = 0;
    int m_playerRenders = 0;
    static inline InitSequence* s_instance = nullptr;
};

}  // namespace Korvane
