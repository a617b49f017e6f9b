#pragma once
// A pop-up listing item definitions with one number each (the chance of
// each item a reward can give): its rows are made once, hidden, and filled
// from the server's two parallel lists.
//
//   chances->FillInfoData({{"item_definition_excel_id_list", {"1000", "1006"}},
//                          {"chance_list", {"60", "40"}}});

#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/core/Component.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace Korvane {

class ItemTypeIcon;

// One row: the definition's type icon and its name with the number.
class EquipmentInfoEntry : public Platform::Component {
public:
    Platform::Ref<ItemTypeIcon> m_icon;
    Platform::Ref<Platform::Text> m_itemText;

    // A definition the catalogues lack keeps its name and number, without
    // colour or icon (logged).
    void FillInfo(int itemDefinitionExcelId, int number);
};

class EquipmentChanceInfoUI : public Platform::Component {
public:
    using Json = nlohmann::ordered_json;

    // The row template's key ("Icon" and "Text" under an EquipmentInfoEntry).
    static constexpr const char* K_ENTRY_TEMPLATE = "Items/EquipmentInfoEntry";
    static void RegisterEntryTemplate();

    int m_maxEntries = 100;
    std::string m_entryTemplate = K_ENTRY_TEMPLATE;
    Platform::Ref<Platform::RectTransform> m_content;
    std::vector<Platform::Ref<EquipmentInfoEntry>> m_entriesList;

    // Rows for the ids, at most m_maxEntries; an element that is no number
    // reads -1, a missing number too (logged).
    void FillInfoData(const Json& data);
    void OnAcceptClick();

protected:
    void Awake() override;
    void OnDisable() override;
};

}  // namespace Korvane
