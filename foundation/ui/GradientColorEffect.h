#pragma once
// The two-colour gradient a label carries (button labels of the dialogs and
// menus), as a component on the text's object, so TextColorUtils can set it.

#include "foundation/util/TextColorUtils.h"
#include "platform/core/Component.h"

namespace Korvane {

class GradientColorEffect : public Platform::Component, public GradientColor {};

}  // namespace Korvane
