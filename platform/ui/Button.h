#pragma once
// A pressable control: a release over the button that pressed it (without
// a drag in between) invokes onClick, when the button is active, enabled and
// interactable.
//
//   auto ok = UIFactory::CreateButton("OK", panel, "#OK");
//   ok->onClick.AddListener([this] { Close(); });

#include "platform/ui/Selectable.h"
#include "platform/ui/UIEvent.h"

namespace Platform {

class Button : public Selectable, public IPointerClickHandler {
public:
    using ButtonClickedEvent = UIEvent<>;
    ButtonClickedEvent onClick;

    void OnPointerClick(PointerEventData& eventData) override;
};

}  // namespace Platform
