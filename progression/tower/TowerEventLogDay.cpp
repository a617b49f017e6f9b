/*
 * Shows one day of a log as a button and tells the log when that day is pressed. SetValues keeps
 * the day and the screen, styles the button, and for the selected day ends by calling OnDayPress,
 * which finds the log through the stored screen.
 */
#include "progression/tower/TowerEventLogDay.h"

#include <string>

#include "foundation/ui/GradientColor.h"
#include "foundation/ui/SetShown.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "progression/tower/TowerEventFields.h"
#include "progression/tower/TowerEventLog.h"
#include "progression/tower/TowerEventUI.h"

namespace Korvane {

namespace F = TowerEventFields;

void TowerEventLogDay::SetValues(int dayNumber, TowerEventUI* towerEvent, int selectedDay) {
    towerEventUI =
        towerEvent ? Platform::Ref<TowerEventUI>(*towerEvent) : Platform::Ref<TowerEventUI>();
    day = dayNumber;
    F::SetText(dayText, std::to_string(day));
    // With selectedDay 3, days 1 to 3 can be pressed, day 4 cannot and takes the disabled colour,
    // and day 3 alone has the gradient and the frame.
    if (Platform::Button* button = dayButton.Get())
        button->SetInteractable(day <= selectedDay);
    if (Platform::Text* text = dayText.Get())
        text->SetColor(day > selectedDay ? dayDisabledColor : dayEnabledColor);
    if (GradientColor* gradient = dayTextGradientColor.Get())
        gradient->SetEnabled(day == selectedDay);
    SetShown(selectedFrame, day == selectedDay);
    if (day == selectedDay)
        OnDayPress();
}

void TowerEventLogDay::OnDayPress() {
    TowerEventUI* screen = towerEventUI.Get();
    if (TowerEventLog* log = screen ? screen->towerEventLog.Get() : nullptr)
        log->OnLogDayPressed(day);
}

}  // namespace Korvane
