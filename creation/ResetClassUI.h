#pragma once
// The class reset, opened from the class scroll of the inventory. Confirmed,
// it asks the server to reset the class (the preview fighter waits for its
// new parts meanwhile); when the server has, the menu goes home and opens
// the class selector again. It listens for the server only while shown, so
// a late answer after it closed changes nothing.

#include "platform/core/Component.h"

namespace Korvane {

class ScreenTypeInfo;

class ResetClassUI : public Platform::Component {
public:
    Platform::Ref<ScreenTypeInfo> screenInfo;

    void Show();
    void ClassReset();
    void Close();
    void ClassResetSuccess();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    int m_resetListener = 0;
};

}  // namespace Korvane
