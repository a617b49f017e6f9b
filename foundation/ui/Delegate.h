#pragma once
// A handler with an identity, so that it can be unsubscribed again: either a
// method bound to an object (equal to any other binding of the same method
// to the same object) or a callable (equal only to its own copies).
//
//   auto handler = Delegate<const SignalScreenShow&>::Bind(this, &ScreenControllerUI::OnShow);
//   SignalBus<SignalScreenShow>::Subscribe(handler);
//   SignalBus<SignalScreenShow>::Unsubscribe(Delegate<...>::Bind(this,
//   &ScreenControllerUI::OnShow));
//
// A method bound to an engine object (a component) does nothing once the
// object is destroyed, so a subscriber that forgot to unsubscribe is never
// called after it is gone.

#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

#include "platform/core/Object.h"

namespace Korvane {

template <class... Args>
class Delegate {
public:
    Delegate() = default;

    static Delegate From(std::function<void(Args...)> callable) {
        Delegate d;
        if (!callable)
            return d;
        d.m_identity = std::make_shared<UniqueIdentity>();
        d.m_call = std::move(callable);
        return d;
    }

    template <class T, class Method>
    static Delegate Bind(T* object, Method method) {
        Delegate d;
        if (!object || !method)
            return d;
        d.m_identity = std::make_shared<MethodIdentity<T, Method>>(object, method);
        if constexpr (std::is_base_of_v<Platform::Object, T>)
            d.m_life = object->GetLifeToken();
        d.m_call = [object, method](Args... args) {
            (object->*method)(std::forward<Args>(args)...);
        };
        return d;
    }

    explicit operator bool() const { return static_cast<bool>(m_call); }
    // False for an empty delegate or a destroyed object.
    bool IsCallable() const { return m_call && (!m_life || m_life->alive); }

    void operator()(Args... args) const {
        if (IsCallable())
            m_call(std::forward<Args>(args)...);
    }

    bool operator==(const Delegate& other) const {
        if (!m_identity || !other.m_identity)
            return !m_identity && !other.m_identity;
        return m_identity == other.m_identity || m_identity->Equals(*other.m_identity);
    }

private:
    struct Identity {
        virtual ~Identity() = default;
        virtual bool Equals(const Identity& other) const = 0;
    };
    struct UniqueIdentity final : Identity {
        bool Equals(const Identity& other) const override { return this == &other; }
    };
    template <class T, class Method>
    struct MethodIdentity final : Identity {
        MethodIdentity(T* o, Method m) : object(o), method(m) {}
        bool Equals(const Identity& other) const override {
            auto* same = dynamic_cast<const MethodIdentity*>(&other);
            return same && same->object == object && same->method == method;
        }
        T* object;
        Method method;
    };

    std::shared_ptr<const Identity> m_identity;
    std::function<void(Args...)> m_call;
    std::shared_ptr<const Platform::LifeToken> m_life;
};

}  // namespace Korvane
