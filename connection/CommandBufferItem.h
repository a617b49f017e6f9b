#pragma once
// One numbered command waiting in the resend buffer until the server
// acknowledges its seq.
//
// The data is a snapshot taken when the command was first sent: senders
// reuse one map for every command, so the buffer must not refer to it. The
// snapshot is immutable and shared between copies of the item, so moving
// items through the buffer or renumbering them never copies the data.

#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace Korvane {

class CommandBufferItem {
public:
    using Json = nlohmann::ordered_json;

    CommandBufferItem(int seq, std::string command, const Json& data);

    int Seq() const { return m_seq; }
    void SetSeq(int seq) { m_seq = seq; }
    const std::string& Command() const { return m_command; }
    const Json& Data() const { return *m_data; }

    // A compact, redacted text of the item for logs.
    std::string Describe() const;

private:
    int m_seq;
    std::string m_command;
    std::shared_ptr<const Json> m_data;
};

}  // namespace Korvane
