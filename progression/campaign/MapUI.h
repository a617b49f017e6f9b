#pragma once
// The campaign map screen: the map picture with a fixed set of node blocks
// and a pool of trails. Initialize shows one map card's map: block i takes
// the node whose Order is i, trails join each node to the next nodes of its
// relations that are on the map, and the content may be centred on the
// nodes. While shown it rebuilds itself when a node's gift was collected.
// TryToFightNode hands a node to the main menu's campaign fight loader.
//
// Nodes beyond the blocks and edges beyond the trails are logged and left
// out (the scene sets as many as the server's maps need).

#include <memory>
#include <vector>

#include "foundation/ui/UI.h"

namespace Platform {
class RectTransform;
class ScrollRect;
}  // namespace Platform

namespace Korvane {

class MapBlockUI;
class MapData;
class NodeBlockPopupUI;
class NodeBlockUI;
class NodeMapTrail;
class ScreenTypeInfo;

class MapUI : public UI {
public:
    float trailHeight = 12.0f;
    std::vector<Platform::Ref<NodeBlockUI>> m_nodeBlocks;
    Platform::Ref<Platform::RectTransform> m_content;
    Platform::Ref<Platform::ScrollRect> m_scrollRect;
    std::vector<Platform::Ref<NodeMapTrail>> m_nodeMapTrails;
    Platform::Ref<MapBlockUI> currentMapBlockUI;
    Platform::Ref<ScreenTypeInfo> screenInfo;
    Platform::Ref<NodeBlockPopupUI> m_nodePopup;

    void Initialize(MapBlockUI& mapBlock, bool adjustContainerPos);
    // Shows a map without a card (tests and the card's map).
    void Initialize(const std::shared_ptr<MapData>& map, bool adjustContainerPos);
    void UpdateCurrentMap();
    void ShowNodeDetails(NodeBlockUI& node);
    void TryToFightNode(bool autoBattle, int nodeExcelId);

    const std::shared_ptr<MapData>& ShownMap() const { return m_map; }
    // The trails drawn by the last build.
    int TrailsShown() const { return m_trailsShown; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void PaintTrails();
    void CenterContent();

    std::shared_ptr<MapData> m_map;
    int m_trailsShown = 0;
    int m_giftListener = 0;
};

}  // namespace Korvane
