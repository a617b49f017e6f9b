#pragma once
// Multi-melt: a long press on a grid tile switches the grid into a
// selection mode; the summary lists the selected items (previews from a pool
// of 15), asks the server what they yield and melts them all on
// confirmation. The server's inventory update then rebuilds the grid with
// the tool off.
//
// Yield replies carry no ids: the summary's wait counts its requests and
// takes only the reply to its newest one, so an older reply never fills a
// newer summary; a refused or unanswered one is counted off the same way.

#include <string>
#include <vector>

#include "foundation/ui/ServerWait.h"
#include "items/IMultiMeltTool.h"
#include "platform/core/Component.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace Korvane {

class ItemPreview;
class PopUpUI;

class MultiMeltUI : public Platform::Component, public IMultiMeltTool {
public:
    static constexpr int K_POOL_SIZE = 15;
    static constexpr int K_FORGED_DEFINITION_ABOVE = 19999;
    static constexpr const char* K_MELT_SOUND = "UI_MELT_ITEM";

    Platform::Ref<PopUpUI> summaryGO;
    Platform::Ref<Platform::GameObject> summaryMeltInfoGO;
    Platform::Ref<Platform::GameObject> loading;
    Platform::Ref<Platform::Transform> summaryGrid;
    Platform::Ref<Platform::Transform> summaryItemsPoolHolder;
    std::vector<Platform::Ref<ItemPreview>> summaryItemsPreviewsPool;
    Platform::Ref<Platform::Text> summaryMeltQuantityText;
    Platform::Ref<Platform::Text> summaryNumberItemsText;
    std::vector<Platform::Ref<ItemPreview>> summaryPreviewsShownList;
    std::vector<std::string> summaryItemsIdList;
    Platform::Ref<Platform::GameObject> meltBottomOptionsGO;
    Platform::Ref<Platform::GameObject> meltInfoText;
    Platform::Ref<Platform::Text> showSummaryButtonText;
    Platform::Ref<Platform::Button> showSummaryButton;
    bool _isAnyItemForged = false;

    void EnableMultiMeltTool(bool enable) override;
    void ChangeCurrentlySelectedItems(int delta) override;
    int CurrentlySelectedItems() const { return m_currentlySelectedItems; }
    void SetCurrentlySelectedItems(int count);
    void ShowMultiMeltSummary();
    void SetMeltInfo(const std::string& amount);
    void OnMultiMeltButtonPress();
    void ConfirmMultiMelt();

    // "#multi_melt_1_item" for exactly one, else "#multi_melt_x_items", with
    // "@" replaced by the count.
    static std::string CountText(int count);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void RefreshSummaryButton();
    Platform::Ref<ItemPreview> TakePreview();

    int m_currentlySelectedItems = 0;
    int m_yieldListener = 0;
    ServerWait m_yieldWait{"multi_melt_yield"};
};

}  // namespace Korvane
