#pragma once
// Makes a button unclickable for cooldownTime seconds after each click, so a
// double tap sends one request.

#include <string>

#include "platform/core/Component.h"
#include "platform/ui/Button.h"
#include "platform/ui/UIState.h"

namespace Korvane {

class ButtonCooldown : public Platform::Component, public Platform::IUIStateReporter {
public:
    float cooldownTime = 1.0f;
    bool isCooldown = false;
    float cooldownTimer = 0.0f;
    // Found on creation.
    Platform::Ref<Platform::Button> button;

    // Starts a cooldown unless one runs.
    void SetCooldown();
    void AppendUIState(std::string& line) const override;

protected:
    void Awake() override;
    void Update() override;
};

}  // namespace Korvane
