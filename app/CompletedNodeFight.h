#pragma once
// The menu's least way into a campaign fight until the campaign map exists:
// one button that asks for the highest completed node again (the replay a
// player makes from the map). Without a completed node it is not shown.

#include <memory>

#include "platform/core/Component.h"

namespace Korvane {

class FightLoader;

class CompletedNodeFight : public Platform::Component {
public:
    static constexpr const char* K_BUTTON_PATH = "FightNodeCanvas/FightCompletedNodeButton";

    // Makes the canvas and its button in the active scene.
    static void Create();
    // The highest completed node of the campaign, or -1.
    static int HighestCompletedNode();

    void OnPressed();

    CompletedNodeFight();
    ~CompletedNodeFight() override;

protected:
    void Update() override;

private:
    std::unique_ptr<FightLoader> m_loader;
    Platform::Ref<Platform::GameObject> m_button;
};

}  // namespace Korvane
