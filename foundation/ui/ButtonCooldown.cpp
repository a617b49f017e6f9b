#include "foundation/ui/ButtonCooldown.h"

#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace Korvane {

using namespace Platform;

void ButtonCooldown::Awake() {
    button = GetComponent<Button>();
    if (!button) {
        Log::Warning("ButtonCooldown", "no button on \"" + GetGameObject().GetName() + "\"");
        return;
    }
    button->onClick.AddListener(*this, [this] { SetCooldown(); });
}

void ButtonCooldown::SetCooldown() {
    if (isCooldown)
        return;
    isCooldown = true;
    cooldownTimer = 0.0f;
    if (button)
        button->SetInteractable(false);
}

void ButtonCooldown::Update() {
    if (!isCooldown)
        return;
    cooldownTimer += Time::DeltaTime();
    // Frame times summed in floats fall a hair short of a whole second; a
    // cooldown of 1 s must end on the frame that completes it.
    constexpr float kSlack = 1e-5f;
    if (!(cooldownTimer + kSlack < cooldownTime)) {
        isCooldown = false;
        cooldownTimer = 0.0f;
        if (button)
            button->SetInteractable(true);
    }
}

void ButtonCooldown::AppendUIState(std::string& line) const {
    if (isCooldown)
        UIState::Field(line, "cooldown",
                       UIState::Number(cooldownTimer) + "/" + UIState::Number(cooldownTime));
    else
        UIState::Field(line, "cooldown", "off");
}

}  // namespace Korvane
