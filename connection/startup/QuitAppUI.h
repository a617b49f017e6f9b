#pragma once
// "Leave the game?": announces itself on the screen stack with a click when
// shown; No closes it, Yes ends the application. Which action opens it is
// the hosting scene's choice.

#include "foundation/ui/ScreenTypeInfo.h"
#include "platform/core/Component.h"

namespace Korvane {

class QuitAppUI : public Platform::Component {
public:
    // Builds the confirmation (inactive) under parent, or as a root.
    static Platform::Ref<QuitAppUI> Create(const Platform::Ref<Platform::GameObject>& parent = {});

    Platform::Ref<ScreenTypeInfo> screenInfo;

    void Hide();
    void QuitApplication();

protected:
    void OnEnable() override;
};

}  // namespace Korvane
