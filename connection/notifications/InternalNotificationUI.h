#pragma once
// The in-game notice: a small pop-up that shows one text at a time, from the
// server ("s_send_internal_notification") or from screens (a locked skill,
// say). Texts wait in a queue; the next one shows when the pop-up's
// animation of the previous one ends.
//
//   InternalNotificationUI::GetInstance()->QueueNotification(localizedText);
//
// Server texts are shown as they come; screens pass texts already localized.
// One per scene: the first made registers, a later copy destroys its root.
// Create builds it (canvas, container, title and text) for a scene.

#include <queue>
#include <string>

#include "platform/core/Component.h"

namespace Platform {
class Canvas;
class Text;
}  // namespace Platform

namespace Korvane {

class InternalNotificationUI;

// On the animated container: tells the notice when the animation is over.
// Playing the animation: pop in, stay, then EndAnimationEvent (real time, so
// a paused or slowed fight does not hold the queue).
class InternalNotificationHelper : public Platform::Component {
public:
    static constexpr float K_POP_SECONDS = 0.25f;
    static constexpr float K_SHOWN_SECONDS = 3.0f;

    bool isShowingCanvas = false;
    Platform::Ref<InternalNotificationUI> notificationUI;

    void EndAnimationEvent();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Platform::Routine Play();
};

class InternalNotificationUI : public Platform::Component {
public:
    static constexpr int K_SORTING_ORDER = 900;

    // The registered pop-up, or null when the scene has none.
    static InternalNotificationUI* GetInstance();
    // Builds the pop-up (canvas disabled) under parent, or as a root.
    static Platform::Ref<InternalNotificationUI> Create(
        const Platform::Ref<Platform::GameObject>& parent = {});

    Platform::Ref<Platform::Canvas> m_canvas;
    Platform::Ref<Platform::Text> m_notificationTitle;
    Platform::Ref<Platform::Text> m_notificationText;
    Platform::Ref<Platform::GameObject> m_container;
    Platform::Ref<InternalNotificationHelper> m_containerHelper;
    std::queue<std::string> notificationQueue;

    void QueueNotification(const std::string& text);
    void ShowQueueNotification();
    void ShowCanvas(const std::string& text);
    // The container's animation ended.
    void OnAnimationEnded();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    bool m_registered = false;
    int m_serverNotificationHandler = 0;
};

}  // namespace Korvane
