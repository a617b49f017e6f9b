#pragma once
// The forge screen: the player designs a new item (a base look from the
// catalogue, a rarity, a name, optionally a critical-chance bonus and a
// visual effect), sees its preview and price, and forges it; the server
// makes the item and the hammering game plays on it.
//
// A server-filled tab page: its options and prices arrive once per screen as
// the forge data; the stats of a look's type are asked for when first needed
// and kept for the run (ForgeData). One forge command is in flight at a time;
// the flag clears when its wait ends: the answer, the server's error for it,
// K_FORGE_TIMEOUT or the screen's closing.
//
// Scene operations: OpenForge, ChangePanel, SetArmorFilterValue /
// SetWeaponFilterValue then UpdateItems, UpdateObjectFilterPressedState,
// SetName (the name input), OnForgeButtonClicked; the option rows' toggles
// are hooked when the forge data arrives.
//
// Helpers in files of their own: ForgeLooks (the base looks a filter
// keeps), ForgePreview (the picture, frame and stats of the item being
// designed) and ForgeOptionRows (the rarity, critical-chance and effect rows
// from the forge data).

#include <array>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "foundation/data/EInfoButtonLayout.h"
#include "foundation/data/ItemEnums.h"
#include "foundation/ui/ServerFilledInfoSection.h"
#include "foundation/ui/ServerWait.h"
#include "foundation/util/GameObjectPool.h"
#include "items/InventoryEnums.h"
#include "items/data/ForgeData.h"
#include "platform/core/Routine.h"
#include "platform/core/Task.h"

namespace Platform {
class Button;
class Image;
class InputField;
class RectTransform;
class Text;
class Toggle;
class ToggleGroup;
}  // namespace Platform

namespace Korvane {

class ItemDef;
class ClassIconAndText;
class CurrencyAmount;
class DropDownMenuUI;
class ForgeCritChance;
class ForgeEffect;
class ForgeItemButton;
class ForgeMinigameUI;
class ForgeRarity;
class InventoryUI;
class ScreenTypeInfo;
class YesNoBoxUI;

class ForgeManager : public ServerFilledInfoSection {
public:
    // Seconds a forge command may go unanswered before another is allowed.
    static constexpr float K_FORGE_TIMEOUT = 30.0f;
    // Definitions above this id are forge-made (a forged item's own).
    static constexpr int K_FORGED_DEFINITION_ABOVE = 19999;

    // Set in the scene.
    Platform::Ref<ScreenTypeInfo> _screenInfo;
    Platform::Ref<ForgeMinigameUI> _forgeMinigameUI;
    Platform::Ref<InventoryUI> _inventoryUI;
    Platform::Ref<DropDownMenuUI> _dropDownMenuUi;
    std::vector<Platform::Ref<Platform::GameObject>> _panels;
    Platform::Ref<Platform::Toggle> _objectToggle, _rarityToggle, _nameToggle, _effectToggle,
        _criticalToggle;
    Platform::Ref<Platform::RectTransform> _itemsContentRT, _poolRT;
    Platform::Ref<Platform::InputField> _nameInputField;
    Platform::Ref<Platform::Text> _nameText;
    Platform::Ref<Platform::Text> _attackStatText, _maxAttackStatText, _defenseStatText,
        _maxDefenseStatText, _critChanceStatText;
    Platform::Ref<Platform::Image> _obtainedItemImage, _obtainedItemMaskImage,
        _obtainedItemRarityImage;
    std::string _defaultItemSprite;
    Platform::Ref<ClassIconAndText> _classIconAndText;
    Platform::Ref<Platform::GameObject> _forgeButtonActive, _forgeButtonInactive;
    std::vector<Platform::Ref<ForgeRarity>> _forgeRarities;
    std::vector<Platform::Ref<ForgeCritChance>> _forgeCritChances;
    std::vector<Platform::Ref<ForgeEffect>> _forgeEffects;
    Platform::Ref<Platform::RectTransform> _forgeCritChanceRT, _forgeEffectsRT;
    Platform::Ref<Platform::ToggleGroup> _forgeCritChanceToggleGroup, _forgeEffectsToggleGroup;
    Platform::Ref<CurrencyAmount> _finalRunesCurrencyAmount, _finalGemsCurrencyAmount;
    Platform::Ref<YesNoBoxUI> _confirmPurchaseBoxUI;
    Platform::Ref<Platform::Image> _lastObjectFilterImage;
    std::string _selectedObjectFilterSprite, _unselectedObjectFilterSprite;
    Platform::Ref<Platform::Button> _mainTabButton;
    // The three templates, as prefab keys: base-look button, critical-chance
    // row, effect row.
    std::string _forgeItemButtonTemplate, _critChanceRowTemplate, _effectRowTemplate;

    // Activates the forge's parent object.
    void OpenForge();
    void ChangePanel(int panel);
    void SetArmorFilterValue(EInventoryArmorFilter value);
    void SetWeaponFilterValue(EInventoryWeaponFilter value);
    void UpdateItems(bool isArmorFilter);
    void UpdateObjectFilterPressedState(Platform::Image& pressed);

    void OnNewSelectedItem(const std::shared_ptr<ItemDef>& definition);
    void SetRarity(EItemRarityType rarity);
    void SetCriticalChance(int percentage);
    void SetEffect(int effectId);
    void SetName(const std::string& name);
    void OnForgeButtonClicked();

    void FillInfo(const Json& replyInfo, const std::string& tag) override;
    void AskServerForInfo() override;

    // State for the scene's bindings and tests.
    const std::shared_ptr<ItemDef>& SelectedItemDef() const { return _selectedItemDef; }
    EItemRarityType SelectedRarity() const { return _rarity; }
    const std::string& NameLiteral() const { return _nameLiteral; }
    int SelectedEffect() const { return _effect; }
    int SelectedCriticalChance() const { return _criticalChance; }
    bool CanSendCommandToServer() const { return _canSendCommandToServer; }
    const std::vector<Platform::Ref<ForgeItemButton>>& ItemButtons() const {
        return _forgeItembuttonList;
    }
    // The totals as last counted (0 while the forge button is greyed).
    int RunesTotal() const { return m_runesTotal; }
    int GemsTotal() const { return m_gemsTotal; }

protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

private:
    void SetPoolIfNeeded();
    friend struct ForgePreview;
    friend struct ForgeOptionRows;

    void RefreshPreview();
    // Asks for a type's stats unless a request for it is awaited.
    void AskForStats(ERawItemType type);
    void UpdateForgeButtonStateAndPrices();
    void UpdateButtonsSelection();
    void OnForgeItemStatsReceived(const Json& map);
    void ForgeItemServerOutput(const Json& map);
    void TryToForge();
    void AllowCommand();
    void ResetForge();

    std::vector<Platform::Ref<ForgeItemButton>> _forgeItembuttonList;
    std::unique_ptr<GameObjectPool<ForgeItemButton>> _forgeItemButtonPool;
    int _lastArmorFilter = -1;
    int _lastWeaponFilter = -1;
    bool _itemsListNeedUpdate = true;
    std::shared_ptr<ItemDef> _selectedItemDef;
    EItemRarityType _rarity = static_cast<EItemRarityType>(0);
    std::string _nameLiteral;
    int _effect = -1;
    int _criticalChance = 0;
    Platform::Ref<Platform::Toggle> _lastRarityActiveToggle, _lastEffectActiveToggle,
        _lastCriticalActiveToggle;
    EInfoButtonLayout _lastLayout = EInfoButtonLayout::NONE;
    bool _canSendCommandToServer = true;

    bool m_started = false;
    int m_runesTotal = 0;
    int m_gemsTotal = 0;
    // Bumped by every preview refresh: a refresh whose picture arrives after
    // a newer one began leaves the picture alone.
    unsigned m_previewGeneration = 0;
    // Types whose stats were asked for and not yet answered, oldest first
    // (the server answers in order).
    std::deque<ERawItemType> m_statsPending;
    std::string m_forgingName;
    // The forge command in flight.
    ServerWait m_forgeWait{"forge"};
    int m_statsListener = 0;
    int m_outputListener = 0;
    int m_dataListener = 0;
};

}  // namespace Korvane
