#pragma once
// The item tile: one owned item (or a campaign node's gift) with its icon,
// rarity frame and glow, class badge, enhance level, fusion balls, forge
// marks, equipped mark and multi-melt selection. Used by the inventory grid,
// the equipped-slots panel, the item card, the reward pop-up, the fight
// results and the campaign node. Its object is tagged "InventoryItemButton"
// (the tutorial finds tiles by it).
//
// Pictures load in the background; only the newest request of a tile is
// shown, and each shown picture raises OnItemSpirteLoaded at the frame's
// late-update point. Faults of the data (an unknown definition, a fusion
// level that is no number, a rarity outside 1 to 6, an item nobody holds)
// are logged and leave that part of the tile as it was.

#include <memory>
#include <string>

#include "foundation/data/InventoryItem.h"
#include "foundation/data/ItemEnums.h"
#include "items/EInventoryItemOptions.h"
#include "items/InventoryEnums.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/GameObject.h"
#include "platform/core/Task.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"

namespace Korvane {

class ButtonLongPress;
class ClassIconAndText;
class FightCharacter;
class FusionLevelCounter;
class NodeData;

class InventoryItemButton : public Platform::Component {
public:
    static constexpr const char* K_TAG = "InventoryItemButton";
    static constexpr const char* K_EQUIP_WEAPON_SOUND = "UI_EQUIP_WEAPON";
    static constexpr const char* K_EQUIP_ITEM_SOUND = "UI_EQUIP_ITEM";
    static constexpr float K_RIM_MASK_ALPHA = 0.5f;

    // Raised each time a tile has shown a loaded icon or rim mask.
    static inline Platform::Event<> OnItemSpirteLoaded;
    // Raised each time a tile's icon load has ended, shown or failed.
    static inline Platform::Event<> OnItemSpriteLoadEnded;

    // Set in the template of the equipped-slots panel's six tiles.
    bool m_isOnEquippedTab = false;
    EInventoryArmor m_armorType = EInventoryArmor::TORSO;
    EInventoryItemClass m_armorClass = EInventoryItemClass::NONE;
    EInventoryWeapon m_weaponType = EInventoryWeapon::SWORDS;
    EInventoryWeaponClass m_weaponClass = EInventoryWeaponClass::NONE;
    bool m_isEquipped = false;
    bool m_isSelected = false;
    Platform::Ref<Platform::Image> m_icon;
    Platform::Ref<Platform::Image> m_rarityFrame;
    Platform::Ref<Platform::Image> m_glow;
    Platform::Ref<Platform::Text> m_enhanceText;
    Platform::Ref<ButtonLongPress> m_normalButton;
    Platform::Ref<Platform::Button> m_multiMeltButton;
    Platform::Ref<Platform::GameObject> m_equippedIconGO;
    Platform::Ref<Platform::GameObject> m_tutorialArrow;
    Platform::Ref<Platform::RectTransform> m_iconRect;
    Platform::Ref<Platform::GameObject> m_selectedOverlayGO;
    InventoryItemPtr m_inventoryItem;
    std::shared_ptr<ItemDef> ItemDefinition;
    std::string ItemInstanceId;
    int ItemInfoExcelId = 0;
    Platform::Ref<InventoryItemButton> m_linkedItem;
    Platform::Ref<Platform::GameObject> m_gameobject;
    Platform::Ref<FightCharacter> m_fightChar;
    EObjectSlot m_slot = EObjectSlot::TORSO;
    std::string m_key = "chest";
    Platform::Ref<FusionLevelCounter> fusionLevelCounter;
    Platform::Ref<ClassIconAndText> classIconAndText;
    Platform::Ref<Platform::Image> forgeMask;
    Platform::Ref<Platform::Image> forgeIcon;
    std::shared_ptr<NodeData> nodeData;

    // An owned item of the fighter, all options, no node; an id the fighter
    // does not hold leaves the tile untouched.
    void Initialize(FightCharacter* character, const std::string& instanceId,
                    const Platform::Ref<Platform::ScrollRect>& scrollRect);
    // The full initialisation.
    void Initialize(FightCharacter* character, int id, const std::string& instanceId,
                    const Platform::Ref<Platform::ScrollRect>& scrollRect,
                    InventoryItemPtr inventoryItem, EInventoryItemOptions inventoryItemOptions,
                    std::shared_ptr<NodeData> nodeInfo);
    // An item looked up in no fighter (a campaign gift).
    void Initialize(InventoryItemPtr inventoryItem, EInventoryItemOptions inventoryItemOptions,
                    std::shared_ptr<NodeData> nodeInfo);

    void EnableButton();
    void DisableButton();
    bool IsEnabled() const;
    void EnableButtonClick(bool enable);

    EObjectSlot Slot() const { return m_slot; }
    bool IsArmor() const;
    bool IsWeapon() const;
    Platform::Color GetRarityColor() const;
    void EnableEquippedButton(bool show);
    bool IsItemEquipped(const std::string& instanceId) const;

    // The classification again (the fighter's class may have changed).
    void Reclassify() { Classify(); }
    // The enhance text from the item's current statistics.
    void UpdateEnhanceText();

    void OnItemButtonPressed();
    void OnItemLongButtonPressed();
    void OnItemMultiMeltButtonPressed();
    void EnableMultiMeltButton(bool enable);

    // Puts the tile's item on the fighter or takes it off, here only (the
    // inventory commits later). False when the fighter refuses the item.
    bool ItemButtonPressed(const std::string& forcedKey = "",
                           EObjectSlot forcedSlot = EObjectSlot::HEAD);

    // The picture requests started so far (a test's view of the stale-load rule).
    int PictureRequests() const { return m_iconRequest; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Classify();
    void DisableItemOptions();
    void ApplyOptions(EInventoryItemOptions options);
    void ToggleSelection();
    void ShowCannotMeltEquipped() const;
    Platform::Task<void> LoadIcon(std::string key, int request);
    Platform::Task<void> LoadRimMask(std::string key, int request, int effectId);

    int m_iconRequest = 0;
    int m_maskRequest = 0;
    int m_multiMeltListener = 0;
};

}  // namespace Korvane
