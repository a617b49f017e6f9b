#pragma once
// The confirmation screen of a talent reset, opened from the talent-reset
// scroll of the inventory. Confirmed, it asks the server to reset every
// talent and, when the server has, returns the player to the talents.

#include "platform/core/Component.h"

namespace Korvane {

class ScreenTypeInfo;

class ResetTalentsUI : public Platform::Component {
public:
    Platform::Ref<ScreenTypeInfo> screenInfo;

    void Show();
    void TalentsReset();
    void Close();
    void TalentsResetSuccess();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    int m_resetListener = 0;
};

}  // namespace Korvane
