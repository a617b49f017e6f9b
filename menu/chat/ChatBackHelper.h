#pragma once
// On the chat panel: while it is open the back key closes it and the bottom
// bar shows its back button in place of the chat button; when it closes on
// the home page the settings button comes back.

#include "foundation/ui/ScreenTypeInfo.h"
#include "platform/core/Component.h"

namespace Korvane {

class ChatBackHelper : public Platform::Component {
public:
    Platform::Ref<ScreenTypeInfo> screenInfo;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace Korvane
