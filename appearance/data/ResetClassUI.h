#pragma once
// The class reset pop-up of the appearance screens, as the shell holds it:
// the scene's registry of shared screens keeps one, touching none of its
// fields. The appearance subsystem builds the pop-up itself on this type; it
// listens to CoreManager::OnResetClassPetitionUpdated while enabled.

#include "platform/core/Component.h"

namespace Korvane {

class ResetClassUI : public Platform::Component {};

}  // namespace Korvane
