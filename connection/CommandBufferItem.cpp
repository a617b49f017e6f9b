/*
 * Copies a command's data into a shared constant object when the item is made, with an empty
 * object standing in for data that is not a map.
 */
#include "connection/CommandBufferItem.h"

#include <utility>

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"

namespace Korvane {

CommandBufferItem::CommandBufferItem(int seq, std::string command, const Json& data)
    : m_seq(seq),
      m_command(std::move(command)),
      m_data(std::make_shared<const Json>(data.is_object() ? data : Json::object())) {}

std::string CommandBufferItem::Describe() const {
    return m_command + " #" + std::to_string(m_seq) + " " + Platform::Log::RedactedDump(*m_data);
}

}  // namespace Korvane
