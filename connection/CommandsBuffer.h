#pragma once
// The resend buffer: numbered commands kept until the server acknowledges
// them, keyed by seq and enumerated in the order they were added.
//
// Rules the protocol relies on:
//   - a key, once present, is never replaced (a later item with the same seq
//     is refused, and the caller is told so: the sender must not lose it);
//   - an acknowledgement N removes every key from the last removed key up to
//     N; it walks only the keys actually buffered, so a hostile "last_ack" of
//     two billion costs nothing;
//   - after a login reply the items are renumbered 1..n in the order they were
//     added, and sent again in that order.
//
// The buffer knows nothing of sockets: SendBuffer hands each envelope to the
// emitter it is given.

#include <cstddef>
#include <functional>
#include <list>
#include <map>
#include <optional>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "connection/CommandBufferItem.h"

namespace Korvane {

class CommandsBuffer {
public:
    using Json = nlohmann::ordered_json;
    // Gets one "command" envelope {"command", "seq", "data"} to emit.
    using Emitter = std::function<void(const Json& envelope)>;

    // False (and nothing changes) when seq is already buffered.
    bool AddBufferItem(int seq, CommandBufferItem item);
    // Removes the key if present and makes seq the scan's new start.
    void RemoveBufferItem(int seq);
    // The acknowledgement: removes every buffered key in [reference, removeFrom].
    // Returns how many were removed.
    size_t RemoveBufferItemsFrom(int removeFrom);
    void ResetBuffer();
    void ResetBufferIndexReference() { m_firstSeqIndexReference = 0; }

    // Renumbers 1..n in insertion order.
    void PrepareBufferAfterLogin();
    // Emits every item in insertion order; the seq of the last one, or -1 when empty.
    int SendBuffer(const Emitter& emit) const;
    // Both; returns SendBuffer's result.
    int PrepareAndSendBuffer(const Emitter& emit);

    bool Contains(int seq) const { return m_index.count(seq) != 0; }
    size_t Size() const { return m_items.size(); }
    bool Empty() const { return m_items.empty(); }
    // The highest buffered key, if any.
    std::optional<int> HighestSeq() const;
    int FirstSeqIndexReference() const { return m_firstSeqIndexReference; }
    // Keys in insertion order (tests, logs).
    std::vector<int> Seqs() const;
    // In insertion order.
    const std::list<CommandBufferItem>& Items() const { return m_items; }
    const CommandBufferItem* Find(int seq) const;

private:
    std::list<CommandBufferItem> m_items;
    std::map<int, std::list<CommandBufferItem>::iterator> m_index;
    int m_firstSeqIndexReference = 0;
};

}  // namespace Korvane
