/*
 * Shows a campaign node's drop chances by packing its non-zero ones into the widget's slots from
 * the first slot on. SetValues switches slots on and OnDisable switches them off, both through
 * SlotOf so that they act on the same object. SetValues hides nothing itself, so it relies on
 * starting from hidden slots.
 */
#include "progression/campaign/NodeRewardsProbability.h"

#include <array>
#include <cmath>
#include <cstdio>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "progression/data/CampaignDatabase.h"

namespace Korvane {
namespace {

// An icon without a parent serves as its own slot, so the result is not null.
Platform::GameObject* SlotOf(Platform::Image& icon) {
    Platform::Transform* parent = icon.GetGameObject().GetTransform().GetParent();
    return parent ? &parent->GetGameObject() : &icon.GetGameObject();
}

}  // namespace

std::string NodeRewardsProbability::FormatChance(float value) {
    // Widening to double first keeps the product of any finite float finite, so only an infinite
    // or NaN chance gives "-1%".
    const double percent = static_cast<double>(value) * 100.0;
    if (!std::isfinite(percent))
        return "-1%";
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.2f%%", percent);
    return buffer;
}

void NodeRewardsProbability::SetValues(int excelId) {
    const auto node = CampaignDatabase::GetInstance().FindNode(excelId);
    if (!node) {
        Platform::Log::Warning("NodeRewardsProbability",
                               "node " + std::to_string(excelId) + " is not in the campaign");
        return;
    }
    const NodeRewardsProbabilityData& chances = node->NodeRewardsProbabilityData();
    const std::array<float, 4> values{chances.Common(), chances.Uncommon(), chances.Rare(),
                                      chances.Epic()};
    size_t slot = 0;
    for (size_t colour = 0; colour < values.size(); ++colour) {
        // A zero chance takes no slot while colour still advances: chances 0.5, 0, 0.25, 0 fill
        // slot 0 with colour 0 and slot 1 with colour 2.
        if (values[colour] == 0.0f)
            continue;
        if (slot >= _nodeRewardsIcon.size() || slot >= _nodeRewardsProbability.size()) {
            Platform::Log::Warning("NodeRewardsProbability", "more chances than slots");
            return;
        }
        if (Platform::Image* icon = _nodeRewardsIcon[slot].Get()) {
            SlotOf(*icon)->SetActive(true);
            if (colour < _rarityColors.size())
                icon->SetColor(_rarityColors[colour]);
        }
        if (Platform::Text* text = _nodeRewardsProbability[slot].Get())
            text->SetText(FormatChance(values[colour]));
        ++slot;
    }
}

void NodeRewardsProbability::OnDisable() {
    for (const auto& icon : _nodeRewardsIcon)
        if (Platform::Image* image = icon.Get())
            SlotOf(*image)->SetActive(false);
}

}  // namespace Korvane
