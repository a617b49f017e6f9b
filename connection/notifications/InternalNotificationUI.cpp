/*
 * Shows queued texts one after another in a pop-up. QueueNotification stores a text and
 * ShowQueueNotification takes the front one if nothing is on screen; ShowCanvas fills the labels
 * and reactivates the container, whose OnEnable starts Play. When Play ends, EndAnimationEvent
 * leads back through OnAnimationEnded to ShowQueueNotification, which closes the loop. The
 * helper's isShowingCanvas flag is the shared gate that keeps two texts from overlapping.
 */
#include "connection/notifications/InternalNotificationUI.h"

#include <nlohmann/json.hpp>

#include "connection/CoreManager.h"
#include "connection/ScreenWidgets.h"
#include "foundation/localization/LocalizationManager.h"
#include "platform/core/Log.h"
#include "platform/core/Trace.h"
#include "platform/core/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/Tween.h"
#include "platform/ui/UIFactory.h"

namespace Korvane {
namespace {

using namespace Platform;

Ref<InternalNotificationUI>& Registered() {
    static Ref<InternalNotificationUI> instance;
    return instance;
}

}  // namespace

// ---- The container's animation ---------------------------------------------

void InternalNotificationHelper::OnEnable() {
    StartRoutine(Play());
}

void InternalNotificationHelper::OnDisable() {
    // Routines outlive a disabled component; this one's end with it.
    StopAllRoutines();
}

Routine InternalNotificationHelper::Play() {
    Transform& t = GetTransform();
    t.SetLocalScale(glm::vec3(0.6f));
    // Ignores the time scale to stay in step with the real-time wait below; otherwise a paused
    // game would freeze the pop-up at 0.6 of its size while the wait ran out.
    Tweens::Scale(t, glm::vec3(1.0f), K_POP_SECONDS)
        .SetEase(Ease::OutBack)
        .SetIgnoreTimeScale(true);
    // The tween runs during this wait, so its length is included: 0.25 + 3.0 = 3.25 seconds from
    // start to end.
    co_await WaitForSecondsRealtime(K_POP_SECONDS + K_SHOWN_SECONDS);
    EndAnimationEvent();
}

void InternalNotificationHelper::EndAnimationEvent() {
    // Cleared before the call below, because ShowQueueNotification returns early while it is set
    // and the waiting texts would stay in the queue.
    isShowingCanvas = false;
    if (InternalNotificationUI* ui = notificationUI.Get())
        ui->OnAnimationEnded();
}

// ---- The pop-up ------------------------------------------------------------

InternalNotificationUI* InternalNotificationUI::GetInstance() {
    return Registered().Get();
}

Ref<InternalNotificationUI> InternalNotificationUI::Create(const Ref<GameObject>& parent) {
    auto canvas = UIFactory::CreateCanvas("InternalNotificationUI", K_SORTING_ORDER, parent);
    if (!canvas)
        return {};
    if (parent)
        canvas->SetOverrideSorting(true);
    auto root = Ref<GameObject>(canvas->GetGameObject());
    // Kept inactive while the parts are built and linked; the root is switched on as the last
    // step, when every field is filled.
    root->SetActive(false);
    auto ui = root->AddComponent<InternalNotificationUI>();
    ui->m_canvas = canvas;

    auto container = ScreenWidgets::Panel(root, "Container", {900, 220}, {0, 380});
    // Starts inactive so that OnEnable does not play the animation before there is a text to show.
    container->SetActive(false);
    ui->m_container = container;
    ui->m_notificationTitle = ScreenWidgets::Label(container, "Title", "", 38, {840, 60}, {0, 60});
    ui->m_notificationText = ScreenWidgets::Label(container, "Text", "", 30, {840, 120}, {0, -30});
    // A notice only tells: taps go through it to what lies below.
    if (auto panel = container->GetComponent<Image>())
        panel->SetRaycastTarget(false);
    ui->m_notificationTitle->SetRaycastTarget(false);
    ui->m_notificationText->SetRaycastTarget(false);
    auto helper = container->AddComponent<InternalNotificationHelper>();
    // The link back is what lets the end of the animation reach the queue; without it the next
    // text would wait for another QueueNotification call.
    helper->notificationUI = ui;
    ui->m_containerHelper = helper;
    canvas->SetEnabled(false);
    root->SetActive(true);
    return ui;
}

void InternalNotificationUI::Awake() {
    // A duplicate takes the whole hierarchy above it along, not just its own object. It leaves
    // with m_registered still false, which OnDestroy relies on.
    if (Registered() && Registered().Get() != this) {
        Transform& top = GetTransform().GetRoot();
        Destroy(top.GetGameObject());
        return;
    }
    Registered() = Ref<InternalNotificationUI>(*this);
    m_registered = true;
    // The handler holds this Ref instead of a raw this and tests it on each call, so a text that
    // arrives after the component is gone is ignored.
    const Ref<InternalNotificationUI> self(*this);
    m_serverNotificationHandler =
        CoreManager::OnInternalNotificationReceived.Add([self](const std::string& text) {
            if (InternalNotificationUI* ui = self.Get())
                ui->QueueNotification(text);
        });
}

void InternalNotificationUI::OnDestroy() {
    // A duplicate never subscribed, so it must not call Remove with a handler number it was never
    // given.
    if (!m_registered)
        return;
    CoreManager::OnInternalNotificationReceived.Remove(m_serverNotificationHandler);
    if (Registered().Get() == this)
        Registered().Reset();
}

void InternalNotificationUI::QueueNotification(const std::string& text) {
    // Pushed before the attempt to show, so texts keep their order of arrival even when the pop-up
    // is free.
    notificationQueue.push(text);
    ShowQueueNotification();
}

void InternalNotificationUI::ShowQueueNotification() {
    if (notificationQueue.empty())
        return;
    const InternalNotificationHelper* helper = m_containerHelper.Get();
    if (helper && helper->isShowingCanvas)
        return;
    // Moved out before pop, which destroys the front element.
    std::string text = std::move(notificationQueue.front());
    notificationQueue.pop();
    ShowCanvas(text);
}

void InternalNotificationUI::ShowCanvas(const std::string& text) {
    if (Canvas* canvas = m_canvas.Get())
        canvas->SetEnabled(true);
    GameObject* container = m_container.Get();
    // The container is still active after an earlier notice. Switching it off lets the activation
    // at the end fire OnEnable again, and OnDisable stops a Play still running, which could
    // otherwise end the new text early.
    if (container)
        container->SetActive(false);
    // Set before the animation starts, so a text queued from now on waits for its turn.
    if (InternalNotificationHelper* helper = m_containerHelper.Get())
        helper->isShowingCanvas = true;
    if (Text* title = m_notificationTitle.Get())
        title->SetText(Localization::LocalizationManager::GetLocalizedValue("#notice"));
    if (Text* body = m_notificationText.Get())
        body->SetText(text);
    if (Trace::Active())
        Trace::Emit("internal_notification", {{"text", text}});
    // Activating again restarts the animation.
    if (container)
        container->SetActive(true);
}

void InternalNotificationUI::OnAnimationEnded() {
    // Hidden first; if another text is waiting, ShowCanvas enables the canvas again within the
    // same call, otherwise it stays off.
    if (Canvas* canvas = m_canvas.Get())
        canvas->SetEnabled(false);
    ShowQueueNotification();
}

}  // namespace Korvane
