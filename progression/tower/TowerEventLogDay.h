#pragma once
// A day button of the log's strip: enabled up to the chosen day, framed and
// pressed at once for the chosen day.

#include "platform/core/Component.h"
#include "platform/ui/UITypes.h"

namespace Platform {
class Button;
class Text;
}  // namespace Platform

namespace Korvane {

class GradientColor;
class TowerEventUI;

class TowerEventLogDay : public Platform::Component {
public:
    Platform::Ref<TowerEventUI> towerEventUI;
    Platform::Ref<Platform::GameObject> selectedFrame;
    int day = 0;
    Platform::Ref<Platform::Text> dayText;
    Platform::Ref<Platform::Button> dayButton;
    Platform::Color dayEnabledColor = Platform::Colors::White;
    Platform::Color dayDisabledColor{0.5f, 0.5f, 0.5f, 1.0f};
    Platform::Ref<GradientColor> dayTextGradientColor;

    void SetValues(int day, TowerEventUI* towerEvent, int selectedDay);
    void OnDayPress();
};

}  // namespace Korvane
