/*
 * Shows the chest offers as sections, with a shortcut button, a title and a row of slots for each,
 * and reuses these rows between replies. Awake fills the pools; while the page is enabled it
 * listens for the server's chest info. FillInfo first returns the old rows to the pools, then
 * checks each record and has AddSection take rows out again. The maps by section id hold the rows
 * in use, so a row belongs either to a map or to a pool; slots in use are held by their section's
 * content.
 */
#include "menu/shop/ShopSectionChests.h"

#include <nlohmann/json.hpp>

#include "connection/ConnectionManager.h"
#include "connection/CoreManager.h"
#include "foundation/localization/LocalizationManager.h"
#include "foundation/ui/CurrenciesUI.h"
#include "foundation/ui/SceneReferences.h"
#include "foundation/ui/ScrollRectController.h"
#include "foundation/util/TextCase.h"
#include "menu/shop/ChestRecord.h"
#include "menu/shop/ShopChestsSectionSlot.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Loose.h"
#include "platform/ui/Button.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIFactory.h"

namespace Korvane {
namespace {

constexpr const char* kTag = "ShopSectionChests";

// Parks a pooled row, inactive, under parent.
template <class T>
void Park(const Platform::Ref<T>& row, Platform::GameObject& parent) {
    // Lets callers pass references whose object is gone.
    if (!row)
        return;
    row->GetGameObject().SetActive(false);
    row->GetGameObject().GetTransform().SetParent(&parent.GetTransform(), false);
}

// Takes the oldest living row and drops empty references met on the way: a pool of {empty, A, B}
// returns A and keeps {B}. An empty result means the pool has run out, and the caller then makes a
// new row.
template <class T>
Platform::Ref<T> TakeFrom(std::vector<Platform::Ref<T>>& pool) {
    while (!pool.empty()) {
        auto row = pool.front();
        pool.erase(pool.begin());
        if (row)
            return row;
    }
    return {};
}

}  // namespace

void ShopChestsSectionTitle::SetName(const std::string& literal) {
    if (text)
        text->SetText(ChestRecord::UpperLocalized(literal));
}

Platform::RectTransform* ShopChestsSectionTitle::GetRectTransform() const {
    return GetGameObject().GetComponent<Platform::RectTransform>().Get();
}

// Called again on each reuse. The press handler reads sectionId at the time of the press, so a
// button from the pool answers for its new section without a new handler.
void ShopChestsShortcutButton::SetValues(ShopSectionChests* owner, int id,
                                         const std::string& literal) {
    shopSectionChests = Platform::Ref<ShopSectionChests>(owner);
    sectionId = id;
    if (text)
        text->SetText(ChestRecord::UpperLocalized(literal));
}

void ShopChestsShortcutButton::OnButtonPressed() {
    if (ShopSectionChests* owner = shopSectionChests.Get())
        owner->ScrollToSection(sectionId, ShopSectionChests::K_SHORTCUT_SCROLL_SECONDS);
}

// Adds one slot per record, in the order of the list. The pool parameter is not used, because the
// owner's TakeSlot draws from its own pool; without an owner nothing can be added. Slots are
// appended, so ClearSlots must have emptied slotsList before the content is filled again.
void ShopChestsSectionContent::SetValues(ShopSectionChests* owner, const Json& slots,
                                         SlotPool& /*slotsPool*/) {
    shopSectionChests = Platform::Ref<ShopSectionChests>(owner);
    if (!owner)
        return;
    for (const auto& record : slots) {
        auto slot = owner->TakeSlot(GetGameObject());
        (void)slot->SetValues(this, record);
        ServerFilledInfoSection::SetTransformValues(slot->GetGameObject().GetTransform(),
                                                    GetGameObject().GetTransform());
        // Shown last, once it has its values and its place.
        slot->GetGameObject().SetActive(true);
        slotsList.push_back(slot);
    }
}

// Gives the slots back for use by any section. They stay parked below this content's object,
// inactive, until TakeSlot moves them to another parent. References that have become empty are
// dropped rather than pooled.
void ShopChestsSectionContent::ClearSlots(SlotPool& slotsPool) {
    for (auto& slot : slotsList) {
        if (!slot)
            continue;
        Park(slot, GetGameObject());
        slotsPool.push_back(slot);
    }
    slotsList.clear();
}

// A single section is not refreshed by itself; the request goes to the owner, which resets the
// whole list.
void ShopChestsSectionContent::SectionNeedsRefresh() {
    if (ShopSectionChests* owner = shopSectionChests.Get())
        owner->ResetAndShow();
}

// Makes a stock of rows in advance so that the first reply finds them ready. The two constants are
// no upper limits: when a pool is empty, AddSection and TakeSlot make more.
void ShopSectionChests::Awake() {
    for (int i = 0; i < K_ROWS_AHEAD; ++i) {
        shortcutPool.push_back(MakeShortcut());
        titlePool.push_back(MakeTitle());
        contentPool.push_back(MakeContent());
    }
    for (int i = 0; i < K_SLOTS_AHEAD; ++i) slotsPool.push_back(MakeSlot(GetGameObject()));
}

void ShopSectionChests::OnEnable() {
    // Registered only while the page is enabled, so a hidden page does not react to replies. The
    // handler holds a Ref and tests it before the call.
    m_listener = CoreManager::ShopChestsInfoReceived.Add(
        [self = Platform::Ref<ShopSectionChests>(*this)](const Json& info, const std::string& tag) {
            if (self)
                self->InfoUpdated(info, tag);
        });
    SceneReferences* refs = SceneReferences::Instance();
    if (CurrenciesUI* bar = refs ? refs->currenciesUI.Get() : nullptr)
        bar->SetLayout(EInfoButtonLayout::SHOP_CHESTS);
}

void ShopSectionChests::OnDisable() {
    CoreManager::ShopChestsInfoReceived.Remove(m_listener);
    // Forgets the removed listener's id, so it is not kept past its use.
    m_listener = 0;
}

// Only sends the request. The answer comes separately, through the ShopChestsInfoReceived
// listener, so nothing on the page changes here.
void ShopSectionChests::AskServerForInfo() {
    ConnectionManager* manager = ConnectionManager::Instance();
    CoreManager* core = manager ? manager->GetCoreManager() : nullptr;
    if (!core) {
        Platform::Log::Warning(kTag, "no connection; the chests are not asked for");
        return;
    }
    core->C_GetShopChestsInfo();
}

// The old rows go before the reply is checked, so a reply that is not a list leaves the page empty
// instead of showing outdated offers. A bad record costs only its own section; the loop goes on
// with the next.
void ShopSectionChests::FillInfo(const Json& replyInfo, const std::string& /*tag*/) {
    ClearPreviousData();
    if (!replyInfo.is_array()) {
        Platform::Log::Warning(kTag, "the chest sections are not a list; none shown");
        return;
    }
    for (const auto& section : replyInfo) {
        const Json* idValue = Platform::Loose::Find(section, "section_id");
        // Goes through text instead of demanding a JSON number. A missing key, or text that
        // ParseInt cannot read, leaves id empty.
        const auto id =
            idValue ? Platform::Loose::ParseInt(Platform::Loose::ToText(*idValue)) : std::nullopt;
        if (!id) {
            Platform::Log::Warning(kTag, "a chest section without a readable id; skipped");
            continue;
        }
        // A repeat would overwrite the map entries and leave the first rows on screen with nothing
        // to return them to the pools. Ids 3, 5, 3 therefore give two sections, and the first 3
        // wins.
        if (contentsById.count(*id)) {
            Platform::Log::Warning(kTag, "chest section " + std::to_string(*id) +
                                             " appears twice; the repeat is skipped");
            continue;
        }
        AddSection(*id, Platform::Loose::GetText(section, "section_literal", ""),
                   Platform::Loose::GetList(section, "section_slots"));
    }
}

// Expects an id that is not in the maps yet, which FillInfo checks. The three rows are each filled
// and placed before they are activated, then entered in their map so that ClearPreviousData can
// find them.
void ShopSectionChests::AddSection(int id, const std::string& literal, const Json& slots) {
    // Without containers of their own, the rows go directly below this object.
    Platform::GameObject* bar = shortcuts ? shortcuts.Get() : &GetGameObject();
    Platform::GameObject* list =
        contentVerticalLayout ? contentVerticalLayout.Get() : &GetGameObject();

    auto shortcut = TakeFrom(shortcutPool);
    if (!shortcut)
        shortcut = MakeShortcut();
    shortcut->SetValues(this, id, literal);
    SetTransformValues(shortcut->GetGameObject().GetTransform(), bar->GetTransform());
    shortcut->GetGameObject().SetActive(true);
    shortcutsById[id] = shortcut;

    // Title and content go into the same list, title first, so the heading comes before its slots.
    auto title = TakeFrom(titlePool);
    if (!title)
        title = MakeTitle();
    title->SetName(literal);
    SetTransformValues(title->GetGameObject().GetTransform(), list->GetTransform());
    title->GetGameObject().SetActive(true);
    titlesById[id] = title;

    auto content = TakeFrom(contentPool);
    if (!content)
        content = MakeContent();
    SetTransformValues(content->GetGameObject().GetTransform(), list->GetTransform());
    // Filled while the content is still inactive; rows from the pool and new ones both arrive that
    // way.
    content->SetValues(this, slots, slotsPool);
    content->GetGameObject().SetActive(true);
    contentsById[id] = content;
}

// Empties the three maps into the pools. Rows are hidden and kept, not destroyed, so the next
// reply can use them again. Calling it with nothing shown does no harm, as the loops then have
// nothing to do.
void ShopSectionChests::ClearPreviousData() {
    for (auto& [id, shortcut] : shortcutsById) {
        Park(shortcut, GetGameObject());
        if (shortcut)
            shortcutPool.push_back(shortcut);
    }
    shortcutsById.clear();
    for (auto& [id, title] : titlesById) {
        Park(title, GetGameObject());
        if (title)
            titlePool.push_back(title);
    }
    titlesById.clear();
    for (auto& [id, content] : contentsById) {
        if (!content)
            continue;
        // The slots go back first, so the content enters the pool with an empty slotsList;
        // otherwise its next section would start with the old slots.
        content->ClearSlots(slotsPool);
        Park(content, GetGameObject());
        contentPool.push_back(content);
    }
    contentsById.clear();
}

void ShopSectionChests::ScrollToSection(int id, float time) {
    auto it = titlesById.find(id);
    // Covers an id that is not in the current reply as well as a title whose object is gone.
    if (it == titlesById.end() || !it->second)
        return;
    if (ScrollRectController* scroll = scrollRectController.Get())
        scroll->SnapTo(it->second->GetRectTransform(), time);
}

// A pooled slot still hangs below the content that last used it, so it must be moved to the new
// parent; a new one is created there directly.
Platform::Ref<ShopChestsSectionSlot> ShopSectionChests::TakeSlot(Platform::GameObject& parent) {
    auto slot = TakeFrom(slotsPool);
    if (!slot)
        return MakeSlot(parent);
    slot->GetGameObject().GetTransform().SetParent(&parent.GetTransform(), false);
    return slot;
}

// The press handler is added once, here, and stays with the button through every reuse. Added in
// SetValues instead, it would pile up and one press would run it several times.
Platform::Ref<ShopChestsShortcutButton> ShopSectionChests::MakeShortcut() {
    using namespace Platform;
    // One counter numbers all kinds of rows, so the names stay distinct: in Awake, Shortcut3 is
    // followed by Title4 and Content5.
    auto button =
        UIFactory::CreateButton("Shortcut" + std::to_string(m_made++),
                                Ref<GameObject>(GetGameObject()), "GUI/Tab", "", {220, 80});
    auto shortcut = button->GetGameObject().AddComponent<ShopChestsShortcutButton>();
    shortcut->text = button->GetGameObject().GetComponentInChildren<Text>();
    button->onClick.AddPersistentListener([shortcut] {
        if (shortcut)
            shortcut->OnButtonPressed();
    });
    button->GetGameObject().SetActive(false);
    return shortcut;
}

Platform::Ref<ShopChestsSectionTitle> ShopSectionChests::MakeTitle() {
    using namespace Platform;
    auto object = UIFactory::CreateRect("Title" + std::to_string(m_made++),
                                        Ref<GameObject>(GetGameObject()), {1000, 70});
    auto title = object->AddComponent<ShopChestsSectionTitle>();
    title->text = UIFactory::CreateText("Text", object, "", 36);
    object->SetActive(false);
    return title;
}

// Makes an empty row whose layout group sets its slots side by side, 20 apart. The slots come
// later, in SetValues.
Platform::Ref<ShopChestsSectionContent> ShopSectionChests::MakeContent() {
    using namespace Platform;
    auto object = UIFactory::CreateRect("Content" + std::to_string(m_made++),
                                        Ref<GameObject>(GetGameObject()), {1000, 540});
    object->AddComponent<HorizontalLayoutGroup>()->spacing = 20;
    auto content = object->AddComponent<ShopChestsSectionContent>();
    object->SetActive(false);
    return content;
}

Platform::Ref<ShopChestsSectionSlot> ShopSectionChests::MakeSlot(Platform::GameObject& parent) {
    return ShopChestsSectionSlot::Create(Platform::Ref<Platform::GameObject>(parent),
                                         "Slot" + std::to_string(m_made++));
}

// Builds the page below root: a shortcut bar on top and a vertical scroll view under it. The list
// is separate from the tab's own object, where unused rows are parked, so these do not mix with
// the rows on show.
Platform::Ref<ShopSectionChests> ShopSectionChests::AddTo(
    const Platform::Ref<Platform::GameObject>& root) {
    using namespace Platform;
    auto tab = root->AddComponent<ShopSectionChests>();
    // The shop lies over the top menu: the bar stays below its buttons and
    // its open/close arrow, which it would otherwise take the taps of.
    auto bar = UIFactory::CreateRect("Shortcuts", root, {1000, 90});
    bar->AddComponent<HorizontalLayoutGroup>()->spacing = 10;
    UIFactory::RectOf(bar)->SetAnchoredPosition({0, 265});
    tab->shortcuts = bar;
    auto view = UIFactory::CreateRect("Scroll", root, {1000, 655});
    // Measured from the centres, the view reaches from -439.5 to 215.5 and the bar from 220 to
    // 310, so they do not overlap. A change to one height or position needs the other checked.
    UIFactory::RectOf(view)->SetAnchoredPosition({0, -112});
    auto list = UIFactory::CreateRect("List", view, {1000, 655});
    list->AddComponent<VerticalLayoutGroup>()->spacing = 10;
    tab->contentVerticalLayout = list;
    auto scrollRect = view->AddComponent<ScrollRect>();
    // The list is what moves and the view is the window it moves behind.
    scrollRect->SetContent(UIFactory::RectOf(list));
    scrollRect->SetViewport(UIFactory::RectOf(view));
    scrollRect->SetHorizontal(false);
    scrollRect->SetVertical(true);
    auto scroll = view->AddComponent<ScrollRectController>();
    scroll->scrollRect = scrollRect;
    scroll->snapOnEnable = ScrollRectController::Dimesion2D::Default;
    scroll->contentPanel = Ref<RectTransform>(UIFactory::RectOf(list));
    scroll->viewPortRectTransform = Ref<RectTransform>(UIFactory::RectOf(view));
    return tab;
}

}  // namespace Korvane
