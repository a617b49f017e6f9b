/*
 * Builds packs numbered one above the last accepted and hands them to the scripted socket through
 * one member argument list, so each delivery or staging replaces the pack held before it.
 */
#include "tests/dispatch/DispatchFixture.h"

namespace DispatchTest {

Json DispatchFixture::Pack(const Json& subcommands) {
    return {{"seq", core->Ack() + 1}, {"subcommands", subcommands}};
}

void DispatchFixture::Deliver(const Json& pack) {
    m_args = Json::array({pack});
    DeliverStaged();
}

const Json& DispatchFixture::StagePack(const Json& subcommands) {
    m_args = Json::array({Pack(subcommands)});
    // The reference points into m_args, so it holds only until the next StagePack or Deliver
    // assigns a new array.
    return m_args[0];
}

void DispatchFixture::DeliverStaged() {
    socket->Deliver("subcommands_pack", m_args);
}

void DispatchFixture::DeliverSubcommands(const Json& subcommands) {
    Deliver(Pack(subcommands));
}

std::vector<std::string> DispatchFixture::CommandsSent() const {
    return socket->CommandsSent();
}

std::vector<std::string> DispatchFixture::Errors() const {
    return Messages(Platform::LogLevel::Error);
}

std::vector<std::string> DispatchFixture::Warnings() const {
    return Messages(Platform::LogLevel::Warning);
}

}  // namespace DispatchTest
