#pragma once
// The loot chips of an arena character: filled chips up to the count, and
// from three filled chips on they blink, faster the more are filled. Shown
// in every opponent row and, for the player's own chips, on the protection
// tab.

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/ui/UITypes.h"

namespace Platform {
class Button;
class GameObject;
class Image;
}  // namespace Platform

namespace Korvane {

class LootIndicator : public Platform::Component {
public:
    static constexpr int K_BLINK_FROM_CHIPS = 3;

    std::vector<Platform::Ref<Platform::Image>> chipImages;
    std::string emptySprite;
    std::string filledSprite;
    Platform::Ref<Platform::GameObject> membersOnly;
    Platform::Ref<Platform::GameObject> lootTextGO;
    Platform::Ref<Platform::Button> button;
    int chipsFilled = 0;
    float blinkSpeed = 0.3f;
    Platform::Color alphaColor{1.0f, 1.0f, 1.0f, 0.6f};

    void SetValues(int numChipsFilled);
    // As SetValues, then the loot text shown and the members-only notice and
    // the button off; the flag is not used: everyone sees opponents' chips.
    void SetValuesMember(int numChipsFilled, bool isMember);
    void OnLootIndicatorPress();

    // The colour of a filled chip at a time (seconds since start-up).
    Platform::Color BlinkColor(double time) const;

protected:
    void Update() override;
};

}  // namespace Korvane
