#pragma once
// The character-creation scene's controller. While it lives, the creation
// scene is loaded: the fighter library sees it through
// ICreationScenePresence, the game's scenes through GetInstance (null once
// the scene is gone). When it starts it prepares the creation model's
// textures and base parts while the loading screen shows its bar (three
// steps of a nominal 30 s), hands the loading screen over once, seeds the
// look's random eye colour and wrinkles and starts the opening cinematic of
// the arena's tutorial sequencer. In the CUSTOMIZATION section a drag that
// starts on the right half of the screen turns the model.

#include <array>
#include <memory>

#include "combat/ICreationScenePresence.h"
#include "platform/core/CancellationToken.h"
#include "platform/core/Component.h"
#include "platform/core/Task.h"

namespace Platform {
class GameObject;
class Transform;
}  // namespace Platform

namespace Korvane {

class Arena;
class CameraSequencer;
class CharacterCustomizableData;
class CommonCustomizableData;
class FightCharacter;
class FightCharacterInputUser;
class ICustomizationTextures;
class TouchInput;

class CustomizationController : public Platform::Component, public ICreationScenePresence {
public:
    using ETutorialSection = ICreationScenePresence::ETutorialSection;
    using AnimatorControllerPtr = std::shared_ptr<const Platform::Anim::AnimatorController>;

    // The base parts of the creation model by position (2 and 3 unused):
    // left hand, right hand, -, -, helm, chest, hands, feet.
    static constexpr std::array<int, 8> K_BASE_ITEMS = {0, 0, 0, 0, 0, 2, 4, 3};
    static constexpr int K_HEAD_ITEM = 1;
    static constexpr float K_LOADING_TOTAL_SECONDS = 30.0f;
    static constexpr float K_LOADING_START = 0.1f;
    static constexpr float K_LOADING_SHARE = 0.9f;
    // Degrees per pixel of drag and second of frame time.
    static constexpr float K_TURN_SPEED = -20.0f;

    static CustomizationController* GetInstance() { return s_instance; }

    ETutorialSection m_currentTutorialSection = ETutorialSection::CINEMATIC;
    Platform::Ref<FightCharacter> m_player;
    Platform::Ref<FightCharacter> m_enemy;
    AnimatorControllerPtr m_tutorialPlayerAnimator;
    AnimatorControllerPtr m_tutorialEnemyAnimator;
    FightCharacterInputUser* m_playerInput = nullptr;
    std::shared_ptr<ICustomizationTextures> m_textureGenerationControllerPlayer;
    Platform::Ref<Platform::GameObject> m_combatCamera;
    Platform::Ref<TouchInput> m_touchInput;
    bool m_isFightActive = false;
    Platform::Ref<CameraSequencer> m_introCamera;
    Platform::Ref<Arena> m_arena;
    Platform::Transform* m_rotatingPlayer = nullptr;
    float m_mouseCurrentPos = 0;
    float m_mouseLastPos = 0;
    CharacterCustomizableData* m_playerCustomizableData = nullptr;
    CharacterCustomizableData* m_enemyCustomizableData = nullptr;
    CommonCustomizableData* m_commonCustomizableData = nullptr;

    void AssignCustomizableDataReferences();
    // The start-up sequence; true when it ran to the cinematic.
    Platform::Task<bool> Initialize();
    static void SetItems(FightCharacter& fighter, const std::array<int, 8>& ids);
    static void HideCustomizationLoadingScreen();

    // ICreationScenePresence.
    ETutorialSection CurrentTutorialSection() const override { return m_currentTutorialSection; }
    bool IsFightActive() const override { return m_isFightActive; }
    AnimatorControllerPtr TutorialPlayerAnimator() const override {
        return m_tutorialPlayerAnimator;
    }
    AnimatorControllerPtr TutorialEnemyAnimator() const override { return m_tutorialEnemyAnimator; }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    // Starts one step's bar animation, cancelling the last one.
    void StartLoadingStep(float part);
    void StartUpFailed(const char* why);
    void TurnModel();

    static inline CustomizationController* s_instance = nullptr;
    float m_loadingFraction = K_LOADING_START;
    int m_loadingStep = 0;
    std::unique_ptr<Platform::CancellationTokenSource> m_barCancellation;
};

}  // namespace Korvane
