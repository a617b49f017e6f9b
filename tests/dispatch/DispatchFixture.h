#pragma once
// The fixture of the dispatch tests: a fresh engine on the manual clock, the
// persistent "ConnectionManager" with its CoreManager connected to a
// scripted socket and signed in, the screen framework installed, and every
// catalogue and record the handlers write back to new.
//
//   Json pack = Pack({Sub("s_update_level", {{"level", 5}})});
//   Deliver(pack);          // "subcommands_pack" through the socket layer
//
// A staged pack travels by reference from the test to the handlers, so a test
// can check that a listener receives the very element it put in the pack.

#include <string>
#include <string_view>
#include <vector>

#include "tests/support/DispatchSupport.h"

namespace DispatchTest {

using Json = Korvane::Testing::Json;
using Korvane::Testing::ScriptedSocket;

class DispatchFixture : public Korvane::Testing::SignedInFixture {
protected:
    // The next pack in order ("seq" one above the last accepted).
    Json Pack(const Json& subcommands);
    // Delivers a pack as the server does (a copy of it).
    void Deliver(const Json& pack);
    // The next pack, kept in the socket's argument list so that the handlers
    // and listeners see its very elements; DeliverStaged sends it.
    const Json& StagePack(const Json& subcommands);
    void DeliverStaged();
    // Pack and deliver in one, for tests that need no reference to it.
    void DeliverSubcommands(const Json& subcommands);

    // The "command" envelopes the client sent, in order.
    std::vector<std::string> CommandsSent() const;
    // Error-level log lines.
    std::vector<std::string> Errors() const;
    std::vector<std::string> Warnings() const;

private:
    Json m_args = Json::array();
};

}  // namespace DispatchTest
