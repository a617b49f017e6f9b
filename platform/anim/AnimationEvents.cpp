/*
 * Delivers animation events to handlers registered by components, grouped by the instance id of
 * their game object. All functions share one static table. Handlers may add, remove, clear or
 * dispatch while a delivery runs, so entries are then only emptied in place, and the outermost
 * Dispatch sweeps them out when it ends.
 */
#include "platform/anim/AnimationEvents.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/anim/AnimatorController.h"
#include "platform/anim/AnimatorSystem.h"
#include "platform/core/Component.h"
#include "platform/core/Log.h"

namespace Platform::Anim::AnimationEvents {

namespace {

constexpr const char* K_TAG = "Animator";

struct Receiver {
    Ref<Component> owner;
    // Used for comparing addresses, never dereferenced, so RemoveReceivers can match an entry even
    // when its Ref no longer resolves.
    const Component* ownerKey = nullptr;
    uint32_t hash = 0;
    std::string function;
    // Shared so a delivery keeps the handler alive while it runs.
    std::shared_ptr<Handler> handler;
};

struct Table {
    std::unordered_map<int, std::vector<Receiver>> byObject;
    int deliveries = 0;  // nested Dispatch calls
    bool dirty = false;  // entries were cleared during a delivery
    size_t addsSinceSweep = 0;
};

Table& Receivers() {
    static Table table;
    return table;
}

bool Dead(const Receiver& r) {
    return !r.handler || !r.owner;
}

void Compact(std::vector<Receiver>& list) {
    // remove_if keeps the order of the remaining entries, so receivers go on being called in the
    // order they were added.
    list.erase(std::remove_if(list.begin(), list.end(), Dead), list.end());
}

// Drops receivers of destroyed components everywhere; only between deliveries.
void Sweep(Table& table) {
    for (auto it = table.byObject.begin(); it != table.byObject.end();) {
        Compact(it->second);
        it = it->second.empty() ? table.byObject.erase(it) : std::next(it);
    }
    table.dirty = false;
    table.addsSinceSweep = 0;
}

}  // namespace

void AddReceiver(Component& owner, std::string_view function, Handler handler) {
    Internal::EnsureSystem();
    if (!handler || function.empty())
        return;
    Table& table = Receivers();
    // The 257th add since the last sweep triggers one, so entries of destroyed owners do not pile
    // up. During a delivery the count does not advance either, because the first test fails.
    if (table.deliveries == 0 && ++table.addsSinceSweep > 256)
        Sweep(table);
    Receiver r;
    r.owner = Ref<Component>(owner);
    r.ownerKey = &owner;
    r.hash = HashName(function);
    r.function = std::string(function);
    r.handler = std::make_shared<Handler>(std::move(handler));
    table.byObject[owner.GetGameObject().GetInstanceId()].push_back(std::move(r));
}

void AddReceiver(Component& owner, std::string_view function, std::function<void()> handler) {
    // Checked here because the wrapping lambda below is never empty and would pass the other
    // overload's test.
    if (!handler)
        return;
    AddReceiver(owner, function, Handler([h = std::move(handler)](const AnimationEvent&) { h(); }));
}

void RemoveReceivers(const Component& owner) {
    Table& table = Receivers();
    for (auto& [id, list] : table.byObject) {
        for (auto& r : list) {
            if (r.ownerKey == &owner) {
                // Emptied rather than erased, since erasing would shift the indices a running
                // Dispatch is stepping through.
                r.handler.reset();
                r.owner.Reset();
            }
        }
    }
    if (table.deliveries == 0)
        Sweep(table);
    else
        table.dirty = true;
}

bool Dispatch(GameObject& object, const AnimationEvent& event, uint32_t functionHash) {
    Table& table = Receivers();
    auto it = table.byObject.find(object.GetInstanceId());
    if (it == table.byObject.end())
        return false;
    bool delivered = false;
    ++table.deliveries;
    // Receivers added during the delivery wait for the next event.
    const size_t count = it->second.size();
    for (size_t i = 0; i < count; ++i) {
        // Re-find each time: a receiver may add others and move the list.
        auto found = table.byObject.find(object.GetInstanceId());
        if (found == table.byObject.end() || i >= found->second.size())
            break;
        const Receiver& r = found->second[i];
        // The hash rejects most mismatches cheaply; the name comparison settles two functions with
        // the same hash.
        if (r.hash != functionHash || r.function != event.function || Dead(r))
            continue;
        Component* owner = r.owner.Get();
        if (!owner || owner->IsPendingDestroy())
            continue;
        // The call goes through this local copy, because r may dangle once the handler adds a
        // receiver and the list reallocates.
        std::shared_ptr<Handler> handler = r.handler;
        // Set before the call, so a handler that throws still counts as having received the event.
        delivered = true;
        // An escaping exception would skip the remaining receivers and the decrement below,
        // leaving deliveries above zero and later sweeps blocked.
        try {
            (*handler)(event);
        } catch (const std::exception& e) {
            Log::Error(K_TAG, "animation event \"" + std::string(event.function) +
                                  "\" receiver threw: " + e.what());
        } catch (...) {
            Log::Error(K_TAG,
                       "animation event \"" + std::string(event.function) + "\" receiver threw");
        }
    }
    // A nested call only lowers the count, say from 2 to 1; the sweep waits for the outer loop to
    // finish with its list.
    if (--table.deliveries == 0 && table.dirty)
        Sweep(table);
    return delivered;
}

size_t ReceiverCount(const GameObject& object) {
    const Table& table = Receivers();
    auto it = table.byObject.find(object.GetInstanceId());
    if (it == table.byObject.end())
        return 0;
    return static_cast<size_t>(std::count_if(it->second.begin(), it->second.end(),
                                             [](const Receiver& r) { return !Dead(r); }));
}

void Clear() {
    Table& table = Receivers();
    // The lists must outlive the running loops, so only the handlers go. Receivers not yet reached
    // are then skipped as dead.
    if (table.deliveries > 0) {
        for (auto& [id, list] : table.byObject) {
            for (auto& r : list) r.handler.reset();
        }
        table.dirty = true;
        return;
    }
    table.byObject.clear();
    table.addsSinceSweep = 0;
}

}  // namespace Platform::Anim::AnimationEvents
