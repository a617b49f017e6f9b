#pragma once
// The fusion result: shown once both the server's fused message and the
// inventory's rebuild have come, in either order; it shows the two sources
// (the fused item one fusion level lower) and the result. Closing it reopens
// the item card on the fused item (FusionScreenBackHelper). The waiting
// overlay of the fusion ends here, on a server error, or after a time-out.

#include <string>
#include <vector>

#include "foundation/ui/UI.h"
#include "platform/core/Component.h"

namespace Korvane {

class InventoryItemButton;
class ScreenTypeInfo;

class FusionScreenBackHelper : public Platform::Component {
public:
    Platform::Ref<ScreenTypeInfo> screenInfo;
    std::string itemId;
    void SetItemId(const std::string& id) { itemId = id; }

protected:
    void OnEnable() override;
    void OnDisable() override;
};

class FusionScreen : public UI {
public:
    static constexpr const char* K_SOUND = "UI_FUSION_SCREEN";
    // How long the waiting overlay waits for both halves of a fusion.
    static constexpr float K_WAIT_TIMEOUT = 15.0f;

    std::string itemId;
    Platform::Ref<InventoryItemButton> itemA;
    Platform::Ref<InventoryItemButton> itemB;
    Platform::Ref<InventoryItemButton> itemResult;
    bool fusionDone = false;
    bool inventoryUpdated = false;
    Platform::Ref<Platform::GameObject> container;
    Platform::Ref<FusionScreenBackHelper> fusionScreenBackHelper;

    static FusionScreen* Instance();
    // Both flags cleared (a fusion, or the shop, starts afresh).
    static void ResetReadyValues();
    // The fusion was sent: the overlay waits for its two halves.
    void StartWaiting();
    void OnButtonPressed();
    bool IsWaiting() const { return m_waiting; }

protected:
    void Awake() override;
    void OnDestroy() override;
    void Update() override;

private:
    void OnFusionDone(const std::string& fusedId);
    void OnInventoryRebuilt();
    void TryToShow();
    void Show();
    void StopWaiting();

    int m_fusedListener = 0;
    int m_rebuiltListener = 0;
    int m_errorListener = 0;
    bool m_waiting = false;
    float m_waited = 0.0f;
};

}  // namespace Korvane
