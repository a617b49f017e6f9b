#pragma once
// The main menu's reminder to link an e-mail address to the account, so the
// account can be recovered on another device. Shown when the menu starts,
// only to a player who has levelled up since the last menu start, is above
// level 5, has no linked address and has not asked never to see it again.
//
//   linkEmail->ShowLinkEmailIfNeeded();    // the main menu, when it starts
//
// Yes leads to the settings screen of the menu, where the address is linked.

#include "foundation/ui/ScreenTypeInfo.h"
#include "platform/core/Component.h"

namespace Platform {
class Canvas;
}

namespace Korvane {

class LinkEmailUI : public Platform::Component {
public:
    static constexpr int K_MIN_LEVEL_EXCLUSIVE = 5;

    // Builds the reminder (hidden) under parent, or as a root when parent is empty.
    static Platform::Ref<LinkEmailUI> Create(
        const Platform::Ref<Platform::GameObject>& parent = {});

    Platform::Ref<Platform::Canvas> m_canvas;
    Platform::Ref<ScreenTypeInfo> screenInfo;

    void ShowLinkEmailIfNeeded();
    bool MustShowLinkEmailScreen() const;
    void ShowCanvas(bool flag);
    void SendCloseSignal();
    void OnYesButtonClick();
    void OnDontShowButtonClick();

protected:
    void OnEnable() override;
};

}  // namespace Korvane
