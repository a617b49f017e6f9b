/*
 * Plays the hammering game on a freshly forged item and then reveals it. Show fills the tiles and
 * colours the particles; clicks raise a percentage that drains every frame and steers the hammer
 * animation. Update moves the state from in progress through just ended to has ended, so the
 * closing sequence starts once. That sequence runs as routines over several seconds, and disabling
 * the object stops them and restores the values recorded at the start, which must be captured
 * before anything is deformed.
 */
#include "items/forge/ForgeMinigameUI.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "combat/FightCharacter.h"
#include "combat/IMainMenuPresence.h"
#include "foundation/data/CharacterManager.h"
#include "foundation/data/GlobalInfo.h"
#include "foundation/data/ItemDef.h"
#include "foundation/sound/SoundManager.h"
#include "foundation/ui/ProgressBar.h"
#include "foundation/util/Constants.h"
#include "foundation/util/UIUtils.h"
#include "items/EInventoryItemOptions.h"
#include "items/InventoryItemButton.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/Trace.h"
#include "platform/fx/ParticleSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"

namespace Korvane {
namespace {

constexpr const char* kHitShield = "HIT_METAL_SHIELD";
constexpr const char* kHitWeapon = "HIT_WEAPON_VS_WEAPON";
constexpr const char* kSting = "UI_FUSION_SCREEN";

void SetTextAlpha(Platform::Text* text, float alpha) {
    if (!text)
        return;
    Platform::Color colour = text->GetColor();
    colour.a = alpha;
    text->SetColor(colour);
}

// A missing text reports full opacity, so a loop that waits for a fade to finish ends at once.
float TextAlpha(const Platform::Text* text) {
    return text ? text->GetColor().a : 1.0f;
}

}  // namespace

void ForgeMinigameUI::Awake() {
    RecordInitialValues();
}

// Captures the scales and position that ResetValues returns to. The guard keeps Start's call from
// recording an already deformed object or listing the particle systems twice.
void ForgeMinigameUI::RecordInitialValues() {
    if (m_initialRecorded)
        return;
    m_initialRecorded = true;
    if (Platform::GameObject* object = _objectToDeform.Get())
        _initialObjectScale = object->GetTransform().GetLocalScale();
    if (Platform::GameObject* results = _resultsGroup.Get()) {
        _initialResultsScale = results->GetTransform().GetLocalScale();
        _initialResultsPosition = results->GetTransform().GetLocalPosition();
    }
    for (const auto& parent : _finalParticleParentGO) {
        Platform::GameObject* object = parent.Get();
        if (!object)
            continue;
        for (const auto& system : object->GetComponentsInChildren<Platform::ParticleSystem>(true))
            _finalParticleSystems.push_back(system);
        // Hidden after its systems are collected; EndMinigame switches it on again.
        object->SetActive(false);
    }
}

void ForgeMinigameUI::Start() {
    // Sounds are loaded ahead, so that the first blow need not wait for them.
    if (SoundManager* sound = SoundManager::GetInstance())
        for (const char* label : {kHitShield, kHitWeapon, kSting}) (void)sound->LoadSound(label);
    RecordInitialValues();
}

// Expects an item the player already owns, known by its id. The parent is activated as well, since
// the object is not active in the hierarchy without it.
void ForgeMinigameUI::Show(int excelId, const std::string& mongoId,
                           const std::string& nameLiteral) {
    if (Platform::Transform* parent = GetTransform().GetParent())
        parent->GetGameObject().SetActive(true);
    GetGameObject().SetActive(true);
    _excelId = excelId;
    _mongoId = mongoId;
    // The player's own name, shown as typed.
    if (Platform::Text* name = _itemNameText.Get())
        name->SetText(nameLiteral);
    IMainMenuPresence* menu = IMainMenuPresence::GetInstance();
    FightCharacter* fighter = menu ? menu->GetMenuFighter() : nullptr;
    // Without the menu's fighter (a scene without one) the player's record
    // holds the item.
    InventoryItemPtr item;
    // The record's item is passed to the tiles just when the fighter cannot supply it; if neither
    // has it, the tiles get a null item.
    if (!fighter || !fighter->GetInventoryItemFromMongoID(mongoId)) {
        const auto& owned = CharacterManager::Player.InventoryDictionary();
        if (auto found = owned.find(mongoId); found != owned.end())
            item = found->second;
    }
    for (const auto& tile : _resultInventoryItemButtonsList) {
        if (InventoryItemButton* t = tile.Get()) {
            t->Initialize(fighter, excelId, mongoId, {}, item, EInventoryItemOptions::ALL, nullptr);
            t->EnableButton();
        }
    }
    Platform::Color colour = Platform::Colors::White;
    // Read after the tiles are initialised, since the colour comes from the first tile's
    // definition. Rarities count from 1 and the colours from 0, so rarity 3 takes colours[2]; a
    // value outside the table leaves white.
    if (!_resultInventoryItemButtonsList.empty())
        if (InventoryItemButton* first = _resultInventoryItemButtonsList.front().Get();
            first && first->ItemDefinition) {
            const int rarity = static_cast<int>(first->ItemDefinition->rarity);
            const auto& colours = Constants::K_COLOR_RARITIES;
            if (rarity >= 1 && rarity <= static_cast<int>(colours.size()))
                colour = colours[static_cast<size_t>(rarity - 1)];
        }
    TintRarity(colour);
    Platform::Trace::Emit("forge_minigame", {{"event", "shown"}, {"item", mongoId}});
}

void ForgeMinigameUI::TintRarity(Platform::Color colour) {
    StartRoutine(Tint(colour));
}

// Waits one frame and then replaces red, green and blue; each system keeps its own alpha.
Platform::Routine ForgeMinigameUI::Tint(Platform::Color colour) {
    co_await Platform::NextFrame{};
    for (const auto& system : _finalParticleSystems) {
        if (Platform::ParticleSystem* s = system.Get()) {
            Platform::Color start = s->GetStartColor();
            start.r = colour.r;
            start.g = colour.g;
            start.b = colour.b;
            s->SetStartColor(start);
        }
    }
}

// The global tutorial flag stays raised for as long as the game is open, and OnDisable must lower
// it again. Other code that sets this flag would clash with the game.
void ForgeMinigameUI::OnEnable() {
    _minigameState = EMinigameState::IN_PROGRESS;
    GlobalInfo::GetInstance().IsTutorialInProcess = true;
}

void ForgeMinigameUI::OnDisable() {
    _minigameState = EMinigameState::NONE;
    GlobalInfo::GetInstance().IsTutorialInProcess = false;
    // The end sequence, the pops and pending deformations end here: a game
    // opened again starts from nothing.
    StopAllRoutines();
    // Follows the stop, so no routine can go on changing scale or opacity after the reset.
    ResetValues();
}

void ForgeMinigameUI::ResetValues() {
    _currentPercentage = 0.0f;
    _currentAnimationTime = 0.0f;
    _currentAnimatorSpeed = 0.0f;
    _timeInactive = 0.0f;
    // A zero multiplier holds the hammer still until the first click.
    if (Platform::Anim::Animator* animator = _animator.Get())
        animator->SetFloat("SpeedMultiplier", 0.0f);
    if (Platform::CanvasGroup* group = _mainInventoryItemButtonCanvasGroup.Get())
        group->SetAlpha(1.0f);
    if (Platform::CanvasGroup* group = _progressBarCanvasGroup.Get())
        group->SetAlpha(1.0f);
    if (ProgressBar* bar = _progressBar.Get())
        bar->SetPercentage(0.0f);
    for (const auto& parent : _finalParticleParentGO)
        if (Platform::GameObject* object = parent.Get())
            object->SetActive(false);
    if (Platform::Button* back = _goBackButton.Get())
        back->GetGameObject().SetActive(false);
    if (Platform::GameObject* object = _objectToDeform.Get())
        object->GetTransform().SetLocalScale(_initialObjectScale);
    if (Platform::GameObject* results = _resultsGroup.Get()) {
        results->GetTransform().SetLocalScale(_initialResultsScale);
        results->GetTransform().SetLocalPosition(_initialResultsPosition);
    }
    // EndMinigame disables this button, so it has to be enabled again for the next game.
    if (Platform::Button* button = _mainButton.Get())
        button->SetInteractable(true);
    // Both texts start invisible; the name fades in at the end, the hint after some idling.
    SetTextAlpha(_itemNameText.Get(), 0.0f);
    SetTextAlpha(_tutorialText.Get(), 0.0f);
}

// JUST_ENDED lasts a single frame and exists to start EndMinigame once. From then on clicks are
// refused and the drain no longer runs.
void ForgeMinigameUI::Update() {
    const float dt = Platform::Time::DeltaTime();
    switch (_minigameState) {
        case EMinigameState::IN_PROGRESS:
            ShowTutorialIfNeeded(dt);
            ClickMinigame(dt);
            if (_currentPercentage >= 1.0f)
                _minigameState = EMinigameState::JUST_ENDED;
            break;
        case EMinigameState::JUST_ENDED:
            _minigameState = EMinigameState::HAS_ENDED;
            Platform::Trace::Emit("forge_minigame", {{"event", "ended"}, {"item", _mongoId}});
            StartRoutine(EndMinigame());
            break;
        default:
            break;
    }
}

void ForgeMinigameUI::ShowTutorialIfNeeded(float dt) {
    Platform::Text* hint = _tutorialText.Get();
    // Any progress hides the hint and restarts the idle count. As progress drains back to zero, a
    // player who stops hammering sees the hint again after the same wait.
    if (_currentPercentage > 0.0f) {
        SetTextAlpha(hint, 0.0f);
        _timeInactive = 0.0f;
        return;
    }
    if (_timeInactive <= K_HINT_AFTER_SECONDS) {
        _timeInactive += dt;
        return;
    }
    // The timer stops growing past the limit; from there the opacity climbs with frame time and is
    // capped at 1.
    SetTextAlpha(hint, std::min(1.0f, TextAlpha(hint) + K_HINT_ALPHA_PER_SECOND * dt));
}

// The hammer animation chases the progress: its speed is the gap between the percentage and the
// share of the clip already played. At 0.5 progress and 0.4 s into a 2 s clip the speed is 0.5 -
// 0.2 = 0.3. When progress drains below the played share, the speed turns negative and the
// animation runs back.
void ForgeMinigameUI::ClickMinigame(float dt) {
    _currentPercentage = std::max(_currentPercentage - dt * K_DRAIN_PER_SECOND, 0.0f);
    // A clip length of zero or less counts as one second, which avoids dividing by zero.
    const float clip = _animationClipLength > 0.0f ? _animationClipLength : 1.0f;
    _currentAnimatorSpeed = _currentPercentage - _currentAnimationTime / clip;
    if (Platform::Anim::Animator* animator = _animator.Get())
        animator->SetFloat("SpeedMultiplier", _currentAnimatorSpeed);
    // Tracks the clip position by hand with the same speed the animator gets, and never lets it
    // fall below the start.
    _currentAnimationTime = std::max(0.0f, _currentAnimationTime + dt * _currentAnimatorSpeed);
    // A click can carry the percentage past 1, so the bar gets a capped value.
    if (ProgressBar* bar = _progressBar.Get())
        bar->SetPercentage(std::min(_currentPercentage, 1.0f));
}

void ForgeMinigameUI::OnForgeClick() {
    if (_minigameState != EMinigameState::IN_PROGRESS)
        return;
    // With 20 needed clicks each blow adds 0.05. The drain takes some of it back between blows, so
    // slow hammering needs more than 20. The lower bound of 1 prevents a division by zero.
    _currentPercentage += 1.0f / static_cast<float>(std::max(1, _neededClicks));
    StartRoutine(Deform());
    if (SoundManager* sound = SoundManager::GetInstance()) {
        const glm::vec3 at = GetTransform().GetPosition();
        sound->Play3DFX(kHitShield, at, false, 1.0f, EVolumeType::GUI);
        sound->Play3DFX(kHitWeapon, at, false, 1.0f, EVolumeType::GUI);
    }
}

// Adds one random amount to all three axes, so the object grows or shrinks evenly, and then puts
// the recorded scale back. Quick clicks add up, and the first routine to finish resets them all;
// returning to the recorded scale and not subtracting the change keeps errors from building up.
Platform::Routine ForgeMinigameUI::Deform() {
    if (Platform::GameObject* object = _objectToDeform.Get()) {
        const float change = Platform::Random::Range(-_deformationAmount, _deformationAmount);
        object->GetTransform().SetLocalScale(object->GetTransform().GetLocalScale() +
                                             glm::vec3(change));
    }
    co_await Platform::WaitForSeconds(static_cast<float>(_millisecondsDeformedOnClick) / 1000.0f);
    if (Platform::GameObject* object = _objectToDeform.Get())
        object->GetTransform().SetLocalScale(_initialObjectScale);
}

Platform::Routine ForgeMinigameUI::PlayMusicLater() {
    co_await Platform::WaitForSeconds(K_MUSIC_DELAY_MS / 1000.0f);
    if (SoundManager* sound = SoundManager::GetInstance())
        sound->PlayFX(kSting, false, 1.0f, EVolumeType::GUI);
}

// Order of the ending: particles, a pause, popping tiles with the results growing and sliding,
// another pause, the name fading in, and last the back button. The button comes last so that the
// player cannot leave through it before the reveal is over.
Platform::Routine ForgeMinigameUI::EndMinigame() {
    StartRoutine(PlayMusicLater());
    for (const auto& parent : _finalParticleParentGO)
        if (Platform::GameObject* object = parent.Get())
            object->SetActive(true);
    co_await Platform::WaitForSeconds(K_REVEAL_WAIT_MS / 1000.0f);
    // Runs beside this routine and is not awaited, because it repeats until the object is hidden.
    StartRoutine(ResultItemsPopEffect());
    if (Platform::Button* button = _mainButton.Get())
        button->SetInteractable(false);
    float left = K_GROWTH_SECONDS;
    // Growth and slide are scaled by frame time, so the outcome hardly depends on the frame rate.
    // The tile and bar lose one unit of opacity a second, so they are fully gone only if the
    // growth lasts at least that long.
    while (left > 0.0f) {
        co_await Platform::NextFrame{};
        const float dt = Platform::Time::DeltaTime();
        left -= dt;
        if (Platform::GameObject* results = _resultsGroup.Get()) {
            Platform::Transform& t = results->GetTransform();
            t.SetLocalScale(t.GetLocalScale() + glm::vec3(K_GROWTH_PER_SECOND * dt));
            t.SetLocalPosition(t.GetLocalPosition() +
                               glm::vec3(0.0f, K_SLIDE_PER_SECOND * dt, 0.0f));
        }
        for (Platform::CanvasGroup* group :
             {_mainInventoryItemButtonCanvasGroup.Get(), _progressBarCanvasGroup.Get()})
            if (group)
                group->SetAlpha(std::max(0.0f, group->GetAlpha() - dt));
    }
    co_await Platform::WaitForSeconds(K_NAME_WAIT_MS / 1000.0f);
    while (TextAlpha(_itemNameText.Get()) < 1.0f) {
        co_await Platform::NextFrame{};
        // Fetched again after every wait, since the text may have gone in the meantime.
        Platform::Text* name = _itemNameText.Get();
        if (!name)
            break;
        SetTextAlpha(name, std::min(1.0f, TextAlpha(name) + K_NAME_ALPHA_PER_SECOND *
                                                                Platform::Time::DeltaTime()));
    }
    if (Platform::Button* back = _goBackButton.Get())
        back->GetGameObject().SetActive(true);
    Platform::Trace::Emit("forge_minigame", {{"event", "revealed"}, {"item", _mongoId}});
}

Platform::Routine ForgeMinigameUI::ResultItemsPopEffect() {
    std::vector<Platform::Ref<Platform::Transform>> groupA, groupB;
    // Uses at most eight tiles: indexes 0 to 3 pop together, then 4 to 7. Empty slots are skipped
    // without shifting the others to another group.
    for (size_t i = 0; i < _resultInventoryItemButtonsList.size() && i < 8; ++i)
        if (InventoryItemButton* tile = _resultInventoryItemButtonsList[i].Get())
            (i < 4 ? groupA : groupB).emplace_back(tile->GetTransform());
    // The groups take turns, the second starting when the first has finished. The loop ends when
    // the object is hidden, or earlier when OnDisable stops the routines.
    while (GetGameObject().ActiveInHierarchy()) {
        Platform::Task<void> first = UIUtils::PopEffect(groupA);
        co_await first;
        Platform::Task<void> second = UIUtils::PopEffect(groupB);
        co_await second;
    }
}

}  // namespace Korvane
