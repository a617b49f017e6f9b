#pragma once
// Typed signal channels: one static handler list per signal type. Screens
// announce themselves and ask for the top screen to close through them; the
// tutorial listens for presses of tutorial-relevant controls.
//
//   SignalBus<SignalScreenClose>::Fire({});
//   SignalBus<SignalTutorialClick>::Subscribe(Delegate<const SignalTutorialClick&>::Bind(this,
//   &Blocker::OnClick));
//
// Firing is synchronous and re-entrant: the handlers are called in the order
// they subscribed, and the list in force when Fire began is the one called;
// handlers added or removed meanwhile count from the next Fire. A handler
// subscribed twice runs twice and needs two unsubscriptions. A handler that
// throws is logged and the others still run. Main thread only.

#include <exception>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "foundation/ui/Delegate.h"
#include "foundation/ui/TypeName.h"
#include "platform/core/Log.h"

namespace Korvane {

template <class T>
class SignalBus {
public:
    using Handler = Delegate<const T&>;

    static void Subscribe(Handler handler) {
        if (!handler)
            return;
        auto next = Copy();
        next->push_back(std::move(handler));
        action() = std::move(next);
    }

    // Removes the most recently added equal handler; an unknown one changes nothing.
    static void Unsubscribe(const Handler& handler) {
        const auto current = action();
        if (!current)
            return;
        for (size_t i = current->size(); i-- > 0;) {
            if (!((*current)[i] == handler))
                continue;
            auto next = Copy();
            next->erase(next->begin() + static_cast<std::ptrdiff_t>(i));
            action() = std::move(next);
            return;
        }
    }

    static void Fire(const T& signal) {
        const auto handlers = action();  // the list as it is now
        if (!handlers)
            return;
        for (const Handler& handler : *handlers) {
            try {
                handler(signal);
            } catch (const std::exception& e) {
                Platform::Log::Error("SignalBus", "handler of " + ReadableTypeName(typeid(T)) +
                                                      " failed: " + e.what());
            } catch (...) {
                Platform::Log::Error("SignalBus",
                                     "handler of " + ReadableTypeName(typeid(T)) + " failed");
            }
        }
    }

    static void Dispose() { action().reset(); }

    static int HandlerCount() {
        const auto& list = action();
        return list ? static_cast<int>(list->size()) : 0;
    }

private:
    using List = std::vector<Handler>;
    // Replaced, never changed in place, so a firing keeps its own list.
    static std::shared_ptr<const List>& action() {
        static std::shared_ptr<const List> handlers;
        return handlers;
    }
    static std::shared_ptr<List> Copy() {
        const auto& current = action();
        return current ? std::make_shared<List>(*current) : std::make_shared<List>();
    }
};

}  // namespace Korvane
