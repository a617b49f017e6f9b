#pragma once
// The tutorial's screen blocker: four panels cover everything but one
// rectangular hole, and the next tutorial press (any control that fires
// SignalTutorialClick) closes the blocker and runs what the block bound to
// it. One press per opened hole.
//
//   BlockScreenAreaManager::GetInstance()->MoveColliders(button->GetPosition(), 200, 100);
//
// GetInstance never returns null: with no live blocker a bare one (no
// panels) answers, so callers need no test.

#include <vector>

#include <glm/vec3.hpp>

#include "platform/core/Component.h"
#include "platform/ui/UIEvent.h"

namespace Platform {
class RectTransform;
}

namespace Korvane {

struct SignalTutorialClick;

enum class EBlockAreaType : int {
    NONE = 0,
    MENU_FIGHT_BUTTON_FIRST = 1,
    CAMPAIGN_MODE_FIRST = 2,
    CAMPAIGN_CHAPTER_FIRST = 3,
    CAMPAIGN_MAP_FIRST = 4,
    CAMPAGIN_NODE_FIRST = 5,
    NODE_FIGHT_FIRST = 6,
    MENU_INVENTORY_EQUIP = 7,
    ARMOR = 8,
    EQUIP_ARMOR = 9,
    MENU_INVENTORY_MELT = 10,
    NEW_EQUIP = 11,
    MELT_TAB = 12,
    MELT_NEW_EQUIP = 13,
    CONFIRM_MELT = 14,
    MENU_INVENTORY_IMPROVE = 15,
    WEAPONS_PANEL = 16,
    CURRENT_WEAPON = 17,
    IMPROVE_TAB = 18,
    IMPROVE_WEAPON = 19,
    CLOSE_ITEM_INFO = 20,
    MENU_SHOP = 21,
    SHOP_CHEST = 22,
    OPEN_CHEST = 23,
    MENU_FIGHT_BUTTON_SECOND = 24,
    CAMPAIGN_MODE_SECOND = 25,
    CAMPAIGN_CHAPTER_SECOND = 26,
    CAMPAIGN_MAP_SECOND = 27,
    CAMPAGIN_NODE_SECOND = 28,
    NODE_FIGHT_SECOND = 29,
    COLLECT_THARNITE = 30,
    OPEN_BUILDING_INFO = 31,
    MENU_INVENTORY_TALENTS = 32,
    TALENTS_BUTTON = 33,
    ARENA_PROTECTORS = 34,
};

// A named area of the scene's table.
struct BlockScreenAreas {
    EBlockAreaType areaType = EBlockAreaType::NONE;
    Platform::Ref<Platform::RectTransform> area;
    Platform::UIEvent<> OnTap;
};

// The argument of a scene-bound MoveColliders call.
class BlockAreaTypeContainer : public Platform::Component {
public:
    EBlockAreaType blockScreenAreaType = EBlockAreaType::NONE;
};

class BlockScreenAreaManager : public Platform::Component {
public:
    static BlockScreenAreaManager* GetInstance();

    // Set in the scene.
    Platform::Ref<Platform::GameObject> blockScreens;
    Platform::Ref<Platform::RectTransform> top, bottom, left, right;
    Platform::Ref<Platform::RectTransform> targetArea;
    std::vector<BlockScreenAreas> blockScreenAreas;

    // The top panel's size in whole units, taken when the component starts.
    int colliderWidth = 0;
    int colliderHeight = 0;
    Platform::UIEvent<> OnTapScreen;
    Platform::Ref<Platform::RectTransform> area;
    bool canClickArea = true;

    // Opens the hole: origin is its world centre, width and height its size.
    void MoveColliders(const glm::vec3& origin, float width, float height);
    // Opens the hole over the area of that type; no entry reopens the last area.
    void MoveColliders(const BlockAreaTypeContainer& container);
    void TapScreen();
    void ShowCanvas(bool show);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void OnTutorialClick(const SignalTutorialClick&);
    bool m_subscribed = false;
};

}  // namespace Korvane
