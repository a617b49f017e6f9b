/*
 * Switches the creation screen on and off, draws its random starting look and runs the black
 * fades. Messages arrive by name in ReceiveMessage and lead to ShowCustomization, which also moves
 * the controller to the CUSTOMIZATION section, the one in which CustomizationUI::Update works.
 * InitializeCustomization fills the shared record first and the sliders after it.
 * FadeToBlackAndBack guards itself with the fading flag and can step the intro cinematic while the
 * picture is black.
 */
#include "creation/CustomizationInit.h"

#include <nlohmann/json.hpp>

#include <string>

#include "combat/FightCharacter.h"
#include "creation/CustomizationController.h"
#include "creation/CustomizationUI.h"
#include "fight/CameraSequencer.h"
#include "foundation/data/CustomizationDatabase.h"
#include "foundation/scenes/LoadingManager.h"
#include "foundation/settings/GameState.h"
#include "foundation/sound/SoundManager.h"
#include "foundation/util/Constants.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/Trace.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"

namespace Korvane {

void CustomizationInit::Awake() {
    s_instance = this;
    SetScreenOn(false);
    LoadSounds();
    if (Platform::GameObject* skip = m_skipTutoButton.Get())
        skip->SetActive(false);
}

void CustomizationInit::OnDestroy() {
    // A newer entry may already have registered itself, and its pointer must survive this one's
    // end.
    if (s_instance == this)
        s_instance = nullptr;
}

bool CustomizationInit::ReceiveMessage(std::string_view name) {
    // Names are matched exactly; false tells the caller that this component did not take the
    // message.
    if (name == "ShowCustomization") {
        ShowCustomization();
        return true;
    }
    if (name == "HideCustomization") {
        HideCustomization();
        return true;
    }
    if (name == "FadeTitle") {
        FadeTitle();
        return true;
    }
    return false;
}

void CustomizationInit::LoadSounds() {
    if (SoundManager* sound = SoundManager::GetInstance()) {
        sound->LoadSound("UI_BUTTON_CLICK");
        sound->LoadSound("UI_FIGHT_BUTTON");
    }
}

void CustomizationInit::SetScreenOn(bool on) {
    if (Platform::Canvas* canvas = m_customizationCanvas.Get())
        canvas->SetEnabled(on);
    // The camera is reached through the screen object, so without that object only the canvas is
    // switched.
    if (CustomizationUI* screen = m_customizationUI.Get())
        if (Platform::Camera* camera = screen->m_customizationCamera.Get())
            camera->SetEnabled(on);
}

void CustomizationInit::InitializeCustomization() {
    CustomizationUI* screen = m_customizationUI.Get();
    if (screen)
        screen->Initialize(false, false);
    CustomizationDatabase& database = CustomizationDatabase::Create();
    CharacterCustomizableData& look = database.PlayerData;
    // EyeColor is derived from EyeColorValue and the two are set together, or the slider and the
    // eyes would disagree. The sliders come last because they read the finished record.
    look.EyeColorValue = Platform::Random::Value();
    look.EyeColor = database.CommonData.GetEyeColor(look.EyeColorValue);
    look.WrinklesValue = Platform::Random::Value();
    if (screen)
        screen->SetSliders();
}

void CustomizationInit::ShowCustomization() {
    // This check stands first so that a customised character leaves for the menu with neither
    // section nor screen changed.
    if (GameState::GetIsCharacterCustomized()) {
        if (LoadingManager* loading = LoadingManager::GetInstance())
            loading->LoadScene(std::string(Constants::K_MAIN_MENU_SCENE_NAME));
        return;
    }
    if (CustomizationController* controller = CustomizationController::GetInstance())
        controller->m_currentTutorialSection =
            CustomizationController::ETutorialSection::CUSTOMIZATION;
    SetScreenOn(true);
    if (FightCharacter* model = m_fightChar.Get())
        if (auto animator = model->GetComponent<Platform::Anim::Animator>())
            animator->SetBool("isInCustomization", true);
    Platform::Trace::Emit("creation_screen", {{"state", "shown"}});
}

void CustomizationInit::HideCustomization() {
    SetScreenOn(false);
}

float CustomizationInit::Alpha() const {
    const Platform::Image* black = m_blackImage.Get();
    return black ? black->GetColor().a : 0.0f;
}

void CustomizationInit::SetAlpha(float alpha) {
    if (Platform::Image* black = m_blackImage.Get()) {
        Platform::Color color = black->GetColor();
        color.a = alpha;
        black->SetColor(color);
    }
}

Platform::Routine CustomizationInit::FadeToBlackAndBack(bool stepFwd, bool fadeIn, float fadingTime,
                                                        float blackTime) {
    // The routine may run on another component (the sequencer's skip): every
    // step looks the entry up again.
    const Platform::Ref<CustomizationInit> self(*this);
    if (fading)
        co_return;
    fading = true;
    Platform::Trace::Emit("creation_fade", {{"state", "started"}, {"step", stepFwd}});
    // A time of 0 or less would never end the loops.
    const float seconds = fadingTime > 0 ? fadingTime : 0.0001f;
    float t = 0;
    // t counts the share of the fade's time that has passed: with a fade of 0.5 s and frames of
    // 0.125 s it grows by 0.25 a pass, which makes four passes. Without fadeIn the picture goes
    // black at once.
    if (fadeIn) {
        while (t < 1) {
            if (CustomizationInit* entry = self.Get())
                entry->SetAlpha(entry->Alpha() + t / seconds);
            t += Platform::Time::DeltaTime() / seconds;
            co_await Platform::WaitForSeconds(Platform::Time::DeltaTime());
        }
    }
    // Sets full black whatever alpha the passes reached, so that the cut made by StepForward
    // happens behind a black picture.
    if (CustomizationInit* entry = self.Get())
        entry->SetAlpha(1);
    if (stepFwd)
        if (CustomizationController* controller = CustomizationController::GetInstance())
            if (CameraSequencer* cinematic = controller->m_introCamera.Get())
                cinematic->StepForward();
    co_await Platform::WaitForSeconds(blackTime);
    t = 0;
    while (t < 1) {
        if (CustomizationInit* entry = self.Get())
            entry->SetAlpha(entry->Alpha() - t / seconds);
        t += Platform::Time::DeltaTime() / seconds;
        co_await Platform::WaitForSeconds(Platform::Time::DeltaTime());
    }
    // The flag is lowered only once the image is clear, so a request during the black hold or the
    // fade back is dropped as well.
    if (CustomizationInit* entry = self.Get()) {
        entry->SetAlpha(0);
        entry->fading = false;
    }
    Platform::Trace::Emit("creation_fade", {{"state", "ended"}});
}

}  // namespace Korvane
