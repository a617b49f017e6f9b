#pragma once
// The hammering game after a forge: every tap fills the bar by 1/25, the bar
// drains 0.1 a second, the forging animation follows the progress; a full
// bar reveals the new item (particles in its rarity colour, a music sting,
// the result tiles growing and sliding, the name fading in, the way back).
//
// Presentation only: the item already exists and nothing is sent. While the
// game is shown the guided-sequence flag (GlobalInfo.IsTutorialInProcess)
// holds the menu's back key and offers back. Closing (deactivating) it stops
// its routines and resets everything, so the next Show starts clean.

#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/core/Component.h"
#include "platform/core/Routine.h"
#include "platform/core/Task.h"
#include "platform/ui/UITypes.h"

namespace Platform {
namespace Anim {
class Animator;
}
class Button;
class CanvasGroup;
class ParticleSystem;
class Text;
}  // namespace Platform

namespace Korvane {

class InventoryItemButton;
class ProgressBar;

class ForgeMinigameUI : public Platform::Component {
public:
    enum class EMinigameState : int { NONE = 0, IN_PROGRESS = 1, JUST_ENDED = 2, HAS_ENDED = 3 };

    static constexpr float K_DRAIN_PER_SECOND = 0.1f;
    static constexpr float K_HINT_AFTER_SECONDS = 2.5f;
    static constexpr float K_HINT_ALPHA_PER_SECOND = 0.5f;
    static constexpr int K_MUSIC_DELAY_MS = 1000;
    static constexpr int K_REVEAL_WAIT_MS = 1000;
    static constexpr float K_GROWTH_SECONDS = 2.0f;
    static constexpr float K_GROWTH_PER_SECOND = 0.3f;
    static constexpr float K_SLIDE_PER_SECOND = -150.0f;
    static constexpr int K_NAME_WAIT_MS = 250;
    static constexpr float K_NAME_ALPHA_PER_SECOND = 0.5f;

    // Set in the scene.
    int _neededClicks = 25;
    Platform::Ref<Platform::Button> _mainButton;
    Platform::Ref<Platform::CanvasGroup> _mainInventoryItemButtonCanvasGroup;
    std::vector<Platform::Ref<InventoryItemButton>> _resultInventoryItemButtonsList;
    Platform::Ref<Platform::Button> _goBackButton;
    Platform::Ref<Platform::Anim::Animator> _animator;
    // The forging clip's length in seconds.
    float _animationClipLength = 1.0f;
    Platform::Ref<ProgressBar> _progressBar;
    Platform::Ref<Platform::CanvasGroup> _progressBarCanvasGroup;
    Platform::Ref<Platform::GameObject> _objectToDeform;
    float _deformationAmount = 0.1f;
    int _millisecondsDeformedOnClick = 100;
    Platform::Ref<Platform::GameObject> _resultsGroup;
    std::vector<Platform::Ref<Platform::GameObject>> _finalParticleParentGO;
    Platform::Ref<Platform::Text> _itemNameText;
    Platform::Ref<Platform::Text> _tutorialText;

    void Show(int excelId, const std::string& mongoId, const std::string& nameLiteral);
    void OnForgeClick();
    void TintRarity(Platform::Color colour);

    // State for tests and the control dump.
    EMinigameState State() const { return _minigameState; }
    float CurrentPercentage() const { return _currentPercentage; }
    float CurrentAnimatorSpeed() const { return _currentAnimatorSpeed; }
    float TimeInactive() const { return _timeInactive; }
    const std::string& MongoId() const { return _mongoId; }

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void ResetValues();
    void ShowTutorialIfNeeded(float dt);
    void ClickMinigame(float dt);
    Platform::Routine Deform();
    Platform::Routine PlayMusicLater();
    Platform::Routine Tint(Platform::Color colour);
    Platform::Routine EndMinigame();
    Platform::Routine ResultItemsPopEffect();
    void RecordInitialValues();

    int _excelId = 0;
    std::string _mongoId;
    EMinigameState _minigameState = EMinigameState::NONE;
    float _currentPercentage = 0.0f;
    float _currentAnimationTime = 0.0f;
    float _currentAnimatorSpeed = 0.0f;
    glm::vec3 _initialObjectScale{1.0f};
    glm::vec3 _initialResultsScale{1.0f};
    glm::vec3 _initialResultsPosition{0.0f};
    std::vector<Platform::Ref<Platform::ParticleSystem>> _finalParticleSystems;
    float _timeInactive = 0.0f;
    bool m_initialRecorded = false;
};

}  // namespace Korvane
