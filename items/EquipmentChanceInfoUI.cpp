/*
 * Fills a fixed set of rows from two parallel lists, ids and numbers, matched by position. Awake
 * makes the rows once from a registered template and keeps them hidden; FillInfoData must come
 * after it, since it reuses those rows and makes none. Each row's FillInfo then looks up the
 * definition for its colour and icon. Filling does not open the pop-up: its own object's active
 * state is left alone.
 */
#include "items/EquipmentChanceInfoUI.h"

#include <nlohmann/json.hpp>

#include "foundation/data/ItemDefinitionsDatabase.h"
#include "foundation/localization/LocalizationManager.h"
#include "items/ItemIndexCard.h"
#include "items/ItemTypeIcon.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Loose.h"
#include "platform/ui/Prefabs.h"
#include "platform/ui/UIFactory.h"

namespace Korvane {
namespace {

using namespace Platform;

constexpr const char* kTag = "EquipmentChanceInfoUI";

// The list's elements as numbers: -1 for one that is no number.
std::vector<int> Numbers(const EquipmentChanceInfoUI::Json& data, const char* key) {
    std::vector<int> out;
    const EquipmentChanceInfoUI::Json* list = data.is_object() ? Loose::Find(data, key) : nullptr;
    // A missing key reads as empty without a warning; a value of the wrong kind is logged.
    if (!list)
        return out;
    if (!list->is_array()) {
        Log::Warning(kTag, std::string("\"") + key + "\" is not a list; read as empty");
        return out;
    }
    for (const auto& element : *list) {
        const std::optional<int> value = Loose::ParseInt(Loose::ToText(element));
        if (!value)
            Log::Warning(kTag, std::string("an element of \"") + key + "\" is no number");
        // A bad element keeps its place because the lists are matched by index: "1000", "x",
        // "1006" gives 1000, -1, 1006, and the third number still meets the third id.
        out.push_back(value.value_or(-1));
    }
    return out;
}

void BuildEntry(GameObject& root) {
    RectTransform::Require(root)->SetSizeDelta({700, 70});
    Ref<GameObject> self(root);
    auto entry = root.AddComponent<EquipmentInfoEntry>();
    auto icon = UIFactory::CreateImage("Icon", self, "", {60, 60});
    icon->GetRectTransform()->SetAnchoredPosition({-300, 0});
    auto type = icon->GetGameObject().AddComponent<ItemTypeIcon>();
    type->m_itemIcon = icon;
    // One path per type number from 0 up to and including HEAVY_HAMMER, so index i holds type_i; a
    // type numbered higher gets no path here.
    for (int i = 0; i <= static_cast<int>(ERawItemType::HEAVY_HAMMER); ++i)
        type->m_itemSprites.push_back("GUI/ItemTypes/type_" + std::to_string(i));
    entry->m_icon = type;
    entry->m_itemText = UIFactory::CreateText("Text", self, "", 28, {560, 60});
    entry->m_itemText->GetRectTransform()->SetAnchoredPosition({60, 0});
}

}  // namespace

void EquipmentInfoEntry::FillInfo(int itemDefinitionExcelId, int number) {
    const std::string id = std::to_string(itemDefinitionExcelId);
    std::shared_ptr<ItemDef> def = ItemDefinitionsDatabase::Find(itemDefinitionExcelId);
    if (!def)
        Log::Warning(kTag, "unknown item definition " + id);
    if (m_itemText) {
        if (def)
            m_itemText->SetColor(ItemIndexCard::RarityColor(static_cast<int>(def->rarity)));
        // The name comes from the id, not the definition, so it works without one: id 1000 with 60
        // looks up #item_name_1000 and adds " x60".
        m_itemText->SetText(
            Localization::LocalizationManager::GetLocalizedValue("#item_name_" + id) + " x" +
            std::to_string(number));
    }
    if (def && m_icon)
        m_icon->Fill(def->rawItemType, false);
}

void EquipmentChanceInfoUI::RegisterEntryTemplate() {
    Prefabs::Register(K_ENTRY_TEMPLATE, BuildEntry);
}

void EquipmentChanceInfoUI::Awake() {
    GetGameObject().SetActive(false);
    // Only the default template is registered on demand; another key has to be registered before
    // Awake runs.
    if (m_entryTemplate == K_ENTRY_TEMPLATE && !Prefabs::Has(K_ENTRY_TEMPLATE))
        RegisterEntryTemplate();
    Transform* parent = m_content ? &m_content->GetTransform() : &GetTransform();
    for (int i = 0; i < m_maxEntries; ++i) {
        auto row = Prefabs::Instantiate(m_entryTemplate, parent);
        auto entry = row ? row->GetComponent<EquipmentInfoEntry>() : Ref<EquipmentInfoEntry>();
        if (!entry) {
            Log::Error(kTag, "row template \"" + m_entryTemplate + "\" makes no row");
            if (row)
                Destroy(*row);
            // One failure ends the loop, so a bad key is logged once and not m_maxEntries times.
            break;
        }
        row->GetTransform().SetLocalScale(glm::vec3(1.0f));
        row->SetActive(false);
        m_entriesList.push_back(entry);
    }
}

void EquipmentChanceInfoUI::FillInfoData(const Json& data) {
    // Hidden first so that rows of a longer earlier list do not stay below a shorter new one.
    for (const auto& entry : m_entriesList)
        if (entry)
            entry->GetGameObject().SetActive(false);
    const std::vector<int> ids = Numbers(data, "item_definition_excel_id_list");
    const std::vector<int> numbers = Numbers(data, "chance_list");
    if (numbers.size() != ids.size())
        Log::Warning(kTag, std::to_string(ids.size()) + " ids with " +
                               std::to_string(numbers.size()) + " numbers");
    if (ids.size() > m_entriesList.size())
        Log::Warning(kTag, std::to_string(ids.size()) + " ids; " +
                               std::to_string(m_entriesList.size()) + " shown");
    // The ids decide the count: with 3 ids and 2 numbers the third row shows x-1, and surplus
    // numbers are ignored.
    for (size_t i = 0; i < ids.size() && i < m_entriesList.size(); ++i) {
        EquipmentInfoEntry* entry = m_entriesList[i].Get();
        if (!entry)
            continue;
        entry->FillInfo(ids[i], i < numbers.size() ? numbers[i] : -1);
        entry->GetGameObject().SetActive(true);
    }
}

void EquipmentChanceInfoUI::OnAcceptClick() {
    GetGameObject().SetActive(false);
}

void EquipmentChanceInfoUI::OnDisable() {
    // Disabling the list alone hides the pop-up too.
    if (GetGameObject().ActiveSelf())
        GetGameObject().SetActive(false);
}

}  // namespace Korvane
