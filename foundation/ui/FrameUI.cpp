/*
 * Places a frame in a row of up to four, fills its texts, button and icon, and reports a press of
 * the button to the objects above it. Initialize positions the frame and fills it; Init switches
 * between the empty and the full look and fills only the full one. Both end in Fill, which also
 * enables the button again after a press has disabled it.
 */
#include "foundation/ui/FrameUI.h"

#include <algorithm>
#include <array>

#include "foundation/localization/LocalizationManager.h"
#include "foundation/ui/GradientColor.h"
#include "foundation/util/TextColorUtils.h"
#include "platform/core/Transform.h"

namespace Korvane {

using namespace Platform;

namespace {

void SetLocalized(const Ref<Text>& text, const std::string& key) {
    if (text)
        text->SetText(Localization::LocalizationManager::GetLocalizedValue(key));
}

}  // namespace

void FrameUI::Awake() {
    BindButton();
}

// A button set after creation (outside a construction scope) is bound when
// the frame is first filled.
void FrameUI::BindButton() {
    // Fill calls this every time, so m_bound keeps the listener from being added twice; one press
    // must be reported once.
    if (m_button && !m_bound) {
        m_button->onClick.AddPersistentListener(*this, [this] { OnCollectButtonPressed(); });
        m_bound = true;
    }
}

// Looks up the x of a slot by the number of frames. The index is clamped: with three frames, 5
// counts as 2 and gives 250, and a negative index gives the leftmost slot. Counts outside 2 to 4
// give the centre.
glm::vec2 FrameUI::CalculatePosition(int frameCount, int index) {
    switch (frameCount) {
        case 1:
            return {0.0f, 0.0f};
        case 2:
            return {index <= 0 ? -125.0f : 125.0f, 0.0f};
        case 3: {
            static constexpr std::array<float, 3> kX{-250.0f, 0.0f, 250.0f};
            return {index <= 0 ? kX[0] : kX[std::min(index, 2)], 0.0f};
        }
        case 4: {
            static constexpr std::array<float, 4> kX{-370.0f, -125.0f, 125.0f, 370.0f};
            return {index <= 0 ? kX[0] : kX[std::min(index, 3)], 0.0f};
        }
        default:
            return {0.0f, 0.0f};
    }
}

void FrameUI::Reposition(glm::vec2 position) {
    glm::vec3 local = GetTransform().GetLocalPosition();
    // Only x is taken from position; y and z stay as they are, whereas Initialize sets y too.
    local.x = position.x;
    GetTransform().SetLocalPosition(local);
}

void FrameUI::Initialize(int frameCount, int index, const TFrameOptions& options) {
    Initialize(frameCount, index, options, m_topFrameText ? m_topFrameText->GetText() : "",
               m_innerFrameText ? m_innerFrameText->GetText() : "");
}

void FrameUI::Initialize(int frameCount, int index, const TFrameOptions& options,
                         const std::string& topTextKey, const std::string& innerTextKey,
                         std::function<void()> action) {
    const glm::vec2 at = CalculatePosition(frameCount, index);
    GetTransform().SetLocalPosition({at.x, at.y, GetTransform().GetLocalPosition().z});
    Fill(options, topTextKey, innerTextKey, std::move(action));
}

void FrameUI::Init(bool full, const TFrameOptions& options, const std::string& topTextKey,
                   const std::string& innerTextKey, std::function<void()> action) {
    if (!full) {
        if (m_empty)
            m_empty->SetActive(true);
        if (m_full)
            m_full->SetActive(false);
        // An empty frame ignores the options, keys and action; its texts and button stay as they
        // were.
        return;
    }
    if (m_full) {
        m_full->SetActive(true);
        m_full->GetTransform().SetLocalScale(glm::vec3(1.0f));
    }
    if (m_empty)
        m_empty->SetActive(false);
    Fill(options, topTextKey, innerTextKey, std::move(action));
}

void FrameUI::Fill(const TFrameOptions& options, const std::string& topTextKey,
                   const std::string& innerTextKey, std::function<void()> action) {
    SetLocalized(m_topFrameText, topTextKey);
    SetLocalized(m_innerFrameText, innerTextKey);
    SetLocalized(m_buttonText, options.text);
    if (m_button) {
        BindButton();
        m_button->SetInteractable(true);
        if (Image* image = m_button->GetImage()) {
            // Any colour other than orange and green falls back to blue, here and for the text
            // gradient below.
            image->SetSprite(options.color == EColor::ORANGE  ? m_orangeButton
                             : options.color == EColor::GREEN ? m_greenButton
                                                              : m_blueButton);
        }
        if (action)
            m_button->onClick.AddListener(std::move(action));
    }
    if (m_buttonText) {
        const EColor scheme = options.color == EColor::ORANGE  ? EColor::ORANGE
                              : options.color == EColor::GREEN ? EColor::GREEN
                                                               : EColor::BLUE;
        auto gradient = m_buttonText->GetGameObject().GetComponent<GradientColor>();
        TextColorUtils::SetTextGradientColor(gradient.Get(), scheme);
    }
    if (m_icon)
        m_icon->SetSprite(options.sprite);
    GetTransform().SetLocalScale(glm::vec3(1.0f));
}

void FrameUI::OnCollectButtonPressed() {
    // Disabled before the handlers run, so that a second tap cannot report the same press again.
    if (m_button)
        m_button->SetInteractable(false);
    const Ref<FrameUI> self(*this);
    // Visits the frame's own object and then each ancestor up to the root, without stopping at the
    // first handler. A handler may destroy the frame, so self is checked after each component,
    // before the walk goes on to a parent.
    for (Transform* t = &GetTransform(); t && self; t = t->GetParent()) {
        for (auto& component : t->GetGameObject().GetComponents<Component>()) {
            if (auto* handler = dynamic_cast<ICollectButtonPressedHandler*>(component.Get());
                handler && component->IsActiveAndEnabled())
                handler->CollectButtonPressed(*this);
            if (!self)
                return;
        }
    }
}

void FrameUI::AppendUIState(std::string& line) const {
    // A frame without an m_full object is reported as full.
    UIState::Field(line, "frame", m_full && !m_full->ActiveSelf() ? "empty" : "full");
}

}  // namespace Korvane
