/*
 * Runs two timed motions, the folding of the button and the slide of its parent. OnButtonPressed
 * and Move only record start and end values and raise a flag; Update then advances the progress
 * and writes the transforms. Neither motion can start while the other runs, and a request made
 * meanwhile is dropped, not queued.
 */
#include "menu/chat/ChatButtonExpander.h"

#include <algorithm>

#include "foundation/util/MathUtils.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/ui/RectTransform.h"

namespace Korvane {
namespace {

float Lerp(float a, float b, float s) {
    return a + (b - a) * s;
}

// Gives null for an unset object or one without a rect; HeightOf then reads 0 and SetHeight does
// nothing.
Platform::RectTransform* RectOf(const Platform::Ref<Platform::GameObject>& object) {
    return object ? object->GetComponent<Platform::RectTransform>().Get() : nullptr;
}

float HeightOf(const Platform::Ref<Platform::GameObject>& object) {
    Platform::RectTransform* rect = RectOf(object);
    return rect ? rect->GetSize().y : 0.0f;
}

void SetHeight(const Platform::Ref<Platform::GameObject>& object, float height) {
    if (Platform::RectTransform* rect = RectOf(object))
        rect->SetSizeWithCurrentAnchors(Platform::Axis::Vertical, height);
}

}  // namespace

float ChatButtonExpander::Smooth(float t) {
    return MathUtils::Smoothstep(t);
}

// With m_startExpanded off, the flag is left alone, so an unfolded button still counts as unfolded
// after being enabled again.
void ChatButtonExpander::OnEnable() {
    if (m_startExpanded)
        m_isExpanded = true;
    m_root = GetTransform().GetParent();
}

void ChatButtonExpander::OnButtonPressed() {
    if (m_isExpanding || m_isMoving || !m_arrow)
        return;
    m_t1 = 0.0f;
    // The motion starts from the values measured now, not from the limits, so it does not jump if
    // something else resized the parts.
    m_initRot = m_arrow->GetTransform().GetLocalEulerAngles().z;
    m_initMaskPos = HeightOf(m_mask);
    m_initFramePos = HeightOf(m_frame);
    if (m_isExpanded) {
        m_endRot = m_notExpandedRot;
        m_endMaskPos = m_maskLimits.x;
        m_endFramePos = m_frameLimits.x;
    } else {
        m_endRot = m_expandedRot;
        m_endMaskPos = m_maskLimits.y;
        m_endFramePos = m_frameLimits.y;
    }
    // Its "ExpanderButtonPressed" notice has no listener anywhere.
    m_isExpanding = true;
}

void ChatButtonExpander::Move(bool isExpanded, float offset) {
    if (m_isMoving || m_isExpanding)
        return;
    m_t2 = 0.0f;
    if (!m_root)
        m_root = GetTransform().GetParent();
    if (!m_root)
        return;
    m_rootInitPos = m_root->GetLocalPosition().y;
    // The end is relative to the present position, so only a matching pair of calls returns to the
    // start: y 10 with offset 50 goes to 60, then back to 10. The argument gives the direction and
    // does not touch m_isExpanded.
    m_rootEndPos = isExpanded ? m_rootInitPos + offset : m_rootInitPos - offset;
    m_isMoving = true;
}

// Needs m_arrow, which Update checks first; the other parts are optional. The content is put back
// at its fixed height on each step while the mask around it grows.
void ChatButtonExpander::ApplyExpansion(float s) {
    glm::vec3 angles = m_arrow->GetTransform().GetLocalEulerAngles();
    angles.z = Lerp(m_initRot, m_endRot, s);
    m_arrow->GetTransform().SetLocalEulerAngles(angles);
    if (m_mask)
        SetHeight(m_mask, Lerp(m_initMaskPos, m_endMaskPos, s));
    if (m_frame)
        SetHeight(m_frame, Lerp(m_initFramePos, m_endFramePos, s));
    if (m_content) {
        glm::vec3 p = m_content->GetTransform().GetLocalPosition();
        m_content->GetTransform().SetLocalPosition({p.x, m_contentAnchorPositionY, 0.0f});
    }
}

void ChatButtonExpander::Update() {
    const float dt = Platform::Time::DeltaTime();
    if (m_isExpanding) {
        if (!m_arrow) {
            m_isExpanding = false;
        } else {
            // Applied before the time is added, so the first frame draws the start. With 0.075 s
            // frames and a 0.15 s motion, the first frame applies 0 and the second 0.5, then the
            // exact end as m_t1 reaches 1.
            ApplyExpansion(Smooth(m_t1));
            m_t1 += dt / m_expandTime;
            if (m_t1 >= 1.0f) {
                m_isExpanding = false;
                // Flips only at the end, so IsExpanded gives the old state during the motion.
                m_isExpanded = !m_isExpanded;
                ApplyExpansion(1.0f);
            }
        }
    }
    if (m_isMoving) {
        if (!m_root) {
            m_isMoving = false;
            return;
        }
        glm::vec3 p = m_root->GetLocalPosition();
        m_root->SetLocalPosition({p.x, Lerp(m_rootInitPos, m_rootEndPos, Smooth(m_t2)), 0.0f});
        m_t2 += dt / m_expandTime;
        if (m_t2 >= 1.0f) {
            m_isMoving = false;
            p = m_root->GetLocalPosition();
            m_root->SetLocalPosition({p.x, m_rootEndPos, 0.0f});
        }
    }
}

void ChatButtonExpander::AppendUIState(std::string& line) const {
    Platform::UIState::Field(line, "expanded", m_isExpanded);
    Platform::UIState::Field(line, "expanding", m_isExpanding);
}

}  // namespace Korvane
