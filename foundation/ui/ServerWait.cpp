/*
 * Blocks parts of the UI while a server request is under way and gives them back when it ends.
 * Begin records and changes the state of the things held, creates a watch object that calls Tick
 * each frame, and sends. An answer, a refusal, a timeout or a closed screen leads to End, which
 * closes the wait, releases what it held and calls onEnd. The file-wide list and last-sender
 * pointers let a server error that names no request find its wait.
 */
#include "foundation/ui/ServerWait.h"

#include <algorithm>
#include <utility>

#include <nlohmann/json.hpp>

#include "foundation/data/GlobalInfo.h"
#include "foundation/ui/WaitingUI.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/Trace.h"
#include "platform/ui/Button.h"

namespace Korvane {
namespace {

constexpr const char* K_TAG = "ServerWait";

// The open waits, oldest first; the one whose request was the last command
// sent, or else the screen that sent it, if known.
std::vector<ServerWait*> s_open;
ServerWait* s_lastSender = nullptr;
// Only compared by address, never dereferenced, so it may outlast the screen it points to.
const Platform::Component* s_lastScreen = nullptr;

void Unregister(ServerWait* wait) {
    s_open.erase(std::remove(s_open.begin(), s_open.end(), wait), s_open.end());
    // Otherwise TakeServerError could follow a pointer to a wait that is closed or destroyed.
    if (s_lastSender == wait)
        s_lastSender = nullptr;
}

// Ticks one wait; it lives (across scene loads) only while the wait is open.
class ServerWaitWatch : public Platform::Component {
public:
    // Points to a slot holding the wait's address, not to the wait. The wait's destructor nulls
    // the slot and DropWatch resets this pointer; after either, the watch does nothing.
    std::weak_ptr<ServerWait*> wait;

protected:
    void Update() override {
        if (auto owner = wait.lock(); owner && *owner)
            (*owner)->Tick();
    }
    void OnDestroy() override {
        if (auto owner = wait.lock(); owner && *owner)
            (*owner)->OnWatchGone();
    }
};

}  // namespace

// The record of one thing held. Hold fills in just one kind per record, and Release skips the
// kinds left empty.
struct ServerWait::Held {
    Platform::Ref<Platform::Button> button;
    Platform::Ref<Platform::GameObject> blocker;
    Platform::Ref<Platform::Component> component;
    // The overlay shown: hidden through this handle, never made anew.
    Platform::Ref<WaitingUI> overlayShown;
    bool overlay = false;
    bool back = false;
    // What it was before the wait.
    bool before = false;
};

ServerWait::ServerWait(std::string what)
    : m_what(std::move(what)), m_self(std::make_shared<ServerWait*>(this)) {}

// Ends quietly: what is held is given back, but onEnd is not called and no end is traced.
ServerWait::~ServerWait() {
    *m_self = nullptr;
    if (m_open) {
        m_open = false;
        Unregister(this);
    }
    DropWatch();
    Release();
}

const char* ServerWait::EndName(EEnd end) {
    switch (end) {
        case EEnd::ANSWER:
            return "answer";
        case EEnd::ERROR:
            return "error";
        case EEnd::TIMEOUT:
            return "timeout";
        case EEnd::CLOSED:
            return "closed";
    }
    return "closed";
}

void ServerWait::Trace(const char* event) const {
    if (Platform::Trace::Active())
        Platform::Trace::Emit("server_wait", {{"what", m_what}, {"event", event}});
}

void ServerWait::Hold() {
    // Things may still be held from a wait that was answered with holdAfterAnswer. Without giving
    // them back first, a button disabled then would be recorded as disabled before, and would stay
    // so for good.
    Release();
    for (const auto& ref : buttons)
        if (Platform::Button* button = ref.Get()) {
            Held held;
            held.button = ref;
            held.before = button->GetInteractable();
            button->SetInteractable(false);
            m_held.push_back(std::move(held));
        }
    for (const auto& ref : blockers)
        if (Platform::GameObject* blocker = ref.Get()) {
            Held held;
            held.blocker = ref;
            held.before = blocker->ActiveSelf();
            blocker->SetActive(true);
            m_held.push_back(std::move(held));
        }
    for (const auto& ref : components)
        if (Platform::Component* component = ref.Get()) {
            Held held;
            held.component = ref;
            held.before = component->IsEnabled();
            component->SetEnabled(false);
            m_held.push_back(std::move(held));
        }
    if (showOverlay) {
        if (WaitingUI* overlay = WaitingUI::GetInstance()) {
            Held held;
            held.overlay = true;
            held.overlayShown = Platform::Ref<WaitingUI>(*overlay);
            overlay->ShowWaitingUI(true);
            m_held.push_back(std::move(held));
        }
    }
    if (blockBack) {
        Held held;
        held.back = true;
        held.before = GlobalInfo::GetInstance().BlockBack;
        GlobalInfo::GetInstance().BlockBack = true;
        m_held.push_back(std::move(held));
    }
}

void ServerWait::Release() {
    // Latest first, so a thing named twice ends as it was before both.
    std::vector<Held> held;
    // The list is emptied before any setter runs, so a Release reached from one of them finds
    // nothing to restore twice.
    held.swap(m_held);
    // A button listed twice was recorded as true, then false; going backwards sets false, then
    // true.
    for (auto it = held.rbegin(); it != held.rend(); ++it) {
        if (Platform::Button* button = it->button.Get())
            button->SetInteractable(it->before);
        if (Platform::GameObject* blocker = it->blocker.Get())
            blocker->SetActive(it->before);
        if (Platform::Component* component = it->component.Get())
            component->SetEnabled(it->before);
        if (WaitingUI* overlay = it->overlayShown.Get())
            overlay->ShowWaitingUI(false);
        if (it->back)
            GlobalInfo::GetInstance().BlockBack = it->before;
    }
}

void ServerWait::ReleaseOverlay() {
    const auto overlay =
        std::find_if(m_held.begin(), m_held.end(), [](const Held& held) { return held.overlay; });
    if (overlay == m_held.end())
        return;
    const Platform::Ref<WaitingUI> shown = overlay->overlayShown;
    // The record goes too, so that a later Release does not hide an overlay that may by then have
    // been shown by something else.
    m_held.erase(overlay);
    if (WaitingUI* waiting = shown.Get())
        waiting->ShowWaitingUI(false);
}

bool ServerWait::Send(const std::function<bool()>& send) {
    if (!send || !send())
        return false;
    // Noted after the call, so a NoteCommandSent or SentBy made while sending is overridden.
    s_lastSender = this;
    s_lastScreen = nullptr;
    ++m_outstanding;
    // Every send restarts the full time: with 10 seconds, a send at 100 and another at 105 move
    // the deadline from 110 to 115. A negative timeout counts as zero and ends at the next tick.
    m_deadline = Platform::Time::RealtimeSinceStartup() +
                 static_cast<double>(std::max(0.0f, timeoutSeconds));
    return true;
}

bool ServerWait::Begin(const std::function<bool()>& send) {
    if (m_open) {
        Platform::Log::Warning(K_TAG, m_what + ": already waiting; not sent again");
        return false;
    }
    m_open = true;
    m_outstanding = 0;
    // Remembered so that Tick can tell an owner destroyed since from one that was never named.
    m_ownerNamed = owner.Get() != nullptr;
    s_open.push_back(this);
    Hold();
    auto watch = Platform::GameObject::Create("ServerWait " + m_what);
    Platform::DontDestroyOnLoad(watch);
    watch->AddComponent<ServerWaitWatch>()->wait = m_self;
    m_watch = watch;
    // A failed send undoes everything above and is reported by the return value alone; onEnd is
    // not called.
    if (!Send(send)) {
        Platform::Log::Warning(K_TAG, m_what + ": nothing sent; given back");
        Close();
        Release();
        Trace("not_sent");
        return false;
    }
    Trace("begin");
    return true;
}

bool ServerWait::Again(const std::function<bool()>& send) {
    if (!m_open)
        return Begin(send);
    // When this send fails, the open wait goes on with its earlier count and deadline.
    if (!Send(send))
        return false;
    Trace("again");
    return true;
}

bool ServerWait::Answer() {
    if (!m_open)
        return false;
    // Each send adds one and each answer takes one off. After Begin and Again the count is 2: the
    // first answer leaves 1 and the wait goes on, the second leaves 0 and ends it.
    if (--m_outstanding > 0) {
        Platform::Log::Debug(K_TAG, m_what + ": an older request's answer; still waiting");
        return false;
    }
    End(EEnd::ANSWER);
    return true;
}

void ServerWait::Fail() {
    End(EEnd::ERROR);
}

void ServerWait::Cancel() {
    End(EEnd::CLOSED);
}

void ServerWait::NoteCommandSent() {
    s_lastSender = nullptr;
    s_lastScreen = nullptr;
}

void ServerWait::SentBy(const Platform::Component& screen) {
    s_lastSender = nullptr;
    s_lastScreen = &screen;
}

// Gives a server refusal to the wait it most likely belongs to. True means a wait took it, even if
// that wait goes on for a newer request; false means no open wait matched.
bool ServerWait::TakeServerError() {
    ServerWait* wait = s_lastSender;
    if (!wait && s_lastScreen) {
        // Newest first, so of several waits owned by that screen the latest takes the refusal.
        for (auto it = s_open.rbegin(); it != s_open.rend() && !wait; ++it)
            if ((*it)->owner.Get() == s_lastScreen)
                wait = *it;
    }
    if (!wait || !wait->m_open)
        return false;
    if (--wait->m_outstanding > 0) {
        Platform::Log::Info(K_TAG, wait->m_what + ": an older request was refused; still waiting");
        return true;
    }
    Platform::Log::Info(K_TAG, wait->m_what + ": refused by the server; given back");
    wait->End(EEnd::ERROR);
    return true;
}

void ServerWait::Tick() {
    if (!m_open)
        return;
    // An owner that is merely inactive or disabled ends the wait just as a destroyed one does.
    // This comes before the deadline, so a wait meeting both conditions ends as closed.
    if (m_ownerNamed && (!owner || !owner->IsActiveAndEnabled())) {
        Platform::Log::Info(K_TAG, m_what + ": its screen closed; given back");
        End(EEnd::CLOSED);
        return;
    }
    if (Platform::Time::RealtimeSinceStartup() >= m_deadline) {
        Platform::Log::Warning(K_TAG, m_what + ": no answer in time; given back");
        End(EEnd::TIMEOUT);
    }
}

void ServerWait::OnWatchGone() {
    // Cleared first, so that Close does not try to destroy a watch already being destroyed.
    m_watch = {};
    End(EEnd::CLOSED);
}

// Takes the wait out of the list and drops its watch, but leaves held things alone; the caller
// decides what to release.
void ServerWait::Close() {
    m_open = false;
    m_outstanding = 0;
    Unregister(this);
    DropWatch();
}

void ServerWait::DropWatch() {
    if (!m_watch)
        return;
    const Platform::Ref<Platform::GameObject> watch = m_watch;
    m_watch = {};
    // Its destruction comes at the end of the frame: by then it must not end
    // a wait begun again meanwhile.
    if (auto* component = watch->GetComponent<ServerWaitWatch>().Get())
        component->wait.reset();
    Platform::Destroy(watch);
}

void ServerWait::End(EEnd end) {
    if (!m_open)
        return;
    // Closing comes before releasing and the handler, so a Fail or Cancel reached from them stops
    // at the test above and onEnd runs once per wait.
    Close();
    // With holdAfterAnswer an answer removes just the overlay; buttons, blockers, components and
    // the back key stay held until a later Release.
    if (end != EEnd::ANSWER || !holdAfterAnswer)
        Release();
    else
        ReleaseOverlay();
    Trace(EndName(end));
    if (onEnd) {
        // The handler may begin the wait again or replace itself.
        const std::function<void(EEnd)> handler = onEnd;
        handler(end);
    }
}

}  // namespace Korvane
