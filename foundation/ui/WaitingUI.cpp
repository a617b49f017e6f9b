/*
 * Keeps a single overlay in a static handle and creates it on demand. GetInstance instantiates the
 * template, and Awake registers the overlay and keeps it across scene loads, or destroys it when
 * another one is registered. ShowWaitingUI switches the canvas and sets the flag that Update reads
 * to turn the spinner each frame.
 */
#include "foundation/ui/WaitingUI.h"

#include <nlohmann/json.hpp>

#include "combat/data/CombatStatus.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/Trace.h"
#include "platform/core/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Prefabs.h"

namespace Korvane {
namespace {

constexpr const char* kTag = "WaitingUI";

// A handle rather than a raw pointer: once the overlay is destroyed it reads as null, and
// GetInstance can make another.
Platform::Ref<WaitingUI>& Registered() {
    static Platform::Ref<WaitingUI> instance;
    return instance;
}

}  // namespace

WaitingUI* WaitingUI::GetInstance() {
    if (WaitingUI* live = Registered().Get())
        return live;
    if (!Platform::Engine::IsRunning() || !Platform::Prefabs::Has(K_TEMPLATE))
        return nullptr;
    auto root = Platform::Prefabs::Instantiate(K_TEMPLATE);
    // Awake may have registered the overlay during instantiation; if it did not, the component is
    // looked up in the new object.
    if (root && !Registered()) {
        if (auto overlay = root->GetComponentInChildren<WaitingUI>(true))
            Registered() = overlay;
    }
    if (!Registered())
        Platform::Log::Error(kTag, "the overlay template has no WaitingUI");
    return Registered().Get();
}

void WaitingUI::Awake() {
    // Finding itself registered is fine, since GetInstance may have stored this overlay before its
    // Awake ran.
    if (WaitingUI* live = Registered().Get(); live && live != this) {
        Platform::Log::Info(kTag, "an overlay is registered already: the new one goes");
        Platform::Destroy(GetGameObject());
        return;
    }
    Registered() = Platform::Ref<WaitingUI>(*this);
    Platform::DontDestroyOnLoad(GetGameObject());
    if (auto* spinner = loadingGO.Get())
        m_initialRotation = spinner->GetTransform().GetRotation();
}

void WaitingUI::ShowWaitingUI(bool show) {
    // Tested before anything changes, so a refused show leaves the canvas and both flags as they
    // were.
    if (show && CombatStatus::IsCombatActive()) {
        Platform::Log::Debug(kTag, "show ignored: a fight is running");
        return;
    }
    if (auto* canvas = waitingCanvas.Get())
        canvas->SetEnabled(show);
    m_mustRotate = show;
    m_isActive = show;
    if (show) {
        // Each show starts from the rotation saved in Awake, not from where the last spin stopped.
        if (auto* spinner = loadingGO.Get())
            spinner->GetTransform().SetRotation(m_initialRotation);
    }
    if (Platform::Trace::Active())
        Platform::Trace::Emit("waiting_ui", {{"active", show}});
}

void WaitingUI::Update() {
    if (!m_mustRotate)
        return;
    if (auto* spinner = loadingGO.Get()) {
        Platform::Transform& t = spinner->GetTransform();
        // Scaled by frame time, so the speed does not depend on the frame rate: 180 degrees per
        // second over a 0.02 s frame turns 3.6 degrees.
        const float degrees = m_speed * Platform::Time::DeltaTime();
        // About the world's forward axis, whatever the spinner's own rotation.
        t.SetRotation(glm::angleAxis(glm::radians(degrees), glm::vec3(0.0f, 0.0f, 1.0f)) *
                      t.GetRotation());
    }
}

}  // namespace Korvane
