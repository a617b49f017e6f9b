#pragma once
// The drop chances of a campaign node by rarity, shown in the node pop-up.

namespace Korvane {

class NodeRewardsProbabilityData {
public:
    NodeRewardsProbabilityData() = default;
    NodeRewardsProbabilityData(float common, float uncommon, float rare, float epic)
        : m_common(common), m_uncommon(uncommon), m_rare(rare), m_epic(epic) {}

    float Common() const { return m_common; }
    float Uncommon() const { return m_uncommon; }
    float Rare() const { return m_rare; }
    float Epic() const { return m_epic; }

private:
    float m_common = 0.0f;
    float m_uncommon = 0.0f;
    float m_rare = 0.0f;
    float m_epic = 0.0f;
};

}  // namespace Korvane
