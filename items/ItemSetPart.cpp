/*
 * Shows one set piece for a fighter: clears the picture, loads the new one, then marks whether the
 * fighter owns and wears the item. SetItemDef stores the results that AppendUIState later reports.
 */
#include "items/ItemSetPart.h"

#include "combat/FightCharacter.h"
#include "foundation/data/ItemDefinitionsDatabase.h"
#include "foundation/util/Constants.h"
#include "items/ItemPictures.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace Korvane {
namespace {

constexpr const char* kTag = "ItemSetPart";

}  // namespace

Platform::Task<void> ItemSetPart::SetItemDef(Platform::Ref<FightCharacter> fighter,
                                             int definitionExcelId) {
    // Each call takes a new number; after the load, a call whose number is no longer the newest
    // leaves the picture and marks to its successor.
    const int request = ++m_request;
    m_definition = definitionExcelId;
    if (image)
        image->SetSprite("");
    std::shared_ptr<ItemDef> def = ItemDefinitionsDatabase::Find(definitionExcelId);
    if (!def) {
        Platform::Log::Warning(kTag,
                               "unknown item definition " + std::to_string(definitionExcelId));
        co_return;
    }
    const std::string key =
        std::string(Constants::K_PREVIEWS_PATH) + "gui_" + def->resourceName + ".png";
    std::optional<std::string> sprite = co_await ItemPictures::LoadSprite(key);
    if (request != m_request)
        co_return;
    // A failed load leaves the picture empty, but the marks below are still set.
    if (sprite && image)
        image->SetSprite(*sprite);
    // Resolved after the load, so the marks match the inventory at that moment. Without a fighter
    // both are false and the piece gets materialIfNotInInventory.
    const FightCharacter* wearer = fighter.Get();
    m_owned = wearer && wearer->InventoryContainsItemDef(definitionExcelId);
    m_worn = wearer && wearer->IsItemDefEquipped(definitionExcelId);
    if (image)
        image->SetMaterial(m_owned ? "" : materialIfNotInInventory);
    if (frame)
        frame->SetActive(m_worn);
}

void ItemSetPart::AppendUIState(std::string& line) const {
    Platform::UIState::Field(line, "definition", m_definition);
    Platform::UIState::Field(line, "owned", m_owned);
    Platform::UIState::Field(line, "worn", m_worn);
}

}  // namespace Korvane
