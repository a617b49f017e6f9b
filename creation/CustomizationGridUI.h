#pragma once
// The style grid pop-up: the pictures of one setting, five a row, placed
// next to its button, the current style glowing. Opening moves the cells,
// resizes the backdrop and brings the button to the front; hiding puts all
// three back as they were. Choosing a picture writes its index into the
// record and asks the screen to apply it; the current one only closes.

#include <vector>

#include <glm/vec2.hpp>

#include "platform/core/Component.h"

namespace Platform {
class GameObject;
class RectTransform;
}  // namespace Platform

namespace Korvane {

class CharacterCustomizableData;
class CustomizationButtonUI;
class CustomizationPreviewButton;
class CustomizationUI;

class CustomizationGridUI : public Platform::Component {
public:
    static constexpr int K_PER_ROW = 5;
    static constexpr float K_DEPTH = 200.0f;

    Platform::Ref<CustomizationUI> m_ui;
    std::vector<Platform::Ref<CustomizationPreviewButton>> m_previewList;
    Platform::Ref<Platform::GameObject> m_blockingBacground;
    Platform::Ref<Platform::RectTransform> m_background;
    Platform::Ref<Platform::GameObject> m_gameObject;
    Platform::Ref<CustomizationButtonUI> m_button;
    Platform::Ref<CustomizationButtonUI> m_buttonUI;
    float m_backgroundSizeX = 0;
    float m_rowOffset = 120;
    float m_spaceOffset = 17.5f;
    std::vector<glm::vec2> m_previewPositions;
    CharacterCustomizableData* m_playerCustomizableData = nullptr;

    void Show(CustomizationButtonUI& button);
    void Hide();
    void HideAndBack() { Hide(); }
    void Initialize();
    void OnSettingButtonPressed(int index);

    // The grid's offset from its button for n pictures: false when the row
    // count leaves the grid where it is.
    static bool Placement(int pictures, glm::vec2& upRight);

protected:
    void OnEnable() override;

private:
    void Bind();
};

}  // namespace Korvane
