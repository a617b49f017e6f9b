/*
 * Shows a button for fighting the highest completed campaign node again. Create builds the canvas,
 * the button and the component that serves them; Update then keeps the button's visibility in step
 * with the campaign, and a press works the node out afresh before handing it to the loader.
 */
#include "app/CompletedNodeFight.h"

#include "fight/FightLoader.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UIFactory.h"
#include "progression/data/CampaignDatabase.h"

namespace Korvane {

CompletedNodeFight::CompletedNodeFight() : m_loader(std::make_unique<FightLoader>()) {}
CompletedNodeFight::~CompletedNodeFight() = default;

void CompletedNodeFight::Create() {
    auto canvas = Platform::UIFactory::CreateCanvas("FightNodeCanvas", 5);
    const Platform::Ref<Platform::GameObject> root(canvas->GetGameObject());
    auto button = Platform::UIFactory::CreateButton("FightCompletedNodeButton", root,
                                                    "GUI/ButtonOrange", "#FIGHT", {300, 90});
    button->GetTransform().SetLocalPosition({700, -400, 0});
    auto fight = canvas->GetGameObject().AddComponent<CompletedNodeFight>();
    fight->m_button = Platform::Ref<Platform::GameObject>(button->GetGameObject());
    const Platform::Ref<CompletedNodeFight> self = fight;
    // The listener holds a reference and tests it at press time, so a press after the component is
    // gone does nothing.
    button->onClick.AddPersistentListener([self] {
        if (CompletedNodeFight* f = self.Get())
            f->OnPressed();
    });
    button->GetGameObject().SetActive(HighestCompletedNode() >= 0);
}

int CompletedNodeFight::HighestCompletedNode() {
    int highest = -1;
    // Ids are compared, so the dictionary's order does not matter: with 3 and 7 completed and 9
    // open the result is 7. Null entries are skipped.
    for (const auto& [id, node] : CampaignDatabase::GetInstance().NodeDataDic()) {
        if (node && node->Completed() && id > highest)
            highest = id;
    }
    return highest;
}

// The campaign's progress may arrive after the menu is built.
void CompletedNodeFight::Update() {
    // The component sits on the canvas, not on the button, so hiding the button does not stop this
    // check from showing it again.
    if (Platform::GameObject* button = m_button.Get()) {
        const bool show = HighestCompletedNode() >= 0;
        if (button->ActiveSelf() != show)
            button->SetActive(show);
    }
}

void CompletedNodeFight::OnPressed() {
    const int node = HighestCompletedNode();
    if (node < 0) {
        Platform::Log::Warning("CompletedNodeFight", "no completed node to fight");
        return;
    }
    m_loader->TryToFightCampaignNode(node);
}

}  // namespace Korvane
