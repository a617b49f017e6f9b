#pragma once
// The tutorial's arrow and screen blocker in the active scene, as a tutorial
// scene sets them up, for tests of what points at a target.
//
//   TutorialOverlay overlay = TutorialOverlay::Make();
//   TutorialManager::GetInstance()->MarkCampaignNodeBlock(8);
//   overlay.ArrowAt();  overlay.HoleSize();

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "fight/tutorial/BlockScreenAreaManager.h"
#include "fight/tutorial/TutorialArrowManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/RectTransform.h"

namespace Korvane::Testing {

struct TutorialOverlay {
    Platform::Ref<Platform::GameObject> arrow;
    Platform::Ref<BlockScreenAreaManager> blocker;

    static TutorialOverlay Make() {
        TutorialOverlay out;
        out.arrow = Platform::GameObject::Create("TutorialArrow");
        auto arrows = out.arrow->AddComponent<TutorialArrowManager>();
        arrows->arrowGO = out.arrow;
        arrows->arrowTransform = out.arrow;
        auto root = Platform::GameObject::Create("Blocker");
        out.blocker = root->AddComponent<BlockScreenAreaManager>();
        auto screens = Platform::GameObject::Create("BlockScreens", root);
        out.blocker->blockScreens = screens;
        for (auto* panel :
             {&out.blocker->top, &out.blocker->bottom, &out.blocker->left, &out.blocker->right}) {
            auto object = Platform::GameObject::Create("Panel", screens);
            *panel = Platform::Ref<Platform::RectTransform>(
                Platform::RectTransform::Require(*object.Get()));
            (*panel)->SetSizeDelta({2000.0f, 1200.0f});
        }
        auto target = Platform::GameObject::Create("Target", screens);
        out.blocker->targetArea =
            Platform::Ref<Platform::RectTransform>(Platform::RectTransform::Require(*target.Get()));
        screens->SetActive(false);
        return out;
    }

    glm::vec3 ArrowAt() const { return arrow->GetTransform().GetPosition(); }
    // The arrow's own up axis: (0, 1) points down at the target, (0, -1) up.
    glm::vec3 ArrowUp() const { return arrow->GetTransform().Up(); }
    bool HoleOpen() const { return blocker->blockScreens->ActiveSelf(); }
    glm::vec3 HoleAt() const { return blocker->targetArea->GetTransform().GetPosition(); }
    glm::vec2 HoleSize() const { return blocker->targetArea->GetSizeDelta(); }
};

}  // namespace Korvane::Testing
