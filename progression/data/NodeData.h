#pragma once
// One campaign node: a fight against a computer-controlled opponent, its place
// on the map picture, its rewards and the player's progress in it.
//
// Filled by CampaignDatabase from "s_update_campaign_database"; the progress
// flags are set by "s_update_character_campaign_progression". The map screen,
// the node pop-up and the fight flow (energy cost, arena, next node, whether
// winning ends the map or the chapter) read it.

#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "foundation/data/EClass.h"
#include "progression/data/EEnemyTitle.h"
#include "progression/data/NodeRelationData.h"
#include "progression/data/NodeRewardsProbabilityData.h"
#include "progression/data/RewardIconData.h"

namespace Korvane {

class InventoryItem;

class NodeData {
public:
    int ExcelId() const { return m_excelId; }
    int Order() const { return m_order; }
    int MapExcelId() const { return m_mapExcelId; }
    int ChapterExcelId() const { return m_chapterExcelId; }
    int EnergyCost() const { return m_energyCost; }
    const std::string& GUIEnemyImage() const { return m_guiEnemyImage; }
    // Fractions of the map picture, from its top-left corner downwards.
    const glm::vec2& GUIPosition() const { return m_guiPosition; }
    // Winning this node finishes its map, or its chapter.
    bool IsFinalMap() const { return m_isFinalMap; }
    bool IsFinalChapter() const { return m_isFinalChapter; }
    int NPCLevel() const { return m_npcLevel; }
    int NPCAttack() const { return m_npcAttack; }
    int NPCDefense() const { return m_npcDefense; }
    const std::string& NPCName() const { return m_npcName; }
    void SetNPCName(std::string name) { m_npcName = std::move(name); }
    // The server's "character_name" as received; screens localize "#" + it.
    const std::string& NPCNameReference() const { return m_npcNameReference; }
    EEnemyTitle NPCTitle() const { return m_npcTitle; }
    EClass NPCClass() const { return m_npcClass; }
    // The node's outgoing edges, in received order.
    const std::vector<NodeRelationData>& NodeRelationsList() const { return m_nodeRelationsList; }
    const std::vector<RewardIconData>& RewardIconDataList() const { return m_rewardIconDataList; }
    // Index into the fight-arena scenes; the loader picks a random arena when
    // it is outside the list.
    int ArenaIndex() const { return m_arenaIndex; }
    // The node the results screen offers next; -1 for none.
    int NextNodeId() const { return m_nextNodeId; }
    // The item given once for completing the node, or null.
    const std::shared_ptr<InventoryItem>& GiftItem() const { return m_giftItem; }

    bool Available() const { return m_available; }
    void SetAvailable(bool value) { m_available = value; }
    bool Completed() const { return m_completed; }
    void SetCompleted(bool value) { m_completed = value; }
    bool ObtainedGift() const { return m_obtainedGift; }
    void SetObtainedGift(bool value) { m_obtainedGift = value; }

    // The node's drop chances by rarity.
    const Korvane::NodeRewardsProbabilityData& NodeRewardsProbabilityData() const {
        return m_nodeRewardsProbabilityData;
    }
    void SetNodeRewardsProbabilityData(const Korvane::NodeRewardsProbabilityData& value) {
        m_nodeRewardsProbabilityData = value;
    }

private:
    friend class CampaignDatabase;

    int m_excelId = -1;
    int m_order = -1;
    int m_mapExcelId = -1;
    int m_chapterExcelId = -1;
    int m_energyCost = 0;
    std::string m_guiEnemyImage;
    glm::vec2 m_guiPosition{0.0f, 0.0f};
    bool m_isFinalMap = false;
    bool m_isFinalChapter = false;
    int m_npcLevel = 0;
    int m_npcAttack = 0;
    int m_npcDefense = 0;
    std::string m_npcName;
    std::string m_npcNameReference;
    EEnemyTitle m_npcTitle = EEnemyTitle::HENCHMAN;
    EClass m_npcClass = EClass::NONE;
    std::vector<NodeRelationData> m_nodeRelationsList;
    std::vector<RewardIconData> m_rewardIconDataList;
    int m_arenaIndex = -1;
    int m_nextNodeId = -1;
    std::shared_ptr<InventoryItem> m_giftItem;
    bool m_available = false;
    bool m_completed = false;
    bool m_obtainedGift = false;
    Korvane::NodeRewardsProbabilityData m_nodeRewardsProbabilityData;
};

}  // namespace Korvane
