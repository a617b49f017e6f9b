/*
 * Runs the selection mode of the inventory grid and the melt that follows it. While tiles are
 * picked, a running count drives the summary button; the ids to melt are gathered later, when
 * ShowMultiMeltSummary walks the inventory's tiles and takes the selected ones. That same list
 * goes to the server twice: first to ask for the yield, whose reply comes back through a
 * CoreManager event to SetMeltInfo, and then, after the confirmation dialog, to melt. So the
 * summary has to be built before the melt button is used. Preview objects travel between the pool
 * and the shown list.
 */
#include "items/MultiMeltUI.h"

#include "connection/CoreManager.h"
#include "foundation/data/ItemEvolutionsDatabase.h"
#include "foundation/sound/SoundManager.h"
#include "foundation/ui/PopUpUI.h"
#include "foundation/ui/SetShown.h"
#include "foundation/util/TextReplace.h"
#include "items/InventoryItemButton.h"
#include "items/InventoryScreens.h"
#include "items/InventoryUI.h"
#include "items/ItemCardPage.h"
#include "items/ItemPreview.h"
#include "items/ItemTemplates.h"
#include "platform/core/Log.h"
#include "platform/ui/Prefabs.h"

namespace Korvane {
std::string MultiMeltUI::CountText(int count) {
    // Zero takes the plural key as well, so an empty selection reads as the "#multi_melt_x_items"
    // text with 0 in place of "@".
    std::string text = Localized(count == 1 ? "#multi_melt_1_item" : "#multi_melt_x_items");
    ReplaceFirst(text, "@", std::to_string(count));
    return text;
}

void MultiMeltUI::Awake() {
    Platform::Transform* holder = summaryItemsPoolHolder.Get();
    for (int i = 0; i < K_POOL_SIZE; ++i) {
        auto object = Platform::Prefabs::Instantiate(ItemTemplates::K_ITEM_PREVIEW, holder);
        // A failed instantiation ends the filling with a smaller pool; TakePreview tries to make
        // more when it runs dry.
        if (!object)
            break;
        object->SetActive(false);
        summaryItemsPreviewsPool.push_back(object->GetComponent<ItemPreview>());
    }
    if (InventoryScreens* screens = InventoryScreens::Instance())
        screens->SetMultiMeltTool(this);
}

void MultiMeltUI::OnDestroy() {
    // The entry is cleared only while it still points at this tool, so one that registered later
    // stays.
    if (InventoryScreens* screens = InventoryScreens::Instance();
        screens && screens->GetMultiMeltTool() == this)
        screens->SetMultiMeltTool(nullptr);
}

void MultiMeltUI::OnEnable() {
    Platform::Ref<MultiMeltUI> self(*this);
    m_yieldListener = CoreManager::MultiMeltingInfoReceived.Add([self](const std::string& amount) {
        if (MultiMeltUI* tool = self.Get())
            tool->SetMeltInfo(amount);
    });
}

void MultiMeltUI::OnDisable() {
    CoreManager::MultiMeltingInfoReceived.Remove(m_yieldListener);
    m_yieldListener = 0;
}

void MultiMeltUI::EnableMultiMeltTool(bool enable) {
    SetShown(meltInfoText, !enable);
    // Listeners run before the count is zeroed, so whatever they do to it through
    // ChangeCurrentlySelectedItems while reacting is overwritten with 0.
    OnMultiMeltToolActivated.Invoke(enable);
    SetShown(meltBottomOptionsGO, enable);
    m_currentlySelectedItems = 0;
    RefreshSummaryButton();
}

void MultiMeltUI::ChangeCurrentlySelectedItems(int delta) {
    SetCurrentlySelectedItems(m_currentlySelectedItems + delta);
}

void MultiMeltUI::SetCurrentlySelectedItems(int count) {
    m_currentlySelectedItems = count;
    RefreshSummaryButton();
}

void MultiMeltUI::RefreshSummaryButton() {
    if (showSummaryButton)
        showSummaryButton->SetInteractable(m_currentlySelectedItems > 0);
    if (showSummaryButtonText)
        showSummaryButtonText->SetText(CountText(m_currentlySelectedItems));
}

Platform::Ref<ItemPreview> MultiMeltUI::TakePreview() {
    // Pooled references that have gone empty are dropped on the way. The result can still be empty
    // if a new preview cannot be made, so the caller has to check it.
    while (!summaryItemsPreviewsPool.empty()) {
        Platform::Ref<ItemPreview> preview = summaryItemsPreviewsPool.back();
        summaryItemsPreviewsPool.pop_back();
        if (preview)
            return preview;
    }
    // More selected than the pool holds: one more.
    auto object =
        Platform::Prefabs::Instantiate(ItemTemplates::K_ITEM_PREVIEW, summaryItemsPoolHolder.Get());
    return object ? object->GetComponent<ItemPreview>() : Platform::Ref<ItemPreview>();
}

void MultiMeltUI::ShowMultiMeltSummary() {
    // The previews of the last summary go back to the pool before new ones are taken, so reopening
    // reuses them. They are also moved out of the grid, which would otherwise keep them as hidden
    // children.
    for (const auto& preview : summaryPreviewsShownList) {
        if (!preview)
            continue;
        preview->GetGameObject().SetActive(false);
        preview->GetTransform().SetParent(&GetTransform(), false);
        summaryItemsPreviewsPool.push_back(preview);
    }
    summaryPreviewsShownList.clear();
    summaryItemsIdList.clear();
    if (summaryGO)
        summaryGO->GetGameObject().SetActive(true);
    _isAnyItemForged = false;

    InventoryScreens* screens = InventoryScreens::Instance();
    InventoryUI* inventory = screens ? screens->inventoryUI.Get() : nullptr;
    if (inventory) {
        for (const auto& tile : inventory->GetItemsList()) {
            if (!tile || !tile->m_isSelected)
                continue;
            Platform::Ref<ItemPreview> preview = TakePreview();
            const ItemEvolution* evolution = ItemEvolutionsDatabase::Find(tile->ItemInfoExcelId);
            // The evolution's definition counts first, then the tile's own, then 0 when neither is
            // known.
            const int definition = evolution
                                       ? evolution->definitionExcelId
                                       : (tile->ItemDefinition ? tile->ItemDefinition->excelId : 0);
            const int fusion = evolution ? evolution->fusionLevel : 0;
            if (preview) {
                // Ids from 20000 up count as forged, 19999 does not. Such an item is drawn from
                // the tile's own definition object instead of by id, and one of them is enough to
                // switch the confirmation to the forged-items warning.
                if (definition > K_FORGED_DEFINITION_ABOVE && tile->ItemDefinition) {
                    preview->PreviewItem(*tile->ItemDefinition, fusion);
                    _isAnyItemForged = true;
                } else {
                    preview->PreviewItem(definition, fusion);
                }
                preview->GetGameObject().SetActive(true);
                if (Platform::Transform* grid = summaryGrid.Get())
                    preview->GetTransform().SetParent(grid, false);
                // SetParent with false keeps the local values the preview had before, so depth and
                // scale are reset to lie flat in the grid.
                glm::vec3 position = preview->GetTransform().GetLocalPosition();
                position.z = 0;
                preview->GetTransform().SetLocalPosition(position);
                preview->GetTransform().SetLocalScale(glm::vec3(1.0f));
                summaryPreviewsShownList.push_back(preview);
            } else if (definition > K_FORGED_DEFINITION_ABOVE) {
                _isAnyItemForged = true;
            }
            // The id is added even when no preview could be made, so the list sent to the server
            // covers the whole selection.
            summaryItemsIdList.push_back(tile->ItemInstanceId);
        }
    }
    if (!summaryItemsIdList.empty()) {
        Platform::Ref<MultiMeltUI> self(*this);
        m_yieldWait.owner = Platform::Ref<Platform::Component>(*this);
        m_yieldWait.onEnd = [self](ServerWait::EEnd end) {
            // Refused or lost: no yield comes; the summary stops loading.
            if (MultiMeltUI* tool = self.Get(); tool && end != ServerWait::EEnd::ANSWER)
                SetShown(tool->loading, false);
        };
        // The return value tells the wait whether a request went out; without a CoreManager there
        // is no reply to wait for.
        m_yieldWait.Again([this] {
            CoreManager* core = ItemCardPage::Core("c_get_multi_melting_info");
            if (core)
                core->C_GetMultiMeltingInfo(summaryItemsIdList);
            return core != nullptr;
        });
    }
    if (summaryNumberItemsText)
        summaryNumberItemsText->SetText(CountText(static_cast<int>(summaryItemsIdList.size())) +
                                        ":");
    SetShown(summaryMeltInfoGO, false);
    SetShown(loading, true);
}

void MultiMeltUI::SetMeltInfo(const std::string& amount) {
    if (!m_yieldWait.Answer()) {
        Platform::Log::Debug("MultiMeltUI", "yield of an earlier summary or a late one ignored");
        return;
    }
    if (summaryMeltQuantityText)
        summaryMeltQuantityText->SetText(amount);
    SetShown(summaryMeltInfoGO, true);
    SetShown(loading, false);
}

void MultiMeltUI::OnMultiMeltButtonPress() {
    Platform::Ref<MultiMeltUI> self(*this);
    ItemCardPage::Ask(_isAnyItemForged ? "#forged_items_multi_melt_warning" : "#multi_melt_warning",
                      [self] {
                          if (MultiMeltUI* tool = self.Get())
                              tool->ConfirmMultiMelt();
                      });
}

void MultiMeltUI::ConfirmMultiMelt() {
    if (SoundManager* sound = SoundManager::GetInstance())
        sound->PlayFX(K_MELT_SOUND, false, 1.0f, EVolumeType::GUI);
    if (CoreManager* core = ItemCardPage::Core("c_multi_melt_items"))
        core->C_MultiMeltItems(summaryItemsIdList);
    if (summaryGO)
        summaryGO->Close();
    // Repeats the display side of EnableMultiMeltTool(false) without invoking
    // OnMultiMeltToolActivated, so its listeners get no call here.
    SetShown(meltBottomOptionsGO, false);
    SetShown(meltInfoText, true);
    m_currentlySelectedItems = 0;
    RefreshSummaryButton();
}

}  // namespace Korvane
