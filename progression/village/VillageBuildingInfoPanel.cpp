/*
 * Fills one stat column from a catalogue row and the two gains the caller has worked out. A stat
 * of -1 counts as absent: its block is hidden and its text is left untouched, so the marker never
 * reaches the screen.
 */
#include "progression/village/VillageBuildingInfoPanel.h"

#include <string>

#include "foundation/localization/LocalizationManager.h"
#include "foundation/ui/SetShown.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"
#include "progression/data/VillageBuildingsDatabase.h"

namespace Korvane {

namespace {
// The object is switched as well as the text, so a panel reused for another level shows no old
// gain. The information window passes -1 where there is nothing to compare with, which hides the
// label just like a gain of 0.
void SetPercentage(const Platform::Ref<Platform::Text>& text, int percentage) {
    Platform::Text* t = text.Get();
    if (!t)
        return;
    t->GetGameObject().SetActive(percentage > 0);
    if (percentage > 0)
        t->SetText("+" + std::to_string(percentage) + "%");
}
}  // namespace

void VillageBuildingInfoPanel::SetValues(const VillageBuildingData& buildingData,
                                         int percentageSecondsToEarn, int percentageCapacity) {
    SetShown(firstStat, buildingData.secondsToEarnUnit != -1);
    if (buildingData.secondsToEarnUnit != -1)
        if (Platform::Text* text = secondsToEarnText.Get())
            text->SetText(
                std::to_string(buildingData.secondsToEarnUnit) +
                Localization::LocalizationManager::GetLocalizedValue("#seconds_to_earn_unit"));
    SetShown(secondStat, buildingData.capacity != -1);
    if (buildingData.capacity != -1)
        if (Platform::Text* text = capacityText.Get())
            text->SetText(std::to_string(buildingData.capacity));
    SetPercentage(upgradePercentageSecondsToEarnText, percentageSecondsToEarn);
    SetPercentage(upgradePercentageCapacityText, percentageCapacity);
}

}  // namespace Korvane
