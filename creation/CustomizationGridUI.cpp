/*
 * Lays out and runs the pop-up that offers one setting's pictures. Show remembers the button,
 * records where the backdrop and cells stand, then lets Initialize fill, shift and light the
 * cells. Hide puts the recorded layout back, so the recording has to come before Initialize.
 * m_buttonUI names the button the grid is open for and is cleared on hiding, while m_button
 * outlives it so that Hide can still reach the button. A picked cell comes in through
 * OnSettingButtonPressed, which writes the record, refreshes button and screen, and closes.
 */
#include "creation/CustomizationGridUI.h"

#include <algorithm>

#include "creation/CustomizationButtonUI.h"
#include "creation/CustomizationPreviewButton.h"
#include "creation/CustomizationUI.h"
#include "creation/Draggable.h"
#include "foundation/data/CustomizationDatabase.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace Korvane {
namespace {

constexpr const char* K_TAG = "CustomizationGridUI";
// Settings whose record value is a style index and so can light a cell; NONE and WRINKLES have no
// such index.
constexpr CustomizationUI::ECurrentSetting K_STYLE_SETTINGS[] = {
    CustomizationUI::ECurrentSetting::BEARD,      CustomizationUI::ECurrentSetting::HAIR,
    CustomizationUI::ECurrentSetting::EYEBROWS,   CustomizationUI::ECurrentSetting::FACE_SCARS,
    CustomizationUI::ECurrentSetting::FACE_PAINT, CustomizationUI::ECurrentSetting::TORSO_SCARS,
    CustomizationUI::ECurrentSetting::TORSO_PAINT};

// Rounds up to whole rows: 5 pictures give (5 + 4) / 5 = 1, and 6 give 10 / 5 = 2.
int Rows(int pictures) {
    return (pictures + CustomizationGridUI::K_PER_ROW - 1) / CustomizationGridUI::K_PER_ROW;
}

void SetThumbsActive(CustomizationUI* screen, bool active) {
    if (!screen)
        return;
    for (const auto& area : screen->m_colorPickerDraggables)
        if (Draggable* d = area.Get())
            if (Platform::GameObject* thumb = d->m_thumb.Get())
                thumb->SetActive(active);
}

}  // namespace

// Show fills the grid before activating it, so Initialize cannot count on OnEnable having run and
// binds the record itself.
void CustomizationGridUI::Bind() {
    if (!m_playerCustomizableData)
        m_playerCustomizableData = &CustomizationDatabase::Create().PlayerData;
}

void CustomizationGridUI::OnEnable() {
    m_gameObject = Platform::Ref<Platform::GameObject>(GetGameObject());
    Bind();
}

// upRight.x is the way up and upRight.y the way right. Seven pictures make two rows, giving 160 up
// and 220 * 5 = 1100 right; a single row uses a fixed 25 and 968. No pictures, or more than 25,
// return false and leave upRight untouched.
bool CustomizationGridUI::Placement(int pictures, glm::vec2& upRight) {
    const float across = 220.0f * static_cast<float>(std::min(pictures, K_PER_ROW));
    switch (pictures > 0 ? Rows(pictures) : 0) {
        case 1:
            upRight = {25, 220.0f * 4.4f};
            return true;
        case 2:
            upRight = {80 * 2, across};
            return true;
        case 3:
            upRight = {90 * 3, across};
            return true;
        case 4:
            upRight = {100 * 4, across};
            return true;
        case 5:
            upRight = {115 * 5, across};
            return true;
        default:
            return false;
    }
}

void CustomizationGridUI::Show(CustomizationButtonUI& button) {
    // A second press on the button the grid is open for closes it.
    if (m_buttonUI.Get() == &button) {
        Hide();
        return;
    }
    m_buttonUI = Platform::Ref<CustomizationButtonUI>(button);
    m_button = m_buttonUI;
    m_gameObject = Platform::Ref<Platform::GameObject>(GetGameObject());
    if (const Platform::RectTransform* backdrop = m_background.Get())
        m_backgroundSizeX = backdrop->GetSizeDelta().x;
    if (Platform::GameObject* blocker = m_blockingBacground.Get())
        blocker->SetActive(true);
    button.GetTransform().SetAsLastSibling();

    const int n = static_cast<int>(button.m_sprites.size());
    glm::vec2 offset;
    // The pair is swapped here because Placement gives the way up first: 7 pictures move the grid
    // 1100 in x, 160 in y and -200 in z from the button.
    if (Placement(n, offset))
        GetTransform().SetLocalPosition(button.GetTransform().GetLocalPosition() +
                                        glm::vec3(offset.y, offset.x, -K_DEPTH));
    // A missing cell still gets an entry, because Hide restores by index and only when both lists
    // have the same length.
    m_previewPositions.clear();
    for (const auto& cell : m_previewList) {
        const CustomizationPreviewButton* c = cell.Get();
        const glm::vec3 p = c ? c->GetTransform().GetLocalPosition() : glm::vec3(0.0f);
        m_previewPositions.emplace_back(p.x, p.y);
    }
    Initialize();
    GetGameObject().SetActive(true);
    if (CustomizationUI* screen = m_ui.Get()) {
        screen->m_gridOpen = true;
        SetThumbsActive(screen, false);
    }
}

void CustomizationGridUI::Initialize() {
    Bind();
    const CustomizationButtonUI* button = m_buttonUI.Get();
    const int n = button ? static_cast<int>(button->m_sprites.size()) : 0;
    // Cells past the last picture are switched off, and the glow is cleared on all cells so that
    // none stays from the setting shown before.
    for (size_t i = 0; i < m_previewList.size(); ++i) {
        CustomizationPreviewButton* cell = m_previewList[i].Get();
        if (!cell)
            continue;
        if (static_cast<int>(i) < n) {
            if (auto image = cell->GetComponent<Platform::Image>())
                image->SetSprite(button->m_sprites[i]);
            cell->GetGameObject().SetActive(true);
        } else {
            cell->GetGameObject().SetActive(false);
        }
        cell->ToggleGlow(false);
    }
    // The glow of the current style, when a cell shows it.
    if (button) {
        for (const CustomizationUI::ECurrentSetting setting : K_STYLE_SETTINGS) {
            if (setting != button->m_currentSetting)
                continue;
            const int* field = CustomizationUI::SettingField(*m_playerCustomizableData, setting);
            // The stored style doubles as the cell's index, so a value outside the list, such as
            // -1, is logged instead of being looked up.
            if (field && *field >= 0 && *field < static_cast<int>(m_previewList.size())) {
                if (CustomizationPreviewButton* cell =
                        m_previewList[static_cast<size_t>(*field)].Get())
                    cell->ToggleGlow(true);
            } else if (field) {
                Platform::Log::Warning(
                    K_TAG, "style " + std::to_string(*field) + " has no cell; nothing glows");
            }
        }
    }
    const int rows = n > 0 ? Rows(n) : 0;
    if (Platform::RectTransform* backdrop = m_background.Get()) {
        const glm::vec3 at = backdrop->GetTransform().GetLocalPosition();
        backdrop->GetTransform().SetLocalPosition({at.x, 58, 0});
        glm::vec2 size = backdrop->GetSizeDelta();
        // There is one gap more than there are rows: with the default offsets two rows take 120 *
        // 2 + 17.5 * 3 = 292.5.
        size.y =
            m_rowOffset * static_cast<float>(rows) + m_spaceOffset * static_cast<float>(rows + 1);
        if (n < K_PER_ROW)
            size.x -= (m_rowOffset + m_spaceOffset) * static_cast<float>(K_PER_ROW - n);
        backdrop->SetSizeDelta(size);
    }
    // A short single row moves right by the width the backdrop lost: 3 pictures give (120 + 17.5)
    // * 2 = 275. The shift adds to each cell's present position, so it relies on Hide having put
    // the cells back.
    if (n < K_PER_ROW) {
        const float shift = (m_rowOffset + m_spaceOffset) * static_cast<float>(K_PER_ROW - n);
        for (int i = 0; i < n && i < static_cast<int>(m_previewList.size()); ++i)
            if (CustomizationPreviewButton* cell = m_previewList[static_cast<size_t>(i)].Get()) {
                Platform::Transform& t = cell->GetTransform();
                t.SetLocalPosition(t.GetLocalPosition() + glm::vec3(shift, 0, 0));
            }
    }
}

void CustomizationGridUI::Hide() {
    m_buttonUI = {};
    // Hide can also run before any Show. The empty position list and the zero width then leave the
    // layout alone.
    if (!m_previewList.empty() && m_previewPositions.size() == m_previewList.size()) {
        for (size_t i = 0; i < m_previewList.size(); ++i)
            if (CustomizationPreviewButton* cell = m_previewList[i].Get())
                cell->GetTransform().SetLocalPosition(
                    {m_previewPositions[i].x, m_previewPositions[i].y, 0});
    }
    if (m_backgroundSizeX > 0)
        if (Platform::RectTransform* backdrop = m_background.Get())
            backdrop->SetSizeDelta({m_backgroundSizeX, backdrop->GetSizeDelta().y});
    if (CustomizationButtonUI* button = m_button.Get()) {
        button->GetTransform().SetAsFirstSibling();
        button->ToggleInteractability(true);
    }
    if (Platform::GameObject* blocker = m_blockingBacground.Get())
        blocker->SetActive(false);
    GetGameObject().SetActive(false);
    if (CustomizationUI* screen = m_ui.Get()) {
        screen->m_gridOpen = false;
        SetThumbsActive(screen, true);
    }
}

void CustomizationGridUI::OnSettingButtonPressed(int index) {
    Bind();
    CustomizationButtonUI* button = m_button.Get();
    if (!button) {
        Hide();
        return;
    }
    const CustomizationUI::ECurrentSetting setting = button->m_currentSetting;
    int* field = CustomizationUI::SettingField(*m_playerCustomizableData, setting);
    CustomizationUI* screen = m_ui ? m_ui.Get() : GetComponentInParent<CustomizationUI>().Get();
    if (!field) {
        button->Initialize();
        if (screen)
            screen->UpdateSetting(setting);
        Hide();
        return;
    }
    // Picking the current style changes nothing, so the screen is spared a refresh.
    if (index == *field) {
        Hide();
        return;
    }
    *field = index;
    button->Initialize();
    if (screen)
        screen->UpdateSetting(setting);
    Hide();
}

}  // namespace Korvane
