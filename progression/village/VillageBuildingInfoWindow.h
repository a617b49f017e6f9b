#pragma once
// The building information window, opened by a tap on a building: title,
// level, description, picture, the current and the next level's values with
// the percentage gained, the mine's stock with the time to its next unit,
// and the upgrade button with the current level's price in gold. The upgrade
// is checked against the gold, confirmed and sent; the server applies it.

#include <any>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "progression/data/VillageBuildingsDatabase.h"
#include "progression/village/VillageBuildingTharnite.h"

namespace Platform {
class Canvas;
class Image;
class Text;
}  // namespace Platform

namespace Korvane {

class ScreenTypeInfo;
class VillageBuildingInfoPanel;

class VillageBuildingInfoWindow : public Platform::Component {
public:
    static constexpr int K_LOOKS_PER_BUILDING = 5;
    static constexpr int K_GOLD_SHOP_TAB = 1;
    static constexpr float K_START_SCALE = 0.85f;
    static constexpr float K_SCALE_FACTOR = 1.17f;
    static constexpr float K_POP_SECONDS = 0.5f;

    // Set by the scene.
    Platform::Ref<Platform::Canvas> ownCanvas;
    Platform::Ref<Platform::GameObject> containerTransform;
    Platform::Ref<Platform::Text> titleText;
    Platform::Ref<Platform::Text> descriptionText;
    Platform::Ref<Platform::Text> currentLevelText;
    Platform::Ref<Platform::Image> buildingImage;
    std::vector<std::string> buildingSprites;
    Platform::Ref<VillageBuildingInfoPanel> currentLevelInfoPanel;
    Platform::Ref<VillageBuildingInfoPanel> nextLevelInfoPanel;
    Platform::Ref<VillageBuildingInfoPanel> maxLevelInfoPanel;
    Platform::Ref<Platform::Text> upgradePriceText;
    Platform::Ref<Platform::GameObject> maxLevelGO;
    Platform::Ref<Platform::GameObject> upgradeButtonGO;
    Platform::Ref<Platform::GameObject> nextLevelArrowGO;
    Platform::Ref<Platform::GameObject> mineBlock;
    Platform::Ref<Platform::Text> mineStockText;
    Platform::Ref<Platform::Text> mineTimeText;
    Platform::Ref<Platform::Image> mineProgressBar;
    Platform::Ref<ScreenTypeInfo> screenInfo;

    std::shared_ptr<const VillageBuildingData> buildingData;
    MineTimer timer;

    // |(end - init) / init x 100| cut towards zero; 0 (no percentage) when
    // init is 0 or the result is not finite.
    static int GetPercentageIncrease(float initValue, float endValue);

    // False (logged, the window stays closed) when the level has no row.
    bool ShowBuildingInfoWindow(int buildingType, int level);
    void OnUpgradeButtonPress();
    void UpgradeBuildingConfirmed();
    void CloseAndOpenBuyGold(const std::any& param);
    void Show();
    void Hide();
    void SetUpgradePositions(bool maxLevel);
    void UpdateTharniteTimer();

protected:
    void OnEnable() override;
    void Update() override;

private:
    void RefreshStock();
};

}  // namespace Korvane
