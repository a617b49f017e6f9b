/*
 * Fills the open-addressed table from which ComponentCast reads a type's remembered offset.
 */
#include "platform/core/ComponentCast.h"

namespace Platform::Detail {

void CastCache::Add(const std::type_info* type, std::ptrdiff_t offset) {
    // Keeps at least half the slots empty, so probing always meets a free one: with 8 of 16 used,
    // the next Add rehashes into 32.
    if ((m_used + 1) * 2 > m_slots.size()) {
        std::vector<Slot> old = std::move(m_slots);
        m_slots.assign(old.empty() ? 16 : old.size() * 2, Slot{});
        m_used = 0;
        for (const Slot& slot : old)
            if (slot.type)
                Add(slot.type, slot.offset);
    }
    const size_t mask = m_slots.size() - 1;
    for (size_t i = Hash(type) & mask;; i = (i + 1) & mask) {
        Slot& slot = m_slots[i];
        if (slot.type == type) {
            slot.offset = offset;
            return;
        }
        if (!slot.type) {
            slot = {type, offset};
            ++m_used;
            return;
        }
    }
}

}  // namespace Platform::Detail
