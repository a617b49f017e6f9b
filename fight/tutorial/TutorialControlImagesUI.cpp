/*
 * Runs the paged help by switching prepared page objects on and off, and fills in their pictures
 * separately. Awake starts the loading, while ShowTutorialControls opens the first page and
 * OnNextImagePressed walks on from imagesIndex, so paging does not wait for the pictures.
 */
#include "fight/tutorial/TutorialControlImagesUI.h"

#include <optional>
#include <string>

#include "foundation/data/GlobalInfo.h"
#include "foundation/sound/SoundManager.h"
#include "foundation/ui/SetShown.h"
#include "platform/core/AssetLoader.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

namespace Korvane {
namespace {

constexpr const char* K_TAG = "TutorialControlImagesUI";

}  // namespace

// Indexes count from zero and the file names from one: index 0 gives "GUI
// Previews/gui_screen_combat_tuto_01.png".
std::string TutorialControlImagesUI::PageImageKey(int index) {
    return std::string("GUI Previews/") + "gui_screen_combat_tuto_0" + std::to_string(index + 1) +
           ".png";
}

void TutorialControlImagesUI::Awake() {
    LoadImages();
}

Platform::Task<void> TutorialControlImagesUI::LoadImages() {
    for (size_t i = 0; i < baseImages.size(); ++i) {
        const std::string key = PageImageKey(static_cast<int>(i));
        const std::optional<std::string> bytes =
            co_await Platform::AssetLoader::LoadBytesAsync(key);
        if (!bytes) {
            // The remaining pages keep the pictures the scene gave them.
            Platform::Log::Warning(K_TAG, "no help page \"" + key + "\"");
            co_return;
        }
        // The loaded bytes only show that the page exists; the image takes its sprite by key.
        if (Platform::Image* image = baseImages[i].Get())
            image->SetSprite(key);
    }
}

void TutorialControlImagesUI::ShowTutorialControls(bool show) {
    GetGameObject().SetActive(show);
    if (show)
        ShowPage(0);
    GlobalInfo::GetInstance().IsTutorialControlOpen = show;
}

void TutorialControlImagesUI::ShowPage(int index) {
    imagesIndex = index;
    for (size_t i = 0; i < complateImages.size(); ++i)
        SetShown(complateImages[i], static_cast<int>(i) == index);
    // The current page's indicator is the one left interactable.
    for (size_t i = 0; i < bars.size(); ++i)
        if (Platform::Button* bar = bars[i].Get())
            bar->SetInteractable(static_cast<int>(i) == index);
}

void TutorialControlImagesUI::OnNextImagePressed() {
    if (SoundManager* sound = SoundManager::Instance())
        sound->PlayFX("UI_BUTTON_CLICK", false, 1.0f, EVolumeType::GUI);
    const int next = imagesIndex + 1;
    // With three pages, index 2 gives 3 and closes the help; an empty list closes at the first
    // press.
    if (next >= static_cast<int>(complateImages.size())) {
        ShowTutorialControls(false);
        return;
    }
    ShowPage(next);
}

}  // namespace Korvane
