#pragma once
// The class choice of a new character, over the menu's 3-D scene: three
// panels in an order shuffled each time the selector opens, a yes/no
// question before a class is taken, then the menu sends it (all three
// buttons locked until the next Initialize). While shown, the menu's
// fighter stands out of view and the information buttons pulse.

#include <string>
#include <vector>

#include "foundation/data/EClass.h"
#include "foundation/ui/UI.h"
#include "platform/core/Task.h"

namespace Platform {
class Button;
class Canvas;
class GameObject;
class Image;
class Text;
class Transform;
}  // namespace Platform

namespace Korvane {

class ScreenTypeInfo;

class ClassSelectorUI : public UI {
public:
    static constexpr int K_CLASSES = 3;
    static constexpr float K_OFF_SCREEN_X = 500.0f;

    // Knight, warrior, assassin: the class behind each button never changes.
    std::vector<Platform::Ref<Platform::Button>> m_buttons;
    std::vector<Platform::Ref<Platform::GameObject>> m_gosToDisable;
    std::vector<Platform::Ref<Platform::Image>> classImages;
    Platform::Ref<Platform::Canvas> canvas;
    std::vector<Platform::Ref<Platform::Transform>> classHolders;
    std::vector<Platform::Ref<Platform::Transform>> classHoldersPositions;
    EClass m_currentClassSelected = EClass::NONE;
    bool m_offScreen = false;
    std::vector<Platform::Ref<Platform::Text>> moreInfoTexts;
    Platform::Ref<Platform::GameObject> moreInfoWindow;
    std::vector<Platform::Ref<Platform::GameObject>> infoButtons;
    float scalingTime = 0;
    float scalingSpeed = 0.15f;
    float targetScale = 0.9f;
    float length = 0.1f;
    Platform::Ref<ScreenTypeInfo> _moreInfoPopupScreenTypeInfo;

    static std::string PictureKey(int index);

    void Initialize();
    void Hide();
    void ShowCanvas(bool show);
    bool IsShown() const;

    void OnKnightButtonPressed() { AskFor(EClass::KNIGHT); }
    void OnWarriorButtonPressed() { AskFor(EClass::WARRIOR); }
    void OnRogueButtonPressed() { AskFor(EClass::ASSASSIN); }
    void ConfirmKnightClassSelected() { Confirm(EClass::KNIGHT); }
    void ConfirmWarriorClassSelected() { Confirm(EClass::WARRIOR); }
    void ConfirmRogueClassSelected() { Confirm(EClass::ASSASSIN); }
    void SetClass();
    void SetButtonsInteractable(bool interactable);
    void OnMoreInfoButtonPressed(const std::string& className);

    Platform::Task<void> LoadClassImages();
    void InfoButtonsAnimation();

protected:
    void Awake() override;
    void Update() override;

private:
    void AskFor(EClass charClass);
    void Confirm(EClass charClass);
    void Trace(const char* call) const;
};

}  // namespace Korvane
