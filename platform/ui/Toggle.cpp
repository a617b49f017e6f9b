/*
 * Switches toggles on and off and keeps those in a group exclusive. Clicks and setters all end in
 * Toggle::Set, which stores the state, lets the group overrule it, updates the graphic and then
 * reports. The group turns its other members off through their own setters, so Set runs again for
 * each of them. These nested calls end because the chosen toggle is already marked on.
 */
#include "platform/ui/Toggle.h"

#include <algorithm>

namespace Platform {

void Toggle::Awake() {
    Selectable::Awake();
    ShowGraphic();
}

void Toggle::OnDestroy() {
    if (ToggleGroup* group = m_group.Get())
        group->UnregisterToggle(*this);
}

void Toggle::SetGraphic(Graphic* graphic) {
    m_graphic = Ref<Graphic>(graphic);
    ShowGraphic();
}

void Toggle::SetGroup(ToggleGroup* group) {
    if (ToggleGroup* old = m_group.Get())
        old->UnregisterToggle(*this);
    m_group = Ref<ToggleGroup>(group);
    if (group) {
        // Joins before the others are turned off: their Set looks for another registered toggle
        // that is on, and would refuse without this one.
        group->RegisterToggle(*this);
        if (m_isOn)
            group->NotifyToggleOn(*this);
    }
}

void Toggle::Set(bool value, bool notify) {
    if (m_isOn == value)
        return;
    const bool was = m_isOn;
    // Stored before the group is asked, because AnyTogglesOn reads it. With A on and B turned on,
    // A's own Set(false) finds B on and goes through, so A reports false before B reports true.
    m_isOn = value;
    ToggleGroup* group = m_group.Get();
    if (group && group->IsActiveAndEnabled() && IsActiveAndEnabled()) {
        // In a group that must keep one on, the last toggle on stays on.
        if (m_isOn || (!group->AnyTogglesOn() && !group->GetAllowSwitchOff())) {
            m_isOn = true;
            group->NotifyToggleOn(*this, notify);
        }
    }
    ShowGraphic();
    // Refused by the group: nothing changed, so nothing to report.
    if (m_isOn == was)
        return;
    if (notify) {
        const ToggleEvent event = onValueChanged;
        event.Invoke(m_isOn);
    }
}

void Toggle::ShowGraphic() {
    if (Graphic* g = m_graphic.Get())
        g->CrossFadeAlpha(m_isOn ? 1.0f : 0.0f);
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (!IsActiveAndEnabled() || !IsInteractable())
        return;
    SetIsOn(!m_isOn);
}

bool ToggleGroup::AnyTogglesOn() const {
    return std::any_of(m_toggles.begin(), m_toggles.end(),
                       [](const Ref<Toggle>& t) { return t && t->GetIsOn(); });
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> out;
    for (const auto& t : m_toggles)
        if (t && t->GetIsOn())
            out.push_back(t.Get());
    return out;
}

void ToggleGroup::SetAllTogglesOff(bool notify) {
    // Switching off is allowed for the length of the loop, or the last toggle on would refuse.
    const bool allow = m_allowSwitchOff;
    m_allowSwitchOff = true;
    const auto toggles = m_toggles;
    for (const auto& t : toggles) {
        if (Toggle* toggle = t.Get()) {
            if (notify)
                toggle->SetIsOn(false);
            else
                toggle->SetIsOnWithoutNotify(false);
        }
    }
    m_allowSwitchOff = allow;
}

void ToggleGroup::RegisterToggle(Toggle& toggle) {
    if (std::find(m_toggles.begin(), m_toggles.end(), Ref<Toggle>(toggle)) == m_toggles.end())
        m_toggles.emplace_back(toggle);
}

void ToggleGroup::UnregisterToggle(Toggle& toggle) {
    // Also drops references to toggles that are gone.
    std::erase_if(m_toggles, [&](const Ref<Toggle>& t) { return !t || t.Get() == &toggle; });
}

void ToggleGroup::NotifyToggleOn(Toggle& toggle, bool notify) {
    // A copy, as listeners may change the group's membership.
    const auto toggles = m_toggles;
    for (const auto& t : toggles) {
        Toggle* other = t.Get();
        if (!other || other == &toggle)
            continue;
        if (notify)
            other->SetIsOn(false);
        else
            other->SetIsOnWithoutNotify(false);
    }
}

}  // namespace Platform
