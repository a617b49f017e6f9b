#pragma once
// The item card's improve page: the level bar and text, and two offers (one
// level, or straight to the maximum) filled from the item's EnhanceInfo,
// asked of the server the first time it is missing. Prices are read back
// from the texts the player sees: an equal amount is enough, a text that is
// no number refuses (logged).

#include <optional>

#include "items/ItemCardPage.h"
#include "platform/ui/Text.h"

namespace Korvane {

class ProgressBar;

class ItemIndexCardImprove : public ItemCardPage {
public:
    struct ImproveSection {
        Platform::Ref<Platform::Text> level;
        Platform::Ref<Platform::Text> attackValue;
        Platform::Ref<Platform::Text> attackImprove;
        Platform::Ref<Platform::Text> defenseValue;
        Platform::Ref<Platform::Text> defenseImprove;
        Platform::Ref<Platform::Text> criticalChanceValue;
        Platform::Ref<Platform::Text> criticalChanceImprove;
        Platform::Ref<Platform::Text> price;
    };

    Platform::Ref<Platform::Text> levelValueText;
    Platform::Ref<ProgressBar> levelBar;
    Platform::Ref<Platform::GameObject> nextLevelSectionGO;
    Platform::Ref<Platform::GameObject> maxLevelSectionGO;
    ImproveSection nextLevelSection;
    ImproveSection maxLevelSection;
    Platform::Ref<Platform::GameObject> fullyUpgraded;
    Platform::Ref<Platform::GameObject> loading;
    bool improvePressed = false;

    void ImproveToNextLevel();
    void ImproveToMaxLevel();
    void ImproveToMaxLevelConfirmed();

    // The amount a price text stands for; none when it is no number.
    static std::optional<long long> ReadPrice(const Platform::Ref<Platform::Text>& price);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Fill() override;

private:
    void FillSection(const ImproveSection& section, const EnhanceInfo::EnhanceValues& values,
                     const StatsInfo& current);

    int m_listener = 0;
};

}  // namespace Korvane
