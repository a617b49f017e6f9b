/*
 * Keeps commands in a list, which holds the sending order, and a map from seq to list position,
 * which finds them by key. Each change must keep the two in step and each item's own seq equal to
 * its key. The stored iterators stay valid because list nodes do not move when others are added or
 * erased.
 */
#include "connection/CommandsBuffer.h"

#include <utility>

#include <nlohmann/json.hpp>

namespace Korvane {

bool CommandsBuffer::AddBufferItem(int seq, CommandBufferItem item) {
    if (m_index.count(seq) != 0)
        return false;
    item.SetSeq(seq);
    m_items.push_back(std::move(item));
    m_index.emplace(seq, std::prev(m_items.end()));
    return true;
}

void CommandsBuffer::RemoveBufferItem(int seq) {
    if (auto it = m_index.find(seq); it != m_index.end()) {
        // The list entry goes first, since its iterator is held by the map entry erased next.
        m_items.erase(it->second);
        m_index.erase(it);
    }
    m_firstSeqIndexReference = seq;
}

size_t CommandsBuffer::RemoveBufferItemsFrom(int removeFrom) {
    if (removeFrom < m_firstSeqIndexReference)
        return 0;
    // Only buffered keys in range are visited, in ascending order: the same
    // outcome as stepping through every number, at the cost of what is removed.
    size_t removed = 0;
    // With keys 3, 4 and 7, a start of 0 and an acknowledgement of 5, this removes 3 and 4, leaves
    // 7 and moves the start to 4.
    auto it = m_index.lower_bound(m_firstSeqIndexReference);
    while (it != m_index.end() && it->first <= removeFrom) {
        m_firstSeqIndexReference = it->first;
        m_items.erase(it->second);
        it = m_index.erase(it);
        ++removed;
    }
    return removed;
}

// The scan start is kept; ResetBufferIndexReference sets it back to 0.
void CommandsBuffer::ResetBuffer() {
    m_items.clear();
    m_index.clear();
}

void CommandsBuffer::PrepareBufferAfterLogin() {
    // The old keys must go first, because emplace would not overwrite a key already present. Items
    // with seqs 4, 7 and 9 become 1, 2 and 3.
    m_index.clear();
    int seq = 1;
    for (auto it = m_items.begin(); it != m_items.end(); ++it, ++seq) {
        it->SetSeq(seq);
        m_index.emplace(seq, it);
    }
}

int CommandsBuffer::SendBuffer(const Emitter& emit) const {
    if (m_items.empty())
        return -1;
    // A copy (the data is shared, not copied): an emitter that reacts at once
    // may change the buffer under us.
    const std::list<CommandBufferItem> items = m_items;
    int last = -1;
    // One envelope is refilled for every item, so an emitter that needs it after returning must
    // copy it.
    Json envelope = Json::object();
    for (const auto& item : items) {
        envelope.clear();
        envelope["command"] = item.Command();
        envelope["seq"] = item.Seq();
        envelope["data"] = item.Data();
        if (emit)
            emit(envelope);
        last = item.Seq();
    }
    return last;
}

int CommandsBuffer::PrepareAndSendBuffer(const Emitter& emit) {
    PrepareBufferAfterLogin();
    return SendBuffer(emit);
}

std::optional<int> CommandsBuffer::HighestSeq() const {
    if (m_index.empty())
        return std::nullopt;
    return m_index.rbegin()->first;
}

std::vector<int> CommandsBuffer::Seqs() const {
    std::vector<int> out;
    out.reserve(m_items.size());
    for (const auto& item : m_items) out.push_back(item.Seq());
    return out;
}

const CommandBufferItem* CommandsBuffer::Find(int seq) const {
    auto it = m_index.find(seq);
    return it == m_index.end() ? nullptr : &*it->second;
}

}  // namespace Korvane
