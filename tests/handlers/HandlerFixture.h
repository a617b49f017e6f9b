#pragma once
// The fixture of the handler tests: a fresh engine on the manual clock, the
// persistent "ConnectionManager" with its CoreManager on a scripted socket,
// signed in, the screen framework installed, a fresh local notification
// service, and every record and catalogue the handlers write back to new.
//
//   Deliver(Json::array({Sub("s_update_level", {{"level", 5}})}));
//
// Packs go through the socket layer and the real dispatcher, numbered in
// order, exactly as the server sends them.

#include <string>
#include <vector>

#include "tests/support/DispatchSupport.h"

namespace HandlerTest {

using Json = Korvane::Testing::Json;
using Korvane::Testing::ScriptedSocket;

class HandlerFixture : public Korvane::Testing::SignedInFixture {
protected:
    void SetUp() override;
    // Also the combat log and state, forge colours and the signed-in email.
    void ResetGameData() override;

    // The subcommands as the next pack in order.
    void Deliver(const Json& subcommands);

    // Errors as "tag: message" (warnings of the protocol hub: HandlerWarnings).
    std::vector<std::string> Errors() const;
};

}  // namespace HandlerTest
