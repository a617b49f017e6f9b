/*
 * Announces a queue of received items, one pop-up view at a time. ShowListOneByOne stores the list
 * and shows the first item that can be shown; each press of Continue moves on through ShowNext.
 * Entries leave the queue before they are shown, so Pending holds only what is still to come. When
 * ShowNext finds nothing more, Continue fires the close signal.
 */
#include "items/ItemObtained.h"

#include <nlohmann/json.hpp>

#include "combat/FightCharacter.h"
#include "combat/IMainMenuPresence.h"
#include "foundation/sound/SoundManager.h"
#include "foundation/ui/ScreenTypeInfo.h"
#include "foundation/ui/SignalBus.h"
#include "foundation/ui/Signals.h"
#include "items/CurrencyObtained.h"
#include "items/InventoryItemButton.h"
#include "items/InventoryScreens.h"
#include "items/InventoryUI.h"
#include "platform/core/Log.h"
#include "platform/core/Loose.h"
#include "platform/core/Transform.h"
#include "platform/ui/Tween.h"

namespace Korvane {
namespace {

constexpr const char* kTag = "ItemObtained";

// Static because Pending returns a reference, which must stay valid after the call even when no
// list was ever stored.
const nlohmann::ordered_json& EmptyList() {
    static const nlohmann::ordered_json empty = nlohmann::ordered_json::array();
    return empty;
}

// The menu's fighter, whose record holds the inventory.
FightCharacter* MenuFighter() {
    // The inventory's own fighter is preferred; the main menu's is used when any link of that
    // chain is missing. The result may be null.
    if (InventoryScreens* screens = InventoryScreens::Instance())
        if (InventoryUI* inventory = screens->inventoryUI.Get())
            if (FightCharacter* fighter = inventory->m_fightChar.Get())
                return fighter;
    IMainMenuPresence* menu = IMainMenuPresence::GetInstance();
    return menu ? menu->GetMenuFighter() : nullptr;
}

}  // namespace

// Defined here because the header only forward-declares the JSON type, and the unique_ptr needs
// the complete type to delete it.
ItemObtained::ItemObtained() = default;
ItemObtained::~ItemObtained() = default;

void ItemObtained::Register() {
    IItemObtained::SetInstance(this, *this);
}

void ItemObtained::Awake() {
    Register();
}

void ItemObtained::OnDestroy() {
    IItemObtained::ClearInstance(this);
}

void ItemObtained::OnEnable() {
    SignalBus<SignalScreenShow>::Fire(SignalScreenShow{screenInfo});
}

const nlohmann::ordered_json& ItemObtained::Pending() const {
    return m_pending ? *m_pending : EmptyList();
}

void ItemObtained::ShowListOneByOne(const nlohmann::ordered_json& list) {
    // The list is copied, so the caller need not keep it. A new list replaces whatever was still
    // waiting, and a value that is no list becomes an empty queue.
    m_pending = std::make_unique<nlohmann::ordered_json>(
        Platform::Loose::IsList(list) ? list : nlohmann::ordered_json::array());
    ShowNext();
}

bool ItemObtained::ShowNext() {
    while (m_pending && !m_pending->empty()) {
        // A copy, not a reference, since the erase below would leave a reference dangling. With
        // entries lacking an id, naming "a" (not held) and naming "b" (held), one call drops the
        // first two, shows "b" and returns true; the next call returns false.
        const nlohmann::ordered_json entry = m_pending->front();
        m_pending->erase(m_pending->begin());
        if (!Platform::Loose::Has(entry, "item_id")) {
            Platform::Log::Warning(kTag, "an item reward without \"item_id\" was dropped");
            continue;
        }
        const std::string id = Platform::Loose::GetText(entry, "item_id", "");
        if (!id.empty() && Show(id))
            return true;
    }
    return false;
}

bool ItemObtained::Show(const std::string& itemId) {
    FightCharacter* fighter = MenuFighter();
    InventoryItemButton* tile = inventoryItemButton.Get();
    // Checked before anything is activated, so a refused item leaves the window as it was and
    // ShowNext can go on to the next entry.
    if (!fighter || !fighter->GetInventoryItemFromMongoID(itemId)) {
        Platform::Log::Warning(kTag, "item " + itemId + " is not held; not shown");
        return false;
    }
    if (tile) {
        tile->Initialize(fighter, itemId, {});
        tile->EnableButton();
    }
    GetGameObject().SetActive(true);
    if (SoundManager* sound = SoundManager::GetInstance())
        sound->PlayFX(K_SHOW_SOUND, false, 1.0f, EVolumeType::GUI);
    if (Platform::Transform* window = windowTransform.Get()) {
        // The scale is reset for each item, so the bounce starts from the same size even when the
        // window is still enlarged from the previous one.
        window->SetLocalScale(glm::vec3(CurrencyObtained::K_START_SCALE));
        Platform::Tweens::Scale(
            *window, glm::vec3(CurrencyObtained::K_START_SCALE * CurrencyObtained::K_SCALE_FACTOR),
            CurrencyObtained::K_POP_SECONDS)
            .SetEase(Platform::Ease::OutBounce);
    }
    return true;
}

void ItemObtained::ContinueButtonPress() {
    if (!ShowNext())
        SignalBus<SignalScreenClose>::Fire(SignalScreenClose{});
}

// The inventory opens on the shown item's tab; the pop-up stays.
void ItemObtained::InventoryButtonPress() {
    InventoryScreens* screens = InventoryScreens::Instance();
    InventoryUI* inventory = screens ? screens->inventoryUI.Get() : nullptr;
    const InventoryItemButton* tile = inventoryItemButton.Get();
    if (!inventory || !tile)
        return;
    inventory->GetGameObject().SetActive(true);
    // The tab follows the item on the tile. An item that is neither armour nor weapon still opens
    // the inventory, but no tab is chosen here.
    if (tile->IsArmor()) {
        inventory->OnInventoryTabButtonPressed(EInventoryTab::ARMOR);
        inventory->ChangeTab(EInventoryTab::ARMOR);
    } else if (tile->IsWeapon()) {
        inventory->OnInventoryTabButtonPressed(EInventoryTab::WEAPONS);
        inventory->ChangeTab(EInventoryTab::WEAPONS);
    }
}

}  // namespace Korvane
