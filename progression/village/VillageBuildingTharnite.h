#pragma once
// The Tharnite mine's collect icon: it floats over the mine, fills with the
// village stock, turns into a collect button once the stock reaches the
// server's minimum, and when the server confirms a collection flies a copy
// of itself to the Tharnite slot of the currency bar.
//
// The mine's countdown (MineTimer) is shared with the information window:
// with r seconds left until the mine is full and u seconds per unit, the next
// unit comes in r - floor(r / u) * u seconds; the stock is redrawn when that
// countdown wraps (a unit was made) and once when the mine fills.

#include <limits>

#include "foundation/ui/ServerWait.h"
#include "platform/core/Component.h"
#include "platform/core/Routine.h"
#include "progression/data/VillageBuildingsDatabase.h"

namespace Platform {
class Button;
class Image;
class Text;
}  // namespace Platform

namespace Korvane {

// The countdown to the mine's next unit.
struct MineTimer {
    float timeWhenCurrencyIsFull = 0.0f;
    int secondsToRecoverOneUnit = -1;
    float lastTimeShown = std::numeric_limits<float>::infinity();
    bool filled = false;

    // Seconds to the next unit with r seconds to full; negative without a
    // timer (seconds per unit 0 or less).
    static float TimeToNextUnit(float r, int secondsPerUnit);

    void Reset(float fullTime, int secondsPerUnit);
    struct Tick {
        bool refresh = false;  // the stock changed: redraw it
        bool running = false;  // r > 0 and a timer: next holds the countdown
        float next = 0.0f;
    };
    Tick Advance(float now);
};

class VillageBuildingTharnite : public Platform::Component {
public:
    static constexpr float K_FLIGHT_SPEED = 1.0f;
    static constexpr float K_FLIGHT_END_SCALE = 0.5f;

    // Set by the scene.
    Platform::Ref<Platform::GameObject> icon;
    Platform::Ref<Platform::GameObject> iconCopy;
    Platform::Ref<Platform::GameObject> pile;
    Platform::Ref<Platform::Image> fillImage;
    Platform::Ref<Platform::GameObject> anchor;
    Platform::Ref<Platform::Button> collectButton;
    Platform::Ref<Platform::Text> capacityText;

    std::shared_ptr<const VillageBuildingData> buildingData;
    MineTimer timer;

    void SetTharniteIconValues();
    void SetIconToScreenPos();
    void UpdateFill();
    void UpdateTimer();
    void CollectVillageTharnite();
    void MoveIconToPosOverTime();
    Platform::Routine MoveIconToPos(glm::vec3 target, float speed);
    bool IsFlying() const { return m_flying; }

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    int m_updatedListener = 0;
    int m_collectedListener = 0;
    bool m_flying = false;
    // The collection sent: the button stays off until its answer.
    ServerWait m_collectWait{"village_collect"};
};

}  // namespace Korvane
