/*
 * Moves values towards their goals, one step a frame. The functions in Tweens supply a start
 * reader and a writer, and Make stores them as a state in one shared list, which owns it. A Tween
 * handle holds only a weak reference, so its setters do nothing once the state is gone.
 * TweenRunner::Update waits out the delay, reads the start value, writes eased steps and
 * completes. Ended tweens are marked done and swept from the list after the loop.
 */
#include "platform/ui/Tween.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace Platform {
namespace Internal {

struct TweenState {
    std::shared_ptr<const LifeToken> target;
    // The id KillTweensOf matches: the game object's, even when the target is a component.
    int objectId = 0;
    // Reads the start value; then apply(eased progress) writes a value.
    std::function<void()> begin;
    std::function<void(float)> apply;
    std::function<void()> onComplete;
    double duration = 0.0;
    double delay = 0.0;
    double elapsed = 0.0;
    double waited = 0.0;
    Ease ease = Ease::Linear;
    bool ignoreTimeScale = false;
    bool started = false;
    bool done = false;
    int64_t createdFrame = 0;
};

}  // namespace Internal

namespace {

using State = Internal::TweenState;

// Ticks every tween once per frame from a hidden persistent object.
class TweenRunner final : public Component {
public:
    static std::vector<std::shared_ptr<State>>& Tweens() {
        static std::vector<std::shared_ptr<State>> tweens;
        return tweens;
    }
    static Ref<TweenRunner>& Instance() {
        static Ref<TweenRunner> instance;
        return instance;
    }
    static bool Ensure() {
        if (Instance())
            return true;
        if (!Engine::IsRunning())
            return false;
        Tweens().clear();
        auto object = GameObject::Create("[Tweens]");
        if (!object)
            return false;
        DontDestroyOnLoad(object);
        Instance() = object->AddComponent<TweenRunner>();
        return static_cast<bool>(Instance());
    }

protected:
    void Update() override;
    void OnDestroy() override { Tweens().clear(); }
};

// An exception from a callback is logged and goes no further, so one failing callback doesn't stop
// the other tweens of the frame.
void Call(const std::function<void()>& fn, const char* what) {
    if (!fn)
        return;
    try {
        fn();
    } catch (const std::exception& e) {
        Log::Error("Tween", std::string(what) + " failed: " + e.what());
    } catch (...) {
        Log::Error("Tween", std::string(what) + " failed");
    }
}

bool Alive(const State& s) {
    return s.target && s.target->alive;
}

void Begin(State& s) {
    if (s.started)
        return;
    s.started = true;
    Call(s.begin, "start");
}

// A writer that throws ends its tween: done is set, so Update neither steps it again nor calls its
// completion.
void Apply(State& s, float progress) {
    if (!s.apply || !Alive(s))
        return;
    const float eased = Easing::Evaluate(s.ease, progress);
    try {
        s.apply(eased);
    } catch (const std::exception& e) {
        Log::Error("Tween", std::string("step failed: ") + e.what());
        s.done = true;
    } catch (...) {
        Log::Error("Tween", "step failed");
        s.done = true;
    }
}

// Done is set and the callback moved out before the call, so a Kill from inside the callback
// returns at once and completion can't run twice.
void Finish(State& s) {
    s.done = true;
    auto callback = std::move(s.onComplete);
    s.onComplete = nullptr;
    Call(callback, "completion");
}

void TweenRunner::Update() {
    const int64_t frame = Time::FrameCount();
    // A snapshot: completions may start or kill tweens.
    const auto tweens = Tweens();
    for (const auto& s : tweens) {
        if (s->done)
            continue;
        if (!Alive(*s)) {
            s->done = true;
            continue;
        }
        if (s->createdFrame >= frame)
            continue;
        double dt = s->ignoreTimeScale ? Time::UnscaledDeltaTime() : Time::DeltaTime();
        // Written this way round so that NaN becomes 0 as well as a negative step.
        if (!(dt > 0.0))
            dt = 0.0;
        if (s->waited < s->delay) {
            s->waited += dt;
            if (s->waited < s->delay)
                continue;
            // Time past the delay counts towards the tween: with a delay of 0.25, 0.2 waited and a
            // step of 0.1, waited becomes 0.3 and 0.05 is carried on.
            dt = s->waited - s->delay;
        }
        Begin(*s);
        s->elapsed += dt;
        // A duration of 0 ends on the first step, which also keeps it out of the division below.
        const bool end = s->duration <= 0.0 || s->elapsed >= s->duration;
        Apply(*s, end ? 1.0f : static_cast<float>(s->elapsed / s->duration));
        // The writer may have thrown or killed this tween; it is then done already and must not
        // complete here.
        if (end && !s->done)
            Finish(*s);
    }
    // Sweeps the live list, not the snapshot, so unfinished tweens added by callbacks during the
    // loop are kept.
    std::erase_if(Tweens(), [](const std::shared_ptr<State>& s) { return s->done; });
}

// Negative, infinite and NaN values become 0, and long ones stop at a million seconds. Delays pass
// through here too.
float SaneDuration(float duration) {
    return std::isfinite(duration) && duration > 0.0f ? std::min(duration, 1.0e6f) : 0.0f;
}

Tween Make(std::shared_ptr<const LifeToken> target, int objectId, float duration,
           std::function<void()> begin, std::function<void(float)> apply) {
    if (!TweenRunner::Ensure()) {
        Log::Warning("Tween", "no tween without a running engine");
        return {};
    }
    auto s = std::make_shared<State>();
    s->target = std::move(target);
    s->objectId = objectId;
    s->duration = SaneDuration(duration);
    s->begin = std::move(begin);
    s->apply = std::move(apply);
    s->createdFrame = Time::FrameCount();
    TweenRunner::Tweens().push_back(s);
    return Tween(s);
}

template <class V>
V Lerp(const V& a, const V& b, float t) {
    // The factor isn't clamped, so an ease that goes beyond 1 overshoots: from 2 to 4 at 1.5 gives
    // 5.
    return a + (b - a) * t;
}

bool Finite(glm::vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

}  // namespace

Tween& Tween::SetEase(Ease ease) {
    if (auto s = m_state.lock())
        s->ease = ease;
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    if (auto s = m_state.lock())
        s->delay = SaneDuration(seconds);
    return *this;
}

Tween& Tween::SetIgnoreTimeScale(bool ignore) {
    if (auto s = m_state.lock())
        s->ignoreTimeScale = ignore;
    return *this;
}

// Replaces an earlier callback; on a finished tween the new one is dropped without being called.
Tween& Tween::OnComplete(std::function<void()> callback) {
    if (auto s = m_state.lock(); s && !s->done)
        s->onComplete = std::move(callback);
    return *this;
}

bool Tween::IsActive() const {
    auto s = m_state.lock();
    return s && !s->done && Alive(*s);
}

// The fraction of time spent, before easing; it stays 0 during the delay. A state that is gone
// reads as 1, since finished tweens leave the list.
float Tween::GetProgress() const {
    auto s = m_state.lock();
    if (!s)
        return 1.0f;
    if (s->duration <= 0.0)
        return s->done ? 1.0f : 0.0f;
    return static_cast<float>(std::clamp(s->elapsed / s->duration, 0.0, 1.0));
}

void Tween::Kill(bool complete) {
    auto s = m_state.lock();
    if (!s || s->done)
        return;
    // Begin comes first so that a tween still in its delay has read its start value before the
    // jump to the end. A destroyed target gets neither the jump nor the completion.
    if (complete && Alive(*s)) {
        Begin(*s);
        Apply(*s, 1.0f);
        Finish(*s);
    }
    s->done = true;
}

namespace Tweens {

namespace {

// Tweens one property of target from its value when the tween begins to `to`.
template <class T, class V, class Get, class Set>
Tween PropertyTo(T& target, V to, float duration, Get get, Set set) {
    // A raw pointer is enough because the closures below run only while the life token reports the
    // target alive.
    T* t = &target;
    // Shared by both closures: the first stores the start value, the second reads it at each step.
    // Alpha from 0.2 to 1 at eased progress 0.5 gives 0.6.
    auto from = std::make_shared<V>(0.0f);
    return Make(
        target.GetLifeToken(), target.GetGameObject().GetInstanceId(), duration,
        [t, from, get] { *from = std::invoke(get, *t); },
        [t, from, to, set](float e) { std::invoke(set, *t, Lerp(*from, to, e)); });
}

}  // namespace

Tween Scale(Transform& target, glm::vec3 to, float duration) {
    // A goal that isn't finite makes no tween and returns an empty handle, here and in the
    // functions below.
    if (!Finite(to))
        return {};
    return PropertyTo(target, to, duration, &Transform::GetLocalScale, &Transform::SetLocalScale);
}

Tween Move(Transform& target, glm::vec3 to, float duration) {
    if (!Finite(to))
        return {};
    return PropertyTo(target, to, duration, &Transform::GetPosition, &Transform::SetPosition);
}

Tween MoveLocal(Transform& target, glm::vec3 to, float duration) {
    if (!Finite(to))
        return {};
    return PropertyTo(target, to, duration, &Transform::GetLocalPosition,
                      &Transform::SetLocalPosition);
}

Tween MoveAnchored(RectTransform& target, glm::vec2 to, float duration) {
    if (!std::isfinite(to.x) || !std::isfinite(to.y))
        return {};
    return PropertyTo(target, to, duration, &RectTransform::GetAnchoredPosition,
                      &RectTransform::SetAnchoredPosition);
}

Tween Alpha(CanvasGroup& target, float to, float duration) {
    if (!std::isfinite(to))
        return {};
    return PropertyTo(target, to, duration, &CanvasGroup::GetAlpha, &CanvasGroup::SetAlpha);
}

Tween Alpha(Graphic& target, float to, float duration) {
    if (!std::isfinite(to))
        return {};
    return PropertyTo(
        target, to, duration, [](Graphic& g) { return g.GetColor().a; },
        [](Graphic& g, float alpha) {
            // The colour is read afresh at each step, so changes made meanwhile to its other
            // channels survive.
            Color c = g.GetColor();
            c.a = alpha;
            g.SetColor(c);
        });
}

Tween Value(const Object& owner, float from, float to, float duration,
            std::function<void(float)> setter) {
    if (!std::isfinite(from) || !std::isfinite(to) || !setter)
        return {};
    int objectId = owner.GetInstanceId();
    if (auto* component = dynamic_cast<const Component*>(&owner))
        objectId = component->GetGameObject().GetInstanceId();
    return Make(owner.GetLifeToken(), objectId, duration, nullptr,
                [from, to, setter = std::move(setter)](float e) { setter(Lerp(from, to, e)); });
}

int KillTweensOf(const GameObject& object, bool complete) {
    int killed = 0;
    // A copy, since completions may start tweens and grow the list. Those new ones are not killed.
    const auto tweens = TweenRunner::Tweens();
    for (const auto& s : tweens) {
        if (s->done || s->objectId != object.GetInstanceId())
            continue;
        Tween(s).Kill(complete);
        ++killed;
    }
    return killed;
}

void KillAll(bool complete) {
    const auto tweens = TweenRunner::Tweens();
    for (const auto& s : tweens) Tween(s).Kill(complete);
    // This also drops tweens that completion callbacks have just started, before they take a step.
    TweenRunner::Tweens().clear();
}

int ActiveCount() {
    return static_cast<int>(
        std::count_if(TweenRunner::Tweens().begin(), TweenRunner::Tweens().end(),
                      [](const std::shared_ptr<State>& s) { return !s->done && Alive(*s); }));
}

}  // namespace Tweens
}  // namespace Platform
