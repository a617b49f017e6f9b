/*
 * Shows a campaign map by matching its nodes to a fixed set of blocks and drawing trails between
 * related ones. Initialize hides the blocks without a node, then PaintTrails and CenterContent
 * work only on those left active, so they must run after it has filled the blocks. While the
 * screen is enabled, a collected node gift refreshes the map through UpdateCurrentMap. Node
 * details go to the pop-up and fights to the menu's loader.
 */
#include "progression/campaign/MapUI.h"

#include <cmath>
#include <map>

#include <glm/geometric.hpp>
#include <nlohmann/json.hpp>

#include "connection/CoreManager.h"
#include "fight/FightLoader.h"
#include "foundation/settings/GameState.h"
#include "foundation/ui/PopUpUI.h"
#include "menu/MainMenuUI.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Trace.h"
#include "platform/core/Transform.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "progression/campaign/MapBlockUI.h"
#include "progression/campaign/NodeBlockPopupUI.h"
#include "progression/campaign/NodeBlockUI.h"
#include "progression/campaign/NodeMapTrail.h"
#include "progression/data/MapData.h"

namespace Korvane {
namespace {

constexpr const char* K_TAG = "MapUI";
constexpr float K_RAD_TO_DEG = 57.29578f;

}  // namespace

void MapUI::Initialize(MapBlockUI& mapBlock, bool adjustContainerPos) {
    // The card is remembered so that UpdateCurrentMap can take the map from it again.
    currentMapBlockUI = Platform::Ref<MapBlockUI>(mapBlock);
    Initialize(mapBlock.CurrentMap(), adjustContainerPos);
}

void MapUI::Initialize(const std::shared_ptr<MapData>& map, bool adjustContainerPos) {
    m_map = map;
    if (!m_map) {
        Platform::Log::Warning(K_TAG, "no map to show");
        return;
    }
    std::map<int, std::shared_ptr<NodeData>> byOrder;
    for (const auto& [id, node] : m_map->NodeDataDic()) {
        // The order is used as an index into the blocks: with 10 blocks, orders 0 to 9 are
        // accepted. Of two nodes with one order, the later visited is shown.
        if (node->Order() < 0 || node->Order() >= static_cast<int>(m_nodeBlocks.size())) {
            Platform::Log::Warning(K_TAG, "node " + std::to_string(id) + " of map " +
                                              std::to_string(m_map->ExcelId()) + " has order " +
                                              std::to_string(node->Order()) +
                                              ", beyond the map's blocks; not shown");
            continue;
        }
        byOrder[node->Order()] = node;
    }
    nlohmann::ordered_json nodes = nlohmann::ordered_json::array();
    for (size_t i = 0; i < m_nodeBlocks.size(); ++i) {
        NodeBlockUI* block = m_nodeBlocks[i].Get();
        if (!block)
            continue;
        const auto found = byOrder.find(static_cast<int>(i));
        const bool shown = found != byOrder.end();
        // The active flag also marks the block as in use for the trails and the centring. A hidden
        // block may still hold a node of an earlier map.
        block->GetGameObject().SetActive(shown);
        if (!shown)
            continue;
        block->Initialize(static_cast<int>(i), found->second);
        nodes.push_back({{"node", found->second->ExcelId()},
                         {"available", found->second->Available()},
                         {"completed", found->second->Completed()}});
    }
    PaintTrails();
    if (adjustContainerPos)
        CenterContent();
    Platform::Trace::Emit(
        "campaign_map",
        {{"map", m_map->ExcelId()}, {"nodes", std::move(nodes)}, {"trails", m_trailsShown}});
}

void MapUI::PaintTrails() {
    // The trails are reused, so all are hidden first; a map with fewer edges would otherwise keep
    // some of the last map's lines.
    for (const auto& trail : m_nodeMapTrails)
        if (NodeMapTrail* t = trail.Get())
            t->ShowTrail(false);
    size_t next = 0;
    bool warned = false;
    for (const auto& originRef : m_nodeBlocks) {
        NodeBlockUI* origin = originRef.Get();
        if (!origin || !origin->GetGameObject().ActiveSelf() || !origin->NodeData())
            continue;
        // A relation names its target by id, so the blocks are searched for it. An edge whose
        // target is not shown gets no trail.
        for (const NodeRelationData& relation : origin->NodeData()->NodeRelationsList()) {
            for (const auto& targetRef : m_nodeBlocks) {
                NodeBlockUI* target = targetRef.Get();
                if (!target || !target->GetGameObject().ActiveSelf() || !target->NodeData() ||
                    target->NodeData()->ExcelId() != relation.NextNodeExcelId())
                    continue;
                // The search goes on after the trails run out, but the flag limits the log to one
                // warning per painting.
                if (next >= m_nodeMapTrails.size()) {
                    if (!warned)
                        Platform::Log::Warning(K_TAG,
                                               "more edges than trails; the rest are not drawn");
                    warned = true;
                    continue;
                }
                NodeMapTrail* trail = m_nodeMapTrails[next++].Get();
                if (!trail)
                    continue;
                const Platform::Transform& from = origin->GetGameObject().GetTransform();
                const Platform::Transform& to = target->GetGameObject().GetTransform();
                const glm::vec2 localFrom(from.GetLocalPosition());
                const glm::vec2 localTo(to.GetLocalPosition());
                const glm::vec3 worldFrom = from.GetPosition();
                const glm::vec3 worldTo = to.GetPosition();
                // The length is measured in local units, as the trail is placed there: (0, 0) to
                // (30, 40) gives 50. The blocks must share one parent for their local positions to
                // be comparable.
                const float width = glm::distance(localFrom, localTo);
                // atan2 keeps the direction and copes with a vertical edge: a step of (1, 1) gives
                // 45 degrees, (0, 1) gives 90.
                const float angle =
                    std::atan2(worldTo.y - worldFrom.y, worldTo.x - worldFrom.x) * K_RAD_TO_DEG;
                // An edge is drawn as active only when both of its ends are available.
                const bool active =
                    origin->NodeData()->Available() && target->NodeData()->Available();
                trail->SetupAndShow(localFrom.x, localFrom.y, width, trailHeight, 0.0f, 0.0f, angle,
                                    active);
            }
        }
    }
    m_trailsShown = static_cast<int>(next);
}

void MapUI::CenterContent() {
    Platform::RectTransform* content = m_content.Get();
    if (!content)
        return;
    glm::vec3 sum{0.0f};
    int count = 0;
    for (const auto& blockRef : m_nodeBlocks) {
        NodeBlockUI* block = blockRef.Get();
        if (!block || !block->GetGameObject().ActiveSelf())
            continue;
        sum += block->GetGameObject().GetTransform().GetPosition();
        ++count;
    }
    // Without a shown block there is no mean, and the division below would be by zero.
    if (count == 0)
        return;
    const glm::vec3 mean{sum.x / static_cast<float>(count), sum.y / static_cast<float>(count),
                         1.0f};
    Platform::Transform& contentTransform = content->GetGameObject().GetTransform();
    // The scroll view's space is preferred, then that of the content's parent; with neither, world
    // positions are used as they are.
    const Platform::Transform* view =
        m_scrollRect ? &m_scrollRect->GetGameObject().GetTransform() : contentTransform.GetParent();
    const glm::vec3 meanInView = view ? view->InverseTransformPoint(mean) : mean;
    const glm::vec3 contentWorld = contentTransform.GetPosition();
    const glm::vec3 contentInView = view ? view->InverseTransformPoint(contentWorld) : contentWorld;
    // Both points are in the same space, so their difference is the content's offset from the
    // mean. Content at x 100 and a mean at 250 give -150, which brings the mean to 0 if the anchor
    // lies at the view's origin.
    content->SetAnchoredPosition({contentInView.x - meanInView.x, contentInView.y - meanInView.y});
}

void MapUI::UpdateCurrentMap() {
    // Passing false leaves the scroll position where the player put it. The stored map is the
    // fallback when it was shown without a card or the card is gone.
    if (MapBlockUI* card = currentMapBlockUI.Get())
        Initialize(*card, false);
    else if (m_map)
        Initialize(m_map, false);
}

void MapUI::ShowNodeDetails(NodeBlockUI& node) {
    if (NodeBlockPopupUI* popup = m_nodePopup.Get())
        popup->Initialize(node);
    else
        Platform::Log::Warning(K_TAG, "no node pop-up to show");
}

void MapUI::TryToFightNode(bool autoBattle, int nodeExcelId) {
    // Both flags are written for either kind of fight, so a manual one also clears what an earlier
    // auto-battle set. They are set before the loader is called.
    GameState::SetIsAutoCombatSequence(autoBattle);
    GameState::SetCanDoAutoCombatSequenceNextFight(autoBattle);
    MainMenuUI* menu = MainMenuUI::GetInstance();
    FightLoader* loader = menu ? menu->GetFightLoader() : nullptr;
    if (!loader) {
        Platform::Log::Error(K_TAG, "no campaign fight loader; node " +
                                        std::to_string(nodeExcelId) + " is not fought");
        return;
    }
    loader->TryToFightCampaignNode(nodeExcelId);
}

void MapUI::OnEnable() {
    const Platform::Ref<MapUI> self(*this);
    // Registered only while the screen is enabled, and removed in OnDisable by the stored id, so
    // enabling it again does not leave two listeners.
    m_giftListener = CoreManager::OnCampaignNodeGiftCollected.Add([self] {
        if (MapUI* map = self.Get())
            map->UpdateCurrentMap();
    });
    ScreenContract::AnnounceShown(screenInfo);
}

void MapUI::OnDisable() {
    if (m_giftListener)
        CoreManager::OnCampaignNodeGiftCollected.Remove(m_giftListener);
    m_giftListener = 0;
}

}  // namespace Korvane
