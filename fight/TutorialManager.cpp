/*
 * Starts scene-authored tutorial blocks, reports progress to the server and points the player at
 * targets. Awake registers the manager that GetInstance hands out, and both start methods go
 * through StartFrom, which raises the global in-process flag. Nothing here lowers that flag when a
 * block ends; that takes SetTutorialInProcess or CompleteTutorial. The mark methods find a tagged
 * component with FirstTagged and pass its arrow target and rectangle to Mark. Progress is sent
 * only over a connection that already exists, and is otherwise just logged.
 */
#include "fight/TutorialManager.h"

#include <algorithm>
#include <string>

#include <nlohmann/json.hpp>

#include "connection/ConnectionManager.h"
#include "connection/CoreManager.h"
#include "connection/ExistingCoreManager.h"
#include "fight/tutorial/BlockScreenAreaManager.h"
#include "fight/tutorial/TutorialArrowManager.h"
#include "foundation/data/CharacterManager.h"
#include "foundation/data/GlobalInfo.h"
#include "items/InventoryItemButton.h"
#include "menu/shop/ShopChestsSectionSlot.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Loose.h"
#include "platform/core/Trace.h"
#include "platform/ui/RectTransform.h"
#include "progression/campaign/NodeBlockUI.h"
#include "progression/data/NodeData.h"

namespace Korvane {
namespace {

constexpr const char* K_TAG = "Tutorial";

// A static inside a function is made on first use, so the order in which other statics are
// initialized does not matter. Holding a Ref lets a destroyed manager read as null.
Platform::Ref<TutorialManager>& Registered() {
    static Platform::Ref<TutorialManager> instance;
    return instance;
}

// The arrow onto its target and the blocker's hole over the rectangle, at
// its world centre with its own width and height.
void Mark(Platform::GameObject* arrowTarget, EArrowDirection direction,
          Platform::RectTransform* hole) {
    // The two halves are independent: a target without a rectangle moves the arrow and leaves the
    // hole where it was, and the reverse.
    if (arrowTarget)
        TutorialArrowManager::GetInstance()->SetArrow(*arrowTarget, direction);
    if (hole) {
        const glm::vec2 size = hole->GetSize();
        BlockScreenAreaManager::GetInstance()->MoveColliders(hole->GetTransform().GetPosition(),
                                                             size.x, size.y);
    }
}

// The first shown object of that tag with a component T that `matches`.
template <class T, class Match>
T* FirstTagged(const char* tag, Match matches) {
    // When several objects match, the order of this search decides. Objects that lack a T are
    // passed over, so sharing a tag with other kinds of object does no harm.
    for (const auto& tagged : Platform::GameObject::FindGameObjectsWithTag(tag)) {
        Platform::GameObject* object = tagged.Get();
        T* component = object ? object->GetComponent<T>().Get() : nullptr;
        if (component && matches(*component))
            return component;
    }
    return nullptr;
}

}  // namespace

const char* ToName(ETutorialBlock block) {
    switch (block) {
        case ETutorialBlock::TUTORIAL_COMBAT:
            return "TUTORIAL_COMBAT";
        case ETutorialBlock::CLASS_SELECT:
            return "CLASS_SELECT";
        case ETutorialBlock::FIRST_COMBAT:
            return "FIRST_COMBAT";
        case ETutorialBlock::EQUIP:
            return "EQUIP";
        case ETutorialBlock::SECOND_COMBAT:
            return "SECOND_COMBAT";
        case ETutorialBlock::MELT:
            return "MELT";
        case ETutorialBlock::IMPROVE:
            return "IMPROVE";
        case ETutorialBlock::CHESTS:
            return "CHESTS";
    }
    // Reached only by a number cast to the enum that has no enumerator, such as 8. Leaving out a
    // default case lets the compiler warn when a new block is not named here.
    return "";
}

// The empty manager is never registered, so a real one that wakes later is returned from the next
// call on. Ask again rather than keep the pointer, which may be the empty one.
TutorialManager* TutorialManager::GetInstance() {
    if (TutorialManager* live = Registered().Get())
        return live;
    // No tutorial in this scene: an empty one that starts nothing (kept for
    // the process, outside every scene).
    static TutorialManager* const bare = new TutorialManager();
    return bare;
}

void TutorialManager::Awake() {
    // The first live manager keeps the place; a second one does not replace it.
    if (!Registered().Get())
        Registered() = Platform::Ref<TutorialManager>(*this);
}

void TutorialManager::OnDestroy() {
    // Only the registered manager clears the entry, so destroying a duplicate leaves the live one
    // reachable.
    if (Registered().Get() == this)
        Registered().Reset();
}

bool TutorialManager::StartFrom(const std::vector<Platform::Ref<EventSequence>>& list,
                                int blockIndex) {
    // With 8 blocks the valid indexes are 0 to 7, so asking for the one after the last, 8, returns
    // false. The size is cast to int because comparing against an unsigned size would turn -1 into
    // a huge number.
    if (blockIndex < 0 || blockIndex >= static_cast<int>(list.size()))
        return false;
    EventSequence* block = list[static_cast<size_t>(blockIndex)].Get();
    if (!block)
        return false;
    // Only a block that really plays may hold the back key and the pauses.
    GlobalInfo::GetInstance().IsTutorialInProcess = true;
    // Started after the flag is raised, so steps that run at once already see it, and a step that
    // lowers it is not overruled.
    block->StartSequenceAsync();
    return true;
}

void TutorialManager::StartBlock(int blockIndex) {
    m_lastBlock = blockIndex;
    const bool started = StartFrom(blocksList, blockIndex);
    Platform::Log::Info(K_TAG, "block " + std::to_string(blockIndex) +
                                   (started ? " started" : " not in this scene"));
    Platform::Trace::Emit("tutorial_block", {{"main", blockIndex}, {"started", started}});
}

void TutorialManager::StartIndividualBlock(int blockIndex) {
    m_lastIndividualBlock = blockIndex;
    const bool started = StartFrom(individualBlocksList, blockIndex);
    Platform::Log::Info(K_TAG, "individual block " + std::to_string(blockIndex) +
                                   (started ? " started" : " not in this scene"));
    Platform::Trace::Emit("tutorial_block", {{"individual", blockIndex}, {"started", started}});
}

void TutorialManager::SetTutorialInProcess(bool inProcess) {
    GlobalInfo::GetInstance().IsTutorialInProcess = inProcess;
}

void TutorialManager::SetLastCompletedBlock(int blockIndex) {
    // Kept and traced even without a connection; only the sending below depends on one.
    m_lastCompletedBlock = blockIndex;
    Platform::Trace::Emit("tutorial_block", {{"completed", blockIndex}});
    if (CoreManager* core = ExistingCoreManager())
        core->C_SetLastCompletedTutorialBlock(blockIndex);
    else
        Platform::Log::Warning(K_TAG, "no connection; completed block not sent");
}

void TutorialManager::CompleteTutorial() {
    // The flag is lowered first, whether or not the completion can be sent, so being offline does
    // not leave the tutorial's restrictions on.
    GlobalInfo::GetInstance().IsTutorialInProcess = false;
    Platform::Trace::Emit("tutorial_block", {{"tutorial_done", true}});
    if (CoreManager* core = ExistingCoreManager())
        core->C_CompleteTutorial();
    else
        Platform::Log::Warning(K_TAG, "no connection; tutorial completion not sent");
}

// Any index other than 0 or 1, negative ones included, gives the default weapon list.
const std::vector<int>& TutorialManager::GetInventoryItemTypeList(int index) const {
    if (index == 0)
        return firstItemList;
    if (index == 1)
        return secondItemList;
    return defaultWeapon;
}

void TutorialManager::MarkInventoryItem(int inventoryListIndex) {
    const std::vector<int>& ids = GetInventoryItemTypeList(inventoryListIndex);
    // The inventory's order decides, not the id list's: with list 0, if item 17 is sorted before
    // item 13 and has a tile, 17 is marked.
    for (const SortingItemHelper& item : CharacterManager::Player.SortedInventoryList) {
        if (std::find(ids.begin(), ids.end(), item.ItemExcelId) == ids.end())
            continue;
        // An item without a tile lets the walk go on to the next one.
        InventoryItemButton* tile = FirstTagged<InventoryItemButton>(
            InventoryItemButton::K_TAG,
            [&](const InventoryItemButton& t) { return t.ItemInfoExcelId == item.ItemExcelId; });
        if (!tile)
            continue;
        Mark(tile->m_tutorialArrow.Get(), EArrowDirection::UP, tile->m_iconRect.Get());
        return;
    }
    Platform::Log::Warning(
        K_TAG, "no inventory tile of list " + std::to_string(inventoryListIndex) + " to mark");
}

void TutorialManager::MarkShopChestSectionSlot(int sectionSlot) {
    ShopChestsSectionSlot* slot = FirstTagged<ShopChestsSectionSlot>(
        ShopChestsSectionSlot::K_TAG, [sectionSlot](const ShopChestsSectionSlot& s) {
            // The parsed number is optional, so a slot whose text is not a number matches nothing,
            // not even a request for slot 0.
            const auto number = Platform::Loose::ParseInt(s.slot);
            return number && *number == sectionSlot;
        });
    if (!slot) {
        Platform::Log::Warning(K_TAG,
                               "no shop chest slot " + std::to_string(sectionSlot) + " to mark");
        return;
    }
    Mark(slot->tutorialArrow.Get(), EArrowDirection::UP, slot->buyButtonRect.Get());
}

void TutorialManager::MarkCampaignNodeBlock(int nodeExcelId) {
    NodeBlockUI* block =
        FirstTagged<NodeBlockUI>(NodeBlockUI::K_TAG, [nodeExcelId](const NodeBlockUI& b) {
            // Blocks without node data are passed over before their id is read.
            return b.NodeData() && b.NodeData()->ExcelId() == nodeExcelId;
        });
    if (!block) {
        Platform::Log::Warning(K_TAG,
                               "no map block of node " + std::to_string(nodeExcelId) + " to mark");
        return;
    }
    // The frame is held as a plain object, so its rectangle is fetched here. If either is absent,
    // Mark gets null and moves only the arrow.
    Platform::GameObject* frame = block->m_imageFrame.Get();
    Mark(block->m_tutorialArrowNode.Get(), EArrowDirection::DOWN,
         frame ? frame->GetComponent<Platform::RectTransform>().Get() : nullptr);
}

}  // namespace Korvane
