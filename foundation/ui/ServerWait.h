#pragma once
// One request to the server that holds part of a screen until it is
// answered. The screen names what the wait holds and begins it with the
// send; its own answer handler tells the wait that the answer came:
//
//   m_wait.owner = Platform::Ref<Platform::Component>(*this);
//   m_wait.buttons = {collectButton};
//   m_wait.onEnd = [self](ServerWait::EEnd end) { ... };
//   m_wait.Begin([&] { core->C_CollectVillageTharnite(); return true; });
//   ...
//   void OnCollected() { if (!m_wait.Answer()) return; ... }  // late: ignored
//
// While it is open the named buttons are not interactable, the blockers are
// shown, the named components are disabled and, when asked, the waiting
// overlay is up and the back key blocked. Each goes back to what it was when
// the wait ends: on the answer, on a server error taken for it, on its
// time-out (real time: a paused game must not stretch it), when the owner is
// disabled or destroyed, or on Cancel. onEnd is told once how it ended, after
// the give-back. A wait destroyed while open gives everything back quietly
// (no onEnd: its screen is going). An answer once the wait has ended is
// late: Answer() says so and the screen changes nothing.
//
// Server errors name no request. The protocol hub notes every command sent
// (NoteCommandSent) and hands every error to TakeServerError, which gives it
// to the open wait whose request was the last command sent, or to the open
// wait of the screen that says it sent the last command (SentBy); an error
// that follows any other command is no wait's, and every wait stays as it is.
//
// The server answers in the order asked: Again sends one more request of the
// same kind while the wait is open (a newer summary, say); the answers and
// errors of the older ones are counted off, and only the newest's ends it.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Object.h"

namespace Platform {
class Button;
class Component;
class GameObject;
}  // namespace Platform

namespace Korvane {

class ServerWait {
public:
    enum class EEnd { ANSWER, ERROR, TIMEOUT, CLOSED };
    static constexpr float K_DEFAULT_TIMEOUT_SECONDS = 30.0f;

    // The screen: its disable or destruction ends the wait (CLOSED). Empty:
    // only the wait's own end or destruction does.
    Platform::Ref<Platform::Component> owner;
    std::vector<Platform::Ref<Platform::Button>> buttons;
    std::vector<Platform::Ref<Platform::GameObject>> blockers;
    std::vector<Platform::Ref<Platform::Component>> components;
    bool showOverlay = false;
    bool blockBack = false;
    // The answer starts the screen's leaving (a scene change): what was held
    // stays held after it, until Release or the next Begin (the overlay goes).
    bool holdAfterAnswer = false;
    float timeoutSeconds = K_DEFAULT_TIMEOUT_SECONDS;
    std::function<void(EEnd)> onEnd;

    explicit ServerWait(std::string what = "request");
    ~ServerWait();
    ServerWait(const ServerWait&) = delete;
    ServerWait& operator=(const ServerWait&) = delete;

    // Holds, then sends (send returns false when nothing could be sent: all
    // is given back at once, no onEnd). False while already open.
    bool Begin(const std::function<bool()>& send);
    // One more request while open (Begin when closed); the time-out starts
    // again.
    bool Again(const std::function<bool()>& send);
    // The answer arrived: true when it is the awaited one (the wait ends),
    // false when no wait is open or it answers an older request.
    bool Answer();
    // The awaited answer came but cannot be used: ends as on an error.
    void Fail();
    // Ends as closed (the screen leaves on its own).
    void Cancel();
    // Gives back what a held answer kept.
    void Release();

    bool IsOpen() const { return m_open; }
    bool IsHolding() const { return !m_held.empty(); }
    int Outstanding() const { return m_outstanding; }
    const std::string& What() const { return m_what; }
    static const char* EndName(EEnd end);

    // The protocol hub's two calls.
    static void NoteCommandSent();
    // Right after a screen's own command outside its wait: an error now may
    // be that screen's, so its open wait takes it.
    static void SentBy(const Platform::Component& screen);
    // True when an open wait took the error.
    static bool TakeServerError();

    // Advanced by the wait's watch each frame while open.
    void Tick();
    void OnWatchGone();

private:
    struct Held;
    void Hold();
    void ReleaseOverlay();
    bool Send(const std::function<bool()>& send);
    void End(EEnd end);
    void Close();
    void DropWatch();
    void Trace(const char* event) const;

    std::string m_what;
    bool m_open = false;
    bool m_ownerNamed = false;
    int m_outstanding = 0;
    double m_deadline = 0.0;
    std::vector<Held> m_held;
    Platform::Ref<Platform::GameObject> m_watch;
    std::shared_ptr<ServerWait*> m_self;
};

}  // namespace Korvane
