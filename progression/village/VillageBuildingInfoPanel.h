#pragma once
// One column of the building information window: a level's seconds per
// unit and capacity, each with the percentage gained over the current level
// (a percentage of 0 or less is not shown).

#include "platform/core/Component.h"

namespace Platform {
class Text;
}

namespace Korvane {

struct VillageBuildingData;

class VillageBuildingInfoPanel : public Platform::Component {
public:
    Platform::Ref<Platform::Text> secondsToEarnText;
    Platform::Ref<Platform::Text> capacityText;
    Platform::Ref<Platform::Text> upgradePercentageSecondsToEarnText;
    Platform::Ref<Platform::Text> upgradePercentageCapacityText;
    Platform::Ref<Platform::GameObject> firstStat;
    Platform::Ref<Platform::GameObject> secondStat;

    void SetValues(const VillageBuildingData& buildingData, int percentageSecondsToEarn,
                   int percentageCapacity);
};

}  // namespace Korvane
