#pragma once
// One node of the campaign map: the opponent's portrait placed on the map
// picture, its class and difficulty, whether it can be pressed, the
// completed mark, the map-ending mark and the node's gift tile (pulsing once
// the node is completed). Pressing it opens the node pop-up. Blocks carry the
// tag "NodeBlockUI", by which the tutorial finds the block of a node.

#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "fight/ui/CombatEndExtras.h"
#include "items/EInventoryItemOptions.h"
#include "platform/core/Component.h"
#include "platform/ui/UIState.h"

namespace Platform {
class Button;
class Image;
class Text;
}  // namespace Platform

namespace Korvane {

class InventoryItemButton;
class MapUI;
class MultipleSelectionIcon;
class NodeData;

class NodeBlockUI : public Platform::Component, public Platform::IUIStateReporter {
public:
    static constexpr const char* K_TAG = "NodeBlockUI";
    static constexpr const char* K_PORTRAIT_FOLDER = "GUI Previews/Portraits/";
    static constexpr const char* K_PORTRAIT_PREFIX = "enemy_portrait_";

    Platform::Ref<Platform::Text> m_nameText;
    Platform::Ref<Platform::Image> m_enemyImage;
    Platform::Ref<Platform::Button> m_button;
    Platform::Ref<MultipleSelectionIcon> m_difficultyIcon;
    Platform::Ref<MultipleSelectionIcon> m_classIcon;
    Platform::Ref<Platform::GameObject> m_completedImageGO;
    std::vector<Platform::Ref<Platform::Image>> m_imagesToGrayOutWhenUnavailable;
    Platform::Color m_unavailableMaterial{0.5f, 0.5f, 0.5f, 1.0f};
    Platform::Ref<Platform::GameObject> m_tutorialArrowNode;
    Platform::Ref<Platform::GameObject> m_imageFrame;
    Platform::Ref<Platform::GameObject> m_mapMark;
    Platform::Ref<Platform::GameObject> m_finalMapMark;
    Platform::Ref<InventoryItemButton> itemButton;
    EInventoryItemOptions inventoryItemOptions = EInventoryItemOptions::ALL;
    Platform::Ref<MapUI> m_mapUI;

    glm::vec2 m_mapSize{3706.0f, 3761.0f};
    bool showGiftScaleAnimation = false;
    float scalingSpeed = 0.2f;
    float length = 0.15f;
    float targetScale = 0.95f;

    // The portrait's asset key of a node.
    static std::string PortraitKey(int nodeId);

    void Initialize(int index, std::shared_ptr<Korvane::NodeData> nodeData);
    void OnNodeButtonPressed();

    EEnemyDifficulty NodeDifficulty() const { return m_nodeDifficulty; }
    const std::shared_ptr<Korvane::NodeData>& NodeData() const { return m_nodeData; }
    int Index() const { return m_index; }

    void AppendUIState(std::string& line) const override;

protected:
    void Update() override;

private:
    Platform::Routine LoadPortrait(std::string key);

    EEnemyDifficulty m_nodeDifficulty = EEnemyDifficulty::NONE;
    int m_index = -1;
    std::shared_ptr<Korvane::NodeData> m_nodeData;
    Platform::RoutineHandle m_portrait;
};

}  // namespace Korvane
