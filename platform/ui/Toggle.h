#pragma once
// An on/off control: a click flips it, its graphic (the tick) shows while it
// is on, and onValueChanged tells the new state. Toggles in a ToggleGroup
// behave as radio buttons: turning one on turns the others off, and unless
// the group allows it, the last one on cannot be turned off.

#include <vector>

#include "platform/ui/Selectable.h"
#include "platform/ui/UIEvent.h"

namespace Platform {

class ToggleGroup;

class Toggle : public Selectable, public IPointerClickHandler {
public:
    using ToggleEvent = UIEvent<bool>;
    ToggleEvent onValueChanged;

    bool GetIsOn() const { return m_isOn; }
    void SetIsOn(bool value) { Set(value, true); }
    void SetIsOnWithoutNotify(bool value) { Set(value, false); }

    // The graphic shown while on (faded out while off).
    Graphic* GetGraphic() const { return m_graphic.Get(); }
    void SetGraphic(Graphic* graphic);

    ToggleGroup* GetGroup() const { return m_group.Get(); }
    void SetGroup(ToggleGroup* group);

    void OnPointerClick(PointerEventData& eventData) override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Set(bool value, bool notify);
    void ShowGraphic();

    bool m_isOn = false;
    Ref<Graphic> m_graphic;
    Ref<ToggleGroup> m_group;
};

class ToggleGroup : public Component {
public:
    bool GetAllowSwitchOff() const { return m_allowSwitchOff; }
    void SetAllowSwitchOff(bool value) { m_allowSwitchOff = value; }

    bool AnyTogglesOn() const;
    std::vector<Toggle*> ActiveToggles() const;
    void SetAllTogglesOff(bool notify = true);

    // Toggle bookkeeping; Toggle::SetGroup calls these.
    void RegisterToggle(Toggle& toggle);
    void UnregisterToggle(Toggle& toggle);
    // Turns every other toggle of the group off.
    void NotifyToggleOn(Toggle& toggle, bool notify = true);

private:
    std::vector<Ref<Toggle>> m_toggles;
    bool m_allowSwitchOff = false;
};

}  // namespace Platform
