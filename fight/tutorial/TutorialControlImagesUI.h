#pragma once
// The paged controls help of a fight: one picture per page, a page indicator
// per page, the next button moving on and closing after the last page. While
// it is open the fight ignores the back key (GlobalInfo::IsTutorialControlOpen).

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Task.h"

namespace Platform {
class Button;
class Image;
}  // namespace Platform

namespace Korvane {

class TutorialControlImagesUI : public Platform::Component {
public:
    // Set in the scene.
    std::vector<Platform::Ref<Platform::GameObject>> complateImages;
    std::vector<Platform::Ref<Platform::Image>> baseImages;
    std::vector<Platform::Ref<Platform::Button>> bars;
    int imagesIndex = 0;

    void ShowTutorialControls(bool show);
    void OnNextImagePressed();

    static std::string PageImageKey(int index);

protected:
    void Awake() override;

private:
    void ShowPage(int index);
    Platform::Task<void> LoadImages();
};

}  // namespace Korvane
