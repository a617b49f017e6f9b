#pragma once
// Reserved for the platform's tracking-permission request; this platform has
// none to ask, so the component does nothing.

#include "platform/core/Component.h"

namespace Korvane {

class AttPermissionRequest : public Platform::Component {};

}  // namespace Korvane
