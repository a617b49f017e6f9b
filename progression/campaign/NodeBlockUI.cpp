/*
 * Puts one node on the map picture, sets its marks and gift tile from the node's data, and pulses
 * a gift that can be collected. Initialize does the work that depends on the data and can be
 * called again for another node. It also sets showGiftScaleAnimation, the flag by which Update
 * knows whether to animate. A press hands the block itself to the map, which reads the node back
 * through NodeData.
 */
#include "progression/campaign/NodeBlockUI.h"

#include <cmath>

#include "foundation/data/InventoryItem.h"
#include "foundation/ui/SignalBus.h"
#include "foundation/ui/Signals.h"
#include "foundation/util/Utils.h"
#include "items/InventoryItemButton.h"
#include "items/ItemPictures.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "progression/campaign/MapUI.h"
#include "progression/campaign/MultipleSelectionIcon.h"
#include "progression/data/NodeData.h"

namespace Korvane {
namespace {

float PingPong(float t, float length) {
    if (length <= 0.0f)
        return 0.0f;
    const float m = std::fmod(t, 2.0f * length);
    return length - std::fabs(m - length);
}

}  // namespace

std::string NodeBlockUI::PortraitKey(int nodeId) {
    return std::string(K_PORTRAIT_FOLDER) + K_PORTRAIT_PREFIX + std::to_string(nodeId) + ".png";
}

Platform::Routine NodeBlockUI::LoadPortrait(std::string key) {
    const std::optional<std::string> sprite = co_await ItemPictures::LoadSprite(std::move(key));
    if (!sprite)
        co_return;
    if (Platform::Image* image = m_enemyImage.Get())
        image->SetSprite(*sprite);
}

void NodeBlockUI::Initialize(int index, std::shared_ptr<Korvane::NodeData> nodeData) {
    m_index = index;
    m_nodeData = std::move(nodeData);
    // A null node clears the stored data but leaves the visuals and the difficulty as they were.
    if (!m_nodeData)
        return;
    const Korvane::NodeData& node = *m_nodeData;
    // An earlier node's load must not finish later and replace this portrait.
    if (m_portrait)
        StopRoutine(m_portrait);
    if (GetGameObject().ActiveInHierarchy())
        m_portrait = StartRoutine(LoadPortrait(PortraitKey(node.ExcelId())));

    Platform::Transform& transform = GetGameObject().GetTransform();
    const float z = transform.GetLocalPosition().z;
    // The node's position is scaled by the map size and y is negated: (0.5, 0.25) lands at (1853,
    // -940.25) with the default size.
    transform.SetLocalPosition(
        {node.GUIPosition().x * m_mapSize.x, -node.GUIPosition().y * m_mapSize.y, z});

    if (MultipleSelectionIcon* icon = m_classIcon.Get())
        icon->Initialize(node.NPCClass());
    m_nodeDifficulty = static_cast<EEnemyDifficulty>(
        Utils::GetEnemyDifficulty(static_cast<float>(node.NPCAttack() + node.NPCDefense())));
    if (MultipleSelectionIcon* icon = m_difficultyIcon.Get())
        icon->Initialize(m_nodeDifficulty);

    const bool available = node.Available();
    if (Platform::Button* button = m_button.Get())
        button->SetInteractable(available);
    if (Platform::GameObject* mark = m_completedImageGO.Get())
        mark->SetActive(node.Completed());
    for (const auto& image : m_imagesToGrayOutWhenUnavailable)
        if (Platform::Image* grey = image.Get())
            grey->SetColor(available ? Platform::Colors::White : m_unavailableMaterial);

    showGiftScaleAnimation = false;
    const bool showGift = node.GiftItem() && !node.ObtainedGift();
    if (InventoryItemButton* tile = itemButton.Get()) {
        if (showGift) {
            tile->Initialize(node.GiftItem(), inventoryItemOptions, m_nodeData);
            // Written to the node's own gift item, so its holders see the change too.
            node.GiftItem()->CanBeCollected = node.Completed();
            tile->GetGameObject().SetActive(true);
            showGiftScaleAnimation = node.Completed();
        } else {
            tile->GetGameObject().SetActive(false);
        }
        // A pulse that was cut off leaves the tile at an in-between scale, so it is put back to 1.
        if (!showGiftScaleAnimation)
            tile->GetGameObject().GetTransform().SetLocalScale({1.0f, 1.0f, 1.0f});
    }

    // An unavailable node of the final map still gets m_mapMark.
    const bool finalMark = available && node.IsFinalMap();
    if (Platform::GameObject* mark = m_mapMark.Get())
        mark->SetActive(!finalMark);
    if (Platform::GameObject* mark = m_finalMapMark.Get())
        mark->SetActive(finalMark);
}

void NodeBlockUI::Update() {
    if (!showGiftScaleAnimation)
        return;
    InventoryItemButton* tile = itemButton.Get();
    if (!tile)
        return;
    // With the defaults the scale runs from 0.95 to 1.10 and back, taking 0.15 / 0.2 = 0.75 of
    // clock time each way.
    const float scale =
        targetScale +
        PingPong(static_cast<float>(Platform::Time::TimeSinceStart()) * scalingSpeed, length);
    Platform::Transform& transform = tile->GetGameObject().GetTransform();
    transform.SetLocalScale({scale, scale, transform.GetLocalScale().z});
}

void NodeBlockUI::OnNodeButtonPressed() {
    if (MapUI* map = m_mapUI.Get())
        map->ShowNodeDetails(*this);
    SignalBus<SignalTutorialClick>::Fire({});
}

void NodeBlockUI::AppendUIState(std::string& line) const {
    Platform::UIState::Field(line, "node", m_nodeData ? m_nodeData->ExcelId() : -1);
    Platform::UIState::Field(line, "available", m_nodeData && m_nodeData->Available());
    Platform::UIState::Field(line, "completed", m_nodeData && m_nodeData->Completed());
}

}  // namespace Korvane
