#pragma once
// A dynamic_cast from Component* that remembers its answer per concrete
// type: for one most-derived type, the T part of an object always sits at
// the same distance from its Component part (or never exists), so the first
// cast of each type asks the run-time type information and every later one
// is a table look-up. Typed component look-ups run every frame (a button
// asking its groups whether it may be used, a layout asking its elements);
// a full dynamic_cast compares type names all the way up a hierarchy.
//
//   if (Image* image = ComponentCast<Image>(component)) ...

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace Platform {

class Component;

namespace Detail {

class CastCache {
public:
    // The answer for a type not a T (or an ambiguous one).
    static constexpr std::ptrdiff_t kNone = PTRDIFF_MIN;

    // The remembered offset of the type, or null when not yet asked.
    const std::ptrdiff_t* Find(const std::type_info* type) const {
        if (m_slots.empty())
            return nullptr;
        const size_t mask = m_slots.size() - 1;
        for (size_t i = Hash(type) & mask;; i = (i + 1) & mask) {
            const Slot& slot = m_slots[i];
            if (slot.type == type)
                return &slot.offset;
            if (!slot.type)
                return nullptr;
        }
    }
    void Add(const std::type_info* type, std::ptrdiff_t offset);

private:
    struct Slot {
        const std::type_info* type = nullptr;
        std::ptrdiff_t offset = 0;
    };
    static size_t Hash(const std::type_info* type) {
        const auto bits = reinterpret_cast<std::uintptr_t>(type);
        return static_cast<size_t>((bits >> 3) * 0x9E3779B97F4A7C15ull >> 20);
    }
    // Open addressing, a power of two in size, at most half full.
    std::vector<Slot> m_slots;
    size_t m_used = 0;
};

}  // namespace Detail

template <class T, class C>
requires std::is_base_of_v<Component, C> T* ComponentCast(C* component) {
    using Target = std::remove_const_t<T>;
    if constexpr (std::is_base_of_v<Target, C>) {
        return component;
    } else {
        if (!component)
            return nullptr;
        // One table per thread: the engine is single-threaded, a test's helper thread is not.
        thread_local Detail::CastCache cache;
        const std::type_info* type = &typeid(*component);
        auto* bytes = reinterpret_cast<char*>(const_cast<std::remove_const_t<C>*>(component));
        if (const std::ptrdiff_t* offset = cache.Find(type))
            return *offset == Detail::CastCache::kNone ? nullptr
                                                       : reinterpret_cast<T*>(bytes + *offset);
        Target* cast = dynamic_cast<Target*>(const_cast<std::remove_const_t<C>*>(component));
        cache.Add(type, cast ? reinterpret_cast<char*>(cast) - bytes : Detail::CastCache::kNone);
        return cast;
    }
}

}  // namespace Platform
