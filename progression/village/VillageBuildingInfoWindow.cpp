/*
 * Fills the information window from the catalogue rows of a building's level and the level after
 * it, then leads a tap on the upgrade button through a gold check and a yes/no box to the server
 * request. ShowBuildingInfoWindow has to succeed first: it stores the row in buildingData, which
 * the price check, the request, the stock and the countdown all read, and which is null after a
 * failed lookup. For the mine, it also resets the timer that Update advances each frame. Nothing
 * here changes the level or the gold; the window sends the request and closes.
 */
#include "progression/village/VillageBuildingInfoWindow.h"

#include <cmath>
#include <string>

#include <nlohmann/json.hpp>
#include "connection/ConnectionManager.h"
#include "connection/CoreManager.h"
#include "foundation/data/CharacterManager.h"
#include "foundation/data/RealTimeClock.h"
#include "foundation/localization/LocalizationManager.h"
#include "foundation/ui/MessageBox.h"
#include "foundation/ui/NotEnoughCurrencyBox.h"
#include "foundation/ui/SceneReferences.h"
#include "foundation/ui/SetShown.h"
#include "foundation/ui/SignalBus.h"
#include "foundation/ui/Signals.h"
#include "foundation/ui/YesNoBoxUI.h"
#include "foundation/util/TextReplace.h"
#include "foundation/util/TimeUtils.h"
#include "menu/shop/ShopScreen.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Trace.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Easing.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/Tween.h"
#include "progression/village/VillageBuildingInfoPanel.h"

namespace Korvane {

namespace {
constexpr std::string_view K_TAG = "VillageBuildingInfoWindow";
using Localization::ChangeCase;
using Localization::LocalizationManager;

}  // namespace

// The sign is dropped, so a shorter time per unit and a larger capacity both read as gains. From 8
// to 6 seconds gives |-2 / 8 x 100| = 25, and from 30 to 40 units gives 33.3, cut to 33. A stat
// that is -1 in both rows gives 0, which the panel hides.
int VillageBuildingInfoWindow::GetPercentageIncrease(float initValue, float endValue) {
    if (initValue == 0.0f)
        return 0;
    const float percentage = std::fabs((endValue - initValue) / initValue * 100.0f);
    // Far beyond any int: no percentage rather than a wrapped one.
    if (!std::isfinite(percentage) || percentage > 1e9f)
        return 0;
    return static_cast<int>(std::trunc(percentage));
}

bool VillageBuildingInfoWindow::ShowBuildingInfoWindow(int buildingType, int level) {
    // Assigned before the check on purpose or not, a failed lookup replaces the previous row with
    // null, and the methods that depend on it then return early.
    buildingData = VillageBuildingsDatabase::GetVillageBuildingData(buildingType, level);
    if (!buildingData) {
        Platform::Log::Warning(K_TAG, "building " + std::to_string(buildingType) +
                                          " has no catalogue row for level " +
                                          std::to_string(level) + "; the window stays closed");
        return false;
    }
    // No row for the next level is what marks the maximum level; there is no separate limit to
    // keep in step with the catalogue.
    const auto next = VillageBuildingsDatabase::GetVillageBuildingData(buildingType, level + 1);
    const std::string type = std::to_string(buildingType);

    if (Platform::Text* text = titleText.Get())
        text->SetText(LocalizationManager::GetLocalizedValue("#village_building_title_" + type,
                                                             ChangeCase::Uppercase));
    if (Platform::Text* text = currentLevelText.Get())
        text->SetText(
            Replaced(LocalizationManager::GetLocalizedValue("#level_x", ChangeCase::Uppercase), "@",
                     std::to_string(level)));
    if (Platform::Text* text = descriptionText.Get())
        text->SetText(
            LocalizationManager::GetLocalizedValue("#village_building_description_" + type));

    // The same row goes into the current and the maximum level panel, because SetUpgradePositions
    // later decides which of them is seen. The -1 values hide the gains, as a level is not
    // compared with itself.
    if (VillageBuildingInfoPanel* panel = currentLevelInfoPanel.Get())
        panel->SetValues(*buildingData, -1, -1);
    if (VillageBuildingInfoPanel* panel = maxLevelInfoPanel.Get())
        panel->SetValues(*buildingData, -1, -1);

    if (Platform::Image* image = buildingImage.Get()) {
        // The pictures lie in one flat list, K_LOOKS_PER_BUILDING entries for each type in the
        // order of the type numbers. Type 2 with look 3 uses 2 x 5 + 3 = 13. A change to the
        // number of looks must go together with a new layout of buildingSprites.
        const long index = static_cast<long>(buildingType) * K_LOOKS_PER_BUILDING +
                           buildingData->buildingApparence;
        const bool known = index >= 0 && index < static_cast<long>(buildingSprites.size());
        image->GetGameObject().SetActive(known);
        if (known)
            image->SetSprite(buildingSprites[static_cast<size_t>(index)]);
        else
            Platform::Log::Warning(K_TAG, "no picture " + std::to_string(index) + " of building " +
                                              type + "; the picture is hidden");
    }

    // The price shown comes from the current row, not from the next one: a row holds the cost of
    // leaving its level. OnUpgradeButtonPress checks the gold against that same field.
    if (next) {
        SetUpgradePositions(false);
        if (VillageBuildingInfoPanel* panel = nextLevelInfoPanel.Get())
            panel->SetValues(
                *next,
                GetPercentageIncrease(static_cast<float>(buildingData->secondsToEarnUnit),
                                      static_cast<float>(next->secondsToEarnUnit)),
                GetPercentageIncrease(static_cast<float>(buildingData->capacity),
                                      static_cast<float>(next->capacity)));
        if (Platform::Text* text = upgradePriceText.Get())
            text->SetText(std::to_string(buildingData->priceValue));
    } else {
        SetUpgradePositions(true);
    }

    const bool mine = buildingType == static_cast<int>(EVillageBuildingType::THARNITE_MINE);
    SetShown(mineBlock, mine);
    if (mine) {
        // Reset forgets the last countdown, so the first tick of a running mine asks for no
        // redraw. RefreshStock therefore has to be called here, or the stock text would keep its
        // old value until the next unit is made.
        timer.Reset(CharacterManager::Player.TimeWhenVillageTharniteIsFull,
                    buildingData->secondsToEarnUnit);
        RefreshStock();
        if (Platform::Text* text = mineTimeText.Get())
            text->GetGameObject().SetActive(true);
    }

    Show();
    // The pop ends at 0.85 x 1.17 = 0.9945, just under full size. The scale is set back to the
    // start value first, so each opening plays the same movement, whatever scale the last one
    // left.
    if (Platform::GameObject* container = containerTransform.Get()) {
        Platform::Transform& transform = container->GetTransform();
        transform.SetLocalScale(glm::vec3(K_START_SCALE));
        Platform::Tweens::Scale(transform, glm::vec3(K_START_SCALE * K_SCALE_FACTOR), K_POP_SECONDS)
            .SetEase(Platform::Ease::OutBounce);
    }
    SignalBus<SignalTutorialClick>::Fire(SignalTutorialClick{});
    Platform::Trace::Emit("village", {{"window", buildingType}, {"level", level}});
    return true;
}

void VillageBuildingInfoWindow::RefreshStock() {
    if (!buildingData)
        return;
    const int stock = CharacterManager::Player.VillageTharnite();
    const int capacity = buildingData->capacity;
    if (Platform::Text* text = mineStockText.Get())
        text->SetText(std::to_string(stock) + "/" + std::to_string(capacity));
    // A capacity of 0 or the absent marker -1 gives an empty bar instead of a division by zero or
    // a negative fill.
    if (Platform::Image* bar = mineProgressBar.Get())
        bar->SetFillAmount(capacity > 0 ? static_cast<float>(stock) / static_cast<float>(capacity)
                                        : 0.0f);
}

// Runs every frame, also for buildings without a stock, hence the check of the type. The timer
// only reports when a unit was made or the mine filled, so the stock is not redrawn on the other
// frames.
void VillageBuildingInfoWindow::UpdateTharniteTimer() {
    if (!buildingData ||
        buildingData->buildingType != static_cast<int>(EVillageBuildingType::THARNITE_MINE))
        return;
    const MineTimer::Tick tick = timer.Advance(RealTimeClock::Now());
    Platform::Text* text = mineTimeText.Get();
    // A tick that is not running has two causes. If the mine is full, filled is set and the time
    // is hidden; if the row has no usable seconds per unit while time is still left, filled stays
    // false and the text is left as it is.
    if (tick.running) {
        if (text) {
            text->GetGameObject().SetActive(true);
            text->SetText(TimeUtils::SecondsToHHmmss(tick.next));
        }
    } else if (text && timer.filled) {
        text->GetGameObject().SetActive(false);
    }
    if (tick.refresh)
        RefreshStock();
}

void VillageBuildingInfoWindow::OnEnable() {
    SignalBus<SignalScreenShow>::Fire(SignalScreenShow{screenInfo});
}

void VillageBuildingInfoWindow::Update() {
    UpdateTharniteTimer();
}

void VillageBuildingInfoWindow::Show() {
    if (Platform::Canvas* canvas = ownCanvas.Get())
        canvas->GetGameObject().SetActive(true);
}

// Only announces the closing; unlike Show, it does not touch the canvas itself.
void VillageBuildingInfoWindow::Hide() {
    SignalBus<SignalScreenClose>::Fire({});
}

// Switches between two exclusive layouts: current and next level with arrow and upgrade button, or
// the single maximum level panel. Each part is set in both cases, since the window is reused and
// may last have shown the other layout.
void VillageBuildingInfoWindow::SetUpgradePositions(bool maxLevel) {
    if (VillageBuildingInfoPanel* panel = currentLevelInfoPanel.Get())
        panel->GetGameObject().SetActive(!maxLevel);
    if (VillageBuildingInfoPanel* panel = nextLevelInfoPanel.Get())
        panel->GetGameObject().SetActive(!maxLevel);
    SetShown(nextLevelArrowGO, !maxLevel);
    SetShown(upgradeButtonGO, !maxLevel);
    if (VillageBuildingInfoPanel* panel = maxLevelInfoPanel.Get())
        panel->GetGameObject().SetActive(maxLevel);
    SetShown(maxLevelGO, maxLevel);
}

void VillageBuildingInfoWindow::OnUpgradeButtonPress() {
    if (!buildingData)
        return;
    // Gold equal to the price is enough. The check comes before the question, so the player is not
    // asked to confirm an upgrade that cannot be paid.
    if (CharacterManager::Player.Gold() < buildingData->priceValue) {
        ShowNotEnoughCurrencyBox(Currency::Gold,
                                 [self = Platform::Ref<VillageBuildingInfoWindow>(*this)] {
                                     if (VillageBuildingInfoWindow* window = self.Get())
                                         window->CloseAndOpenBuyGold({});
                                 });
        return;
    }
    SceneReferences* refs = SceneReferences::Instance();
    YesNoBoxUI* box = refs ? refs->yesNoBox.Get() : nullptr;
    if (!box) {
        Platform::Log::Warning(K_TAG, "no yes/no box: the upgrade is not asked for");
        return;
    }
    // The box can outlive this window, so the callback holds a Ref and looks the window up again
    // when the answer comes, rather than capturing this.
    Platform::Ref<VillageBuildingInfoWindow> self(*this);
    box->Show(
        LocalizationManager::GetLocalizedValue("#notice"),
        LocalizationManager::GetLocalizedValue("#upgrade_building"),
        [self] {
            if (VillageBuildingInfoWindow* window = self.Get())
                window->UpgradeBuildingConfirmed();
        },
        nullptr);
}

// Sends the level the building has now, as held in the row on display, not the level it should
// reach.
void VillageBuildingInfoWindow::UpgradeBuildingConfirmed() {
    if (buildingData)
        if (ConnectionManager* manager = ConnectionManager::Instance())
            if (CoreManager* core = manager->GetCoreManager())
                core->C_ImproveBuildingToNextLevel(buildingData->buildingType, buildingData->level);
    Hide();
}

// The argument is not read; the signature merely accepts one, and the caller here passes an empty
// value. This window is closed before the shop opens.
void VillageBuildingInfoWindow::CloseAndOpenBuyGold(const std::any&) {
    Hide();
    if (SceneReferences* refs = SceneReferences::Instance())
        if (ShopScreen* shop = refs->shopScreen.Get())
            shop->Show(K_GOLD_SHOP_TAB);
}

}  // namespace Korvane
