/*
 * Shows or hides the level-up canvas and, when showing, plays a sound, starts a bounce and fills
 * both texts from the player's current data. CharacterManager::Player must therefore already hold
 * the new level and talent points when ShowCanvas(true) is called. A missing canvas or text skips
 * only its own part.
 */
#include "fight/ui/PopupLvlUpUI.h"

#include <string>

#include "foundation/data/CharacterManager.h"
#include "foundation/localization/LocalizationManager.h"
#include "foundation/sound/SoundManager.h"
#include "foundation/ui/PopUpUI.h"
#include "foundation/util/TextReplace.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"
#include "platform/ui/Tween.h"

namespace Korvane {
void PopupLvlUpUI::ShowCanvas(bool show) {
    Platform::GameObject* canvas = m_canvas.Get();
    if (canvas)
        canvas->SetActive(show);
    if (!show)
        return;
    if (SoundManager* sound = SoundManager::Instance())
        sound->PlayFX("UI_LEVEL_UP", false, 1.0f, EVolumeType::GUI);
    if (canvas) {
        Platform::Transform& t = canvas->GetTransform();
        // Resetting the scale before the tween keeps repeated openings from compounding; the
        // target is 0.85 * 1.17 = 0.9945, just under full size.
        t.SetLocalScale(glm::vec3(0.85f));
        Platform::Tweens::Scale(t, t.GetLocalScale() * 1.17f, 0.5f)
            .SetEase(Platform::Ease::OutBounce);
    }
    using Localization::LocalizationManager;
    const CharacterData& player = CharacterManager::Player;
    // The level takes the place of "@" in the localized sentence, so translations can put the
    // number where they need it.
    if (Platform::Text* main = m_mainText.Get())
        main->SetText(Replaced(LocalizationManager::GetLocalizedValue("#LEVEL_UP_GRATZ"), "@",
                               std::to_string(player.Level)));
    if (Platform::Text* points = m_talentPointsLeftText.Get())
        points->SetText(Replaced(LocalizationManager::GetLocalizedValue("#SKILL_POINTS_LEFT"), "@",
                                 std::to_string(player.AvailableTalentPoints)));
}

void PopupLvlUpUI::Hide() {
    ScreenContract::RequestClose();
}

void PopupLvlUpUI::OnEnable() {
    ScreenContract::AnnounceShown(screenInfo);
}

}  // namespace Korvane
