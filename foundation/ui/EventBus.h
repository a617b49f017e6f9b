/*
 * Keeps one list of handlers per payload type and never edits it in place, so a firing can walk
 * its list undisturbed while others subscribe. Subscribe and Unsubscribe change a copy through
 * Update; Fire, Dispose and HandlerCount work on the shared pointer directly.
 */
#pragma once
// Typed event channels, as SignalBus but for plain payloads: inventory tab
// presses travel here. Adding and removing replace the handler list by
// compare-and-swap, retrying until the swap holds; a firing calls the list
// in force when it began.
//
//   EventBus<InventoryTabPressedEvent>::Subscribe(handler);
//   EventBus<InventoryTabPressedEvent>::Fire({tab});

#include <atomic>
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
class EventBus {
public:
    using Handler = Delegate<const T&>;

    static void Subscribe(Handler handler) {
        if (!handler)
            return;
        Update([&](List& list) {
            // Copied, not moved, because Update may run this again on a fresh copy when the swap
            // fails.
            list.push_back(handler);
            return true;
        });
    }

    // Removes the most recently added equal handler.
    static void Unsubscribe(const Handler& handler) {
        // Removing A from [A, B, A] leaves [A, B]; without a match nothing is swapped.
        Update([&](List& list) {
            for (size_t i = list.size(); i-- > 0;) {
                if (list[i] == handler) {
                    list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
                    return true;
                }
            }
            return false;
        });
    }

    static void Fire(const T& payload) {
        // The pointer keeps this list alive to the end of the loop. A handler added meanwhile
        // waits for the next firing, and one removed meanwhile is still called in this one.
        const auto handlers = events().load();
        if (!handlers)
            return;
        for (const Handler& handler : *handlers) {
            // A handler that throws is logged and does not keep the later ones from running.
            try {
                handler(payload);
            } catch (const std::exception& e) {
                Platform::Log::Error("EventBus", "handler of " + ReadableTypeName(typeid(T)) +
                                                     " failed: " + e.what());
            } catch (...) {
                Platform::Log::Error("EventBus",
                                     "handler of " + ReadableTypeName(typeid(T)) + " failed");
            }
        }
    }

    static void Dispose() { events().store(nullptr); }

    static int HandlerCount() {
        const auto list = events().load();
        return list ? static_cast<int>(list->size()) : 0;
    }

private:
    using List = std::vector<Handler>;

    static std::atomic<std::shared_ptr<const List>>& events() {
        static std::atomic<std::shared_ptr<const List>> handlers;
        return handlers;
    }

    template <class Change>
    static void Update(Change change) {
        auto current = events().load();
        while (true) {
            auto next = current ? std::make_shared<List>(*current) : std::make_shared<List>();
            if (!change(*next))
                return;
            std::shared_ptr<const List> replacement = std::move(next);
            // On failure current receives the list now in force, and the next round repeats the
            // change on a copy of that.
            if (events().compare_exchange_weak(current, replacement))
                return;
        }
    }
};

}  // namespace Korvane
