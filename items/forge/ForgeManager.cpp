/*
 * Runs the screen on which a player puts together an item and has the server make it. Choice
 * handlers each store one part of the design in shared fields, then redraw the preview or recount
 * the price. The forge button checks the design, asks for confirmation and sends one command; the
 * reply either starts the hammering game and clears the design, or shows the reason for refusal.
 * One flag, taken at the click, blocks a second command until the first has ended. Server
 * listeners live from enabling to disabling, so closing must also drop whatever was still awaited.
 */
#include "items/forge/ForgeManager.h"

#include <algorithm>
#include <cctype>

#include <nlohmann/json.hpp>

#include "connection/ConnectionManager.h"
#include "connection/CoreManager.h"
#include "foundation/data/CharacterManager.h"
#include "foundation/data/ItemDef.h"
#include "foundation/localization/LocalizationManager.h"
#include "foundation/localization/Localized.h"
#include "foundation/sound/SoundManager.h"
#include "foundation/ui/CurrenciesUI.h"
#include "foundation/ui/CurrencyAmount.h"
#include "foundation/ui/IShopScreen.h"
#include "foundation/ui/MessageBox.h"
#include "foundation/ui/SceneReferences.h"
#include "foundation/ui/ScreenControllerUI.h"
#include "foundation/ui/ScreenTypeInfo.h"
#include "foundation/ui/SetShown.h"
#include "foundation/ui/SetText.h"
#include "foundation/ui/SignalBus.h"
#include "foundation/ui/Signals.h"
#include "foundation/ui/YesNoBoxUI.h"
#include "foundation/util/TextReplace.h"
#include "items/InventoryUI.h"
#include "items/forge/ForgeCritChance.h"
#include "items/forge/ForgeEffect.h"
#include "items/forge/ForgeItemButton.h"
#include "items/forge/ForgeLooks.h"
#include "items/forge/ForgeMinigameUI.h"
#include "items/forge/ForgeOptionRows.h"
#include "items/forge/ForgePreview.h"
#include "items/forge/ForgeRarity.h"
#include "menu/DropDownMenuUI.h"
#include "menu/shop/ShopGemsPopUp.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Loose.h"
#include "platform/core/Trace.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Layout.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

namespace Korvane {
namespace {

using Platform::Ref;
constexpr const char* kTag = "ForgeManager";

void PlayClick(std::string_view label) {
    if (SoundManager* sound = SoundManager::GetInstance())
        sound->PlayFX(label, false, 1.0f, EVolumeType::GUI);
}

// An empty string counts as blank too, since all_of holds for an empty range. The unsigned char
// parameter matters: isspace is undefined for the negative values a plain char can hold.
bool IsBlank(const std::string& text) {
    return std::all_of(text.begin(), text.end(),
                       [](unsigned char c) { return std::isspace(c) != 0; });
}

// Gives null, after logging the command's name, when there is no connection. Callers must test the
// result and undo whatever they had reserved for the command.
CoreManager* Core(std::string_view what) {
    ConnectionManager* manager = ConnectionManager::Instance();
    CoreManager* core = manager ? manager->GetCoreManager() : nullptr;
    if (!core)
        Platform::Log::Error(kTag, "no connection; " + std::string(what) + " not sent");
    return core;
}

void SetCurrenciesLayout(EInfoButtonLayout layout) {
    if (SceneReferences* references = SceneReferences::Instance())
        if (CurrenciesUI* bar = references->currenciesUI.Get())
            bar->SetLayout(layout);
}

// The gems pop-up, where the player buys what a forge lacks; the shop's
// gems tab in a scene without one.
void OpenGemsOffer() {
    // The shop is tried only when the pop-up reports that it did not open.
    if (ShopGemsPopUp::Open())
        return;
    if (IShopScreen* shop = IShopScreen::GetInstance())
        shop->Show(0);
}

// Takes localisation keys, not finished text: the message is looked up here.
void Notice(std::string_view messageKey, MessageBox::ButtonAction action = nullptr) {
    MessageBox::ShowMessageBox(Localized("#notice", Localization::ChangeCase::Uppercase),
                               Localized(messageKey), Localized("#OK"), EColor::BLUE,
                               std::move(action));
}

// Adds to the total of the matching currency and leaves the other alone; a price in a third
// currency changes neither.
void AddPrice(Currency currency, int price, int& runes, int& gems) {
    if (currency == Currency::Runes)
        runes += price;
    else if (currency == Currency::Gems)
        gems += price;
}

// A zero total hides the amount instead of showing 0. The old number then stays in the hidden
// object, so read totals from the manager's fields and not from this widget.
void ShowTotal(const Ref<CurrencyAmount>& amount, int total, Currency currency) {
    if (!amount)
        return;
    if (total > 0)
        amount->SetValue(total, currency, false);
    amount->GetGameObject().SetActive(total > 0);
}

}  // namespace

void ForgeManager::Awake() {
    SetPoolIfNeeded();
}

// Called from Awake, Start and UpdateItems, whichever comes first; later calls find the pool and
// return. Without a template key the pool stays null, and UpdateItems then adds no buttons.
void ForgeManager::SetPoolIfNeeded() {
    if (_forgeItemButtonPool || _forgeItemButtonTemplate.empty())
        return;
    Platform::Transform* idle = _poolRT ? &_poolRT->GetTransform() : nullptr;
    _forgeItemButtonPool =
        std::make_unique<GameObjectPool<ForgeItemButton>>(_forgeItemButtonTemplate, 0, idle);
}

// Each callback holds a Ref and looks the manager up when it fires, so an answer that outlives the
// screen is dropped. The returned ids are what OnDisable needs to unsubscribe.
void ForgeManager::OnEnable() {
    Ref<ForgeManager> self(*this);
    m_dataListener =
        CoreManager::OnForgeDataReceived.Add([self](const Json& response, const std::string& tag) {
            if (ForgeManager* forge = self.Get())
                forge->InfoUpdated(response, tag);
        });
    m_statsListener = CoreManager::OnForgeItemStatsReceived.Add([self](const Json& map) {
        if (ForgeManager* forge = self.Get())
            forge->OnForgeItemStatsReceived(map);
    });
    m_outputListener = CoreManager::OnForgeItemCreationOutput.Add([self](const Json& map) {
        if (ForgeManager* forge = self.Get())
            forge->ForgeItemServerOutput(map);
    });
    SignalBus<SignalScreenShow>::Fire(SignalScreenShow{_screenInfo});
    // The layout must be read before the next call replaces it with FORGE, or OnDisable would have
    // nothing but FORGE to restore.
    if (SceneReferences* references = SceneReferences::Instance())
        if (CurrenciesUI* bar = references->currenciesUI.Get())
            _lastLayout = bar->GetCurrentLayout();
    SetCurrenciesLayout(EInfoButtonLayout::FORGE);
    Platform::Trace::Emit("forge", {{"event", "shown"}});
}

// Opens the screen on the head-armour looks. The filter fields are set directly here, so the
// update mark has to be worked out by hand before UpdateItems.
void ForgeManager::Start() {
    m_started = true;
    SetPoolIfNeeded();
    ResetAndShow();
    // Compared before the next line overwrites the field. It starts at -1, so a first opening
    // marks the list for filling, while a list already on HEAD is kept.
    _itemsListNeedUpdate = _lastArmorFilter != static_cast<int>(EInventoryArmorFilter::HEAD);
    _lastArmorFilter = static_cast<int>(EInventoryArmorFilter::HEAD);
    _lastWeaponFilter = -1;
    UpdateItems(true);
}

// Undoes OnEnable and brings the screen back to its opening state. Listeners go first, so no
// answer can write into a design that is being cleared.
void ForgeManager::OnDisable() {
    CoreManager::OnForgeDataReceived.Remove(m_dataListener);
    CoreManager::OnForgeItemStatsReceived.Remove(m_statsListener);
    CoreManager::OnForgeItemCreationOutput.Remove(m_outputListener);
    m_dataListener = m_statsListener = m_outputListener = 0;
    // Answers arriving while closed are not heard: a request still open
    // would block its type, and a forge in flight the button, for good.
    m_statsPending.clear();
    AllowCommand();
    ResetForge();
    // The first panel and the main tab are chosen again, so the next opening starts there.
    ChangePanel(0);
    if (Platform::Button* tab = _mainTabButton.Get())
        tab->onClick.Invoke();
    // NONE means no currencies bar was found on opening, so there is no layout to give back.
    if (_lastLayout != EInfoButtonLayout::NONE)
        SetCurrenciesLayout(_lastLayout);
    // Only while the forge is the top screen: a screen that replaced it
    // (the stack then holds that one) must not be closed in its stead.
    ScreenControllerUI* stack = ScreenControllerUI::GetInstance();
    if (!stack || !_screenInfo || stack->Top() != _screenInfo.Get())
        return;
    // A missing menu counts as not coming from the shop and takes the close signal.
    DropDownMenuUI* menu = _dropDownMenuUi.Get();
    if (!menu || menu->GetHighlightedButtonType() != DropDownMenuUI::EButtonType::STORE)
        SignalBus<SignalScreenClose>::Fire(SignalScreenClose{});
    else
        // Opened from the shop, which stays open under it.
        stack->StackPop();
}

// Switches on the parent and then the object itself, because an active child under an inactive
// parent stays hidden.
void ForgeManager::OpenForge() {
    if (Platform::Transform* parent = GetTransform().GetParent())
        parent->GetGameObject().SetActive(true);
    GetGameObject().SetActive(true);
}

void ForgeManager::AskServerForInfo() {
    if (CoreManager* core = Core("c_get_forge_data"))
        core->C_GetForgeData();
}

// Shows the panel at the given index and hides the others: with four panels, 2 leaves just the
// third on. An index outside the list is ignored.
void ForgeManager::ChangePanel(int panel) {
    if (panel < 0 || static_cast<size_t>(panel) >= _panels.size())
        return;
    // Choosing the panel already shown changes nothing, so the other panels are not touched
    // either.
    if (Platform::GameObject* shown = _panels[static_cast<size_t>(panel)].Get();
        shown && shown->ActiveSelf())
        return;
    for (size_t i = 0; i < _panels.size(); ++i)
        SetShown(_panels[i].Get(), static_cast<int>(i) == panel);
}

// ---- filters and the base-look list ----

void ForgeManager::SetArmorFilterValue(EInventoryArmorFilter value) {
    // Choosing a filter only marks the list; UpdateItems does the refill. An unchanged value
    // leaves the mark as it was, so a refill still owed is not lost.
    if (static_cast<int>(value) != _lastArmorFilter)
        _itemsListNeedUpdate = true;
    _lastArmorFilter = static_cast<int>(value);
    // Armour and weapon filters exclude each other. Setting the other to -1 also makes a later
    // return to it count as a change.
    _lastWeaponFilter = -1;
}

// Mirror of the armour setter: it marks the list on a change and clears the armour filter.
void ForgeManager::SetWeaponFilterValue(EInventoryWeaponFilter value) {
    if (static_cast<int>(value) != _lastWeaponFilter)
        _itemsListNeedUpdate = true;
    _lastWeaponFilter = static_cast<int>(value);
    _lastArmorFilter = -1;
}

// Call it after a filter setter, with the flag matching the kind last set. It reuses the shown
// buttons: going from 12 looks to 9 rebinds the first nine and returns three to the pool; going
// back takes three out again.
void ForgeManager::UpdateItems(bool isArmorFilter) {
    PlayClick("UI_SUBTAB");
    // Pressing the current filter again still clicks, but the list is not rebuilt.
    if (!_itemsListNeedUpdate)
        return;
    _itemsListNeedUpdate = false;
    const std::vector<std::shared_ptr<ItemDef>> definitions = ForgeLooks::Matching(
        isArmorFilter, _lastArmorFilter, _lastWeaponFilter, K_FORGED_DEFINITION_ABOVE);

    SetPoolIfNeeded();
    Platform::RectTransform* content = _itemsContentRT.Get();
    // Stops early if the pool yields nothing, which is why the binding loop below checks both
    // sizes.
    while (_forgeItembuttonList.size() < definitions.size() && _forgeItemButtonPool) {
        Ref<ForgeItemButton> button = _forgeItemButtonPool->Get();
        if (!button)
            break;
        if (content)
            button->GetTransform().SetParent(&content->GetTransform(), false);
        // Set after parenting, so the button ends at unit scale whatever it had in the pool.
        button->GetTransform().SetLocalScale(glm::vec3(1.0f));
        button->GetGameObject().SetActive(true);
        _forgeItembuttonList.push_back(button);
    }
    Ref<ForgeManager> self(*this);
    // Every kept button is bound anew, since its old look may belong to the previous filter. The
    // callback shares ownership of the definition, so the look stays valid for as long as the
    // callback exists.
    for (size_t i = 0; i < definitions.size() && i < _forgeItembuttonList.size(); ++i) {
        ForgeItemButton* button = _forgeItembuttonList[i].Get();
        if (!button)
            continue;
        std::shared_ptr<ItemDef> def = definitions[i];
        button->GetGameObject().SetName("Look" + std::to_string(def->excelId));
        (void)button->SetValues(def, _selectedItemDef == def, [self, def] {
            if (ForgeManager* forge = self.Get())
                forge->OnNewSelectedItem(def);
        });
    }
    Platform::Transform* idle = _poolRT ? &_poolRT->GetTransform() : nullptr;
    // Surplus buttons leave from the back, so button i still belongs to definition i. The pop
    // happens even without a pool, or the loop would not end.
    while (_forgeItembuttonList.size() > definitions.size()) {
        if (_forgeItemButtonPool)
            _forgeItemButtonPool->Release(_forgeItembuttonList.back(), idle);
        _forgeItembuttonList.pop_back();
    }
    // The layout is rebuilt once the number of buttons is final.
    if (content)
        Platform::LayoutRebuilder::ForceRebuildLayoutImmediate(*content);
}

// The previous image is reset before the new one is set. In the other order, pressing the same
// filter twice would leave it looking unselected.
void ForgeManager::UpdateObjectFilterPressedState(Platform::Image& pressed) {
    if (Platform::Image* previous = _lastObjectFilterImage.Get())
        previous->SetSprite(_unselectedObjectFilterSprite);
    pressed.SetSprite(_selectedObjectFilterSprite);
    _lastObjectFilterImage = Ref<Platform::Image>(pressed);
}

// ---- choices ----

void ForgeManager::OnNewSelectedItem(const std::shared_ptr<ItemDef>& definition) {
    PlayClick("UI_BUTTON_CLICK");
    // A second press on the chosen look clears the choice. Definitions are compared by pointer, so
    // the catalogue's shared object must be passed and not a copy.
    _selectedItemDef = _selectedItemDef == definition ? nullptr : definition;
    // The done mark is set without notifying, so it does not trigger the toggle's own handlers.
    if (Platform::Toggle* done = _objectToggle.Get())
        done->SetIsOnWithoutNotify(_selectedItemDef != nullptr);
    UpdateButtonsSelection();
    RefreshPreview();
}

void ForgeManager::SetRarity(EItemRarityType rarity) {
    PlayClick("UI_BUTTON_CLICK");
    // Zero stands for no rarity, and picking the current one again returns to it. The forge button
    // stays greyed until this is non-zero.
    _rarity = _rarity == rarity ? static_cast<EItemRarityType>(0) : rarity;
    if (Platform::Toggle* done = _rarityToggle.Get())
        done->SetIsOnWithoutNotify(static_cast<int>(_rarity) != 0);
    RefreshPreview();
}

void ForgeManager::SetCriticalChance(int percentage) {
    PlayClick("UI_BUTTON_CLICK");
    // Zero stands for no bonus. With 10 chosen, pressing 10 gives 0, while pressing 15 gives 15.
    _criticalChance = _criticalChance == percentage ? 0 : percentage;
    if (Platform::Toggle* done = _criticalToggle.Get())
        done->SetIsOnWithoutNotify(_criticalChance != 0);
    RefreshPreview();
}

void ForgeManager::SetEffect(int effectId) {
    PlayClick("UI_BUTTON_CLICK");
    // Here -1 means none, unlike rarity and critical chance, so an effect with id 0 counts as
    // chosen.
    _effect = _effect == effectId ? -1 : effectId;
    if (Platform::Toggle* done = _effectToggle.Get())
        done->SetIsOnWithoutNotify(_effect != -1);
    RefreshPreview();
}

// Keeps the text exactly as typed, spaces included; a blank name merely leaves the done mark off.
// The preview is not refreshed, just the button and totals.
void ForgeManager::SetName(const std::string& name) {
    _nameLiteral = name;
    SetText(_nameText, name);
    if (Platform::Toggle* done = _nameToggle.Get())
        done->SetIsOnWithoutNotify(!IsBlank(name));
    UpdateForgeButtonStateAndPrices();
}

void ForgeManager::UpdateButtonsSelection() {
    // The null test on the button's definition matters: with nothing selected, a button without a
    // look would otherwise equal the empty selection and be marked.
    for (const auto& button : _forgeItembuttonList)
        if (ForgeItemButton* b = button.Get())
            b->SetIsSelected(b->itemDef && b->itemDef == _selectedItemDef);
}

// ---- preview ----

void ForgeManager::RefreshPreview() {
    (void)ForgePreview::Refresh(Ref<ForgeManager>(*this));
}

void ForgeManager::AskForStats(ERawItemType type) {
    if (std::find(m_statsPending.begin(), m_statsPending.end(), type) != m_statsPending.end())
        return;
    // Without a connection nothing is queued, so a later call can ask again. The type is queued
    // before the command goes out, so its answer finds the entry in place.
    if (CoreManager* core = Core("c_get_forge_item_stats")) {
        m_statsPending.push_back(type);
        core->C_GetForgeItemStats(static_cast<int>(type));
        ServerWait::SentBy(*this);
    }
}

void ForgeManager::OnForgeItemStatsReceived(const Json& map) {
    // The answer is matched by order, not content: after requests for A and then B, the first
    // answer removes A. This happens even for a malformed answer, otherwise the type could not be
    // asked for again.
    if (!m_statsPending.empty())
        m_statsPending.pop_front();
    const Json* response = Platform::Loose::Find(map, "response");
    if (!response || !response->is_array()) {
        Platform::Log::Warning(kTag, "forge item stats without a \"response\" list");
    } else {
        for (const Json& element : *response)
            if (auto data = ForgeData::ParseItemStat(element))
                ForgeData::AddForgeItemStat(*data);
    }
    // The records have been stored by now, so they serve a later choice even if the player has
    // cleared the look meanwhile.
    if (!_selectedItemDef)
        return;
    ForgePreview::FillStats(*this);
    ForgePreview::FillRarityRows(*this);
    // The new record may be the last thing the forge button was waiting for, so its state is
    // worked out again.
    UpdateForgeButtonStateAndPrices();
}

// ---- forge button, totals, forging ----

void ForgeManager::UpdateForgeButtonStateAndPrices() {
    // Without a stats record the command would carry no item; the button
    // waits for the record.
    const bool ready = static_cast<int>(_rarity) != 0 && _selectedItemDef &&
                       !IsBlank(_nameLiteral) &&
                       ForgeData::GetItemDataValues(*_selectedItemDef, _rarity).ExcelId != 0;
    SetShown(_forgeButtonInactive.Get(), !ready);
    SetShown(_forgeButtonActive.Get(), ready);
    // Totals are counted afresh, not adjusted. A rarity at 500 runes, a bonus at 20 gems and an
    // effect at 300 runes give 800 runes and 20 gems; an unfinished design gives 0 and 0.
    m_runesTotal = 0;
    m_gemsTotal = 0;
    if (ready) {
        for (const auto& option : ForgeData::rarities)
            if (option.Value == _rarity) {
                AddPrice(option.Currency, option.Price, m_runesTotal, m_gemsTotal);
                break;
            }
        if (_criticalChance != 0)
            for (const auto& option : ForgeData::critChances)
                if (option.Value == _criticalChance) {
                    AddPrice(option.Currency, option.Price, m_runesTotal, m_gemsTotal);
                    break;
                }
        if (_effect != -1)
            for (const auto& option : ForgeData::effects)
                if (option.Value == _effect) {
                    AddPrice(option.Currency, option.Price, m_runesTotal, m_gemsTotal);
                    break;
                }
    }
    ShowTotal(_finalRunesCurrencyAmount, m_runesTotal, Currency::Runes);
    ShowTotal(_finalGemsCurrencyAmount, m_gemsTotal, Currency::Gems);
}

// Checks run from cheap to costly before the flag is taken, so returning from any of them leaves
// the button usable.
void ForgeManager::OnForgeButtonClicked() {
    if (!_canSendCommandToServer)
        return;
    if (!_selectedItemDef || static_cast<int>(_rarity) == 0 || IsBlank(_nameLiteral))
        return;
    // Compares the name exactly, case and spaces included, with those of the player's own items;
    // shared items do not count. The server can still refuse a repeated name.
    for (const auto& [id, item] : CharacterManager::Player.InventoryDictionary()) {
        if (item && !item->IsSharedItem && item->ItemDefinition &&
            item->ItemDefinition->nameLiteral == _nameLiteral) {
            Notice("#error_repeated_name");
            return;
        }
    }
    if (ForgeData::GetItemDataValues(*_selectedItemDef, _rarity).ExcelId == 0)
        return;
    // Taken before the question appears, so a second click cannot open another box or send another
    // command. Every way out from here must release it: No calls AllowCommand, Yes goes through
    // TryToForge.
    _canSendCommandToServer = false;
    Ref<ForgeManager> self(*this);
    const std::string question =
        Localization::LocalizationManager::GetLocalizedValue("#forge_warning");
    std::string text = question;
    // The first "@" in the localised question gives way to the name: "Forge @?" with Fang becomes
    // "Forge Fang?".
    ReplaceFirst(text, "@", _nameLiteral);
    YesNoBoxUI* box = _confirmPurchaseBoxUI.Get();
    // A scene without a confirmation box forges straight away.
    if (!box) {
        TryToForge();
        return;
    }
    box->Show(
        Localized("#notice"), text,
        [self] {
            if (ForgeManager* forge = self.Get())
                forge->TryToForge();
        },
        [self] {
            if (ForgeManager* forge = self.Get())
                forge->AllowCommand();
        });
}

// Enters with the flag held, so each early return calls AllowCommand. Totals are those of the last
// recount; a balance equal to the price is enough. Runes are checked first, so a player short of
// both hears about runes.
void ForgeManager::TryToForge() {
    const CharacterData& player = CharacterManager::Player;
    if (player.GetCurrencyQuantity(Currency::Runes) < m_runesTotal) {
        AllowCommand();
        Notice("#not_enough_runes_to_buy");
        return;
    }
    if (player.GetCurrencyQuantity(Currency::Gems) < m_gemsTotal) {
        AllowCommand();
        Notice("#not_enough_gems_to_buy", [](const std::any&) { OpenGemsOffer(); });
        return;
    }
    // Checked again because the design may have been cleared while the question was open.
    if (!_selectedItemDef || static_cast<int>(_rarity) == 0) {
        AllowCommand();
        return;
    }
    // A zero ExcelId means no stats record for this look and rarity; the connection is then not
    // even looked up.
    const ForgeData::ForgeItemData data = ForgeData::GetItemDataValues(*_selectedItemDef, _rarity);
    CoreManager* core = data.ExcelId != 0 ? Core("c_forge_item") : nullptr;
    if (!core) {
        AllowCommand();
        return;
    }
    _canSendCommandToServer = false;
    // The name is kept apart because the player can type another while the answer is on its way.
    m_forgingName = _nameLiteral;
    m_forgeWait.owner = Ref<Platform::Component>(*this);
    m_forgeWait.timeoutSeconds = K_FORGE_TIMEOUT;
    // Only this request's end frees the flag: an error answering another
    // screen's request leaves it.
    m_forgeWait.onEnd = [self = Ref<ForgeManager>(*this)](ServerWait::EEnd) {
        if (ForgeManager* forge = self.Get())
            forge->_canSendCommandToServer = true;
    };
    // The lambda captures locals by reference, so it must run before Begin returns. An unset
    // effect goes out as -1 and an unset bonus as 0. If Begin fails, the flag is given back here.
    if (!m_forgeWait.Begin([&] {
            core->C_ForgeItem(data.ExcelId, *_selectedItemDef, static_cast<int>(_rarity),
                              _nameLiteral, _effect, _criticalChance);
            return true;
        }))
        AllowCommand();
}

// Sets the flag itself besides cancelling the wait, so it also works when the question was
// declined and no wait had begun.
void ForgeManager::AllowCommand() {
    m_forgeWait.Cancel();
    _canSendCommandToServer = true;
}

void ForgeManager::ForgeItemServerOutput(const Json& map) {
    if (!m_forgeWait.Answer()) {
        Platform::Log::Warning(kTag, "a forge answer nobody waits for (late); ignored");
        return;
    }
    // One field carries either the new item's id or a refusal code, told apart by looking it up in
    // the inventory. The item must therefore already be in the player's record when this answer is
    // handled, or it is reported as an error.
    const std::string response = Platform::Loose::GetText(map, "response", "");
    const auto& inventory = CharacterManager::Player.InventoryDictionary();
    const auto owned = inventory.find(response);
    if (!response.empty() && owned != inventory.end() && owned->second &&
        !owned->second->IsSharedItem) {
        // Copied now, because ResetForge below clears both names.
        const std::string name = m_forgingName.empty() ? _nameLiteral : m_forgingName;
        Platform::Trace::Emit("forge", {{"event", "forged"}, {"item", response}});
        if (ForgeMinigameUI* game = _forgeMinigameUI.Get())
            game->Show(owned->second->ItemInfo.DefinitionExcelId, response, name);
        ResetForge();
        // An open inventory is rebuilt to include the new item; a closed one is left alone.
        if (InventoryUI* inventoryUI = _inventoryUI.Get();
            inventoryUI && inventoryUI->IsActiveAndEnabled())
            inventoryUI->Initialize();
        return;
    }
    struct Refusal {
        const char* code;
        const char* key;
        bool gems;
    };
    static constexpr Refusal kRefusals[] = {
        {"no_inventory_capacity_armor", "#not_enough_armor_space_forge", false},
        {"no_inventory_capacity_weapons", "#not_enough_weapon_space_forge", false},
        {"repeated_name", "#error_repeated_name", false},
        {"not_enough_gems", "#not_enough_gems_to_buy", true},
        {"not_enough_runes", "#not_enough_runes_to_buy", false},
    };
    // Stays in force for any response not in the table. A refusal leaves the design intact, so the
    // player can change the name or rarity and try again.
    const char* key = "#ERR_GENERIC";
    bool gems = false;
    for (const Refusal& refusal : kRefusals)
        if (response == refusal.code) {
            key = refusal.key;
            gems = refusal.gems;
        }
    Platform::Trace::Emit("forge", {{"event", "refused"}, {"code", response}});
    if (gems)
        Notice(key, [](const std::any&) { OpenGemsOffer(); });
    else
        Notice(key);
}

// Empties the design, after a success and on closing. Toggles are changed without notifying, since
// their handlers would treat the change as a new choice.
void ForgeManager::ResetForge() {
    for (Ref<Platform::Toggle>* last :
         {&_lastRarityActiveToggle, &_lastEffectActiveToggle, &_lastCriticalActiveToggle}) {
        if (Platform::Toggle* toggle = last->Get())
            toggle->SetIsOnWithoutNotify(false);
    }
    for (const auto& row : _forgeRarities)
        if (ForgeRarity* r = row.Get())
            SetShown(r->checkmarkImagesGO.Get(), false);
    for (const auto& row : _forgeCritChances)
        if (ForgeCritChance* r = row.Get())
            SetShown(r->checkmarkImagesGO.Get(), false);
    for (const auto& row : _forgeEffects)
        if (ForgeEffect* r = row.Get())
            SetShown(r->checkmarkImagesGO.Get(), false);
    // The fields are cleared before the selection and preview are redrawn, because both read them.
    _selectedItemDef = nullptr;
    _nameLiteral.clear();
    m_forgingName.clear();
    _rarity = static_cast<EItemRarityType>(0);
    _effect = -1;
    _criticalChance = 0;
    UpdateButtonsSelection();
    RefreshPreview();
    for (const auto& done :
         {_objectToggle, _rarityToggle, _nameToggle, _effectToggle, _criticalToggle})
        if (Platform::Toggle* toggle = done.Get())
            toggle->SetIsOnWithoutNotify(false);
    if (Platform::InputField* input = _nameInputField.Get())
        input->SetTextWithoutNotify("");
    SetText(_nameText, "");
    // Written after the refresh, so these placeholders replace what the last design left.
    SetText(_attackStatText, "0");
    SetText(_maxAttackStatText, "0");
    SetText(_defenseStatText, "0");
    SetText(_maxDefenseStatText, "0");
    SetText(_critChanceStatText, "0%");
    SetShown(_forgeButtonInactive.Get(), true);
    SetShown(_forgeButtonActive.Get(), false);
    SetShown(_finalRunesCurrencyAmount, false);
    SetShown(_finalGemsCurrencyAmount, false);
    // Zeroed along with hiding the amounts, so TryToForge cannot compare against an old price.
    m_runesTotal = m_gemsTotal = 0;
    if (Platform::Image* frame = _obtainedItemRarityImage.Get())
        frame->SetColor(Platform::Colors::Clear);
}

// ---- forge data and option rows ----

void ForgeManager::FillInfo(const Json& replyInfo, const std::string& /*tag*/) {
    // If the reply is not accepted, the rows stay as they are. Otherwise the stored options are
    // updated first, since the rows are made from them.
    if (!ForgeData::UpdateValues(replyInfo))
        return;
    ForgeOptionRows::HookRarities(*this);
    ForgeOptionRows::MakeCritChances(*this);
    ForgeOptionRows::MakeEffects(*this);
    Platform::Trace::Emit("forge",
                          {{"event", "options"},
                           {"rarities", static_cast<int>(ForgeData::rarities.size())},
                           {"crit_chances", static_cast<int>(ForgeData::critChances.size())},
                           {"effects", static_cast<int>(ForgeData::effects.size())}});
}

}  // namespace Korvane
