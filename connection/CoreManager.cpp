// The command stream: numbering, the resend buffer and timer, the server's
// acknowledgements, the in-order rule and the login reply.

#include "connection/CoreManager.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "connection/SocketManager.h"
#include "foundation/ui/ServerWait.h"
#include "platform/core/Log.h"
#include "platform/core/Loose.h"
#include "platform/core/Time.h"
#include "platform/core/Trace.h"

namespace Korvane {
namespace {

constexpr const char* K_TAG = "CoreManager";
constexpr const char* K_COMMAND_EVENT = "command";
constexpr const char* K_ACK_EVENT = "ack_sent_from_client";

using Json = nlohmann::ordered_json;

const char* KindName(CoreManager::ECommandKind kind) {
    switch (kind) {
        case CoreManager::ECommandKind::UNNUMBERED:
            return "unnumbered";
        case CoreManager::ECommandKind::NUMBERED:
            return "numbered";
        case CoreManager::ECommandKind::BUFFERED:
            return "buffered";
    }
    return "unknown";
}

// A server number read through its text as a decimal integer ("5", 5 and 5.0
// all read 5; "5.5", "abc", 1e300, true and null read nothing).
std::optional<int> ReadNumber(const Json& value) {
    return Platform::Loose::ParseInt(Platform::Loose::ToText(value));
}

// The outgoing maps are reused: emptied, they keep their storage.
void ClearMap(Json& map) {
    if (map.is_object()) {
        map.clear();
    } else {
        map = Json::object();
    }
}

// Garbage is logged, but not all of it.
std::string Shown(const Json& value) {
    std::string text = Platform::Loose::ToText(value);
    if (text.size() > 64)
        text = text.substr(0, 64) + "...";
    return text;
}

}  // namespace

CoreManager::CoreManager() {
    // Protocol keys that carry secrets under names the log does not know: the push
    // token of the device info, store receipts, the web-payment token.
    for (const char* key : {"push_key", "receipt", "user_jwt"}) Platform::Log::AddSecretKey(key);
    ResetOutgoingMaps();
}

CoreManager::~CoreManager() = default;

void CoreManager::ResetOutgoingMaps() {
    sendDic = std::make_unique<Json>(Json::object());
    sendToServerDic = std::make_unique<Json>(Json::object());
    sendACKDic = std::make_unique<Json>(Json::object());
    responseDic = std::make_unique<Json>(Json::object());
}

Json& CoreManager::BeginCommand() {
    ClearMap(*sendDic);
    return *sendDic;
}

bool CoreManager::MustAddCommandToBuffer(std::string_view commandName) {
    return !(commandName == "c_recover" || commandName == "c_login" ||
             commandName == "c_register" || commandName == "c_send_password_by_email" ||
             commandName == "c_get_user");
}

CoreManager::ECommandKind CoreManager::KindOf(std::string_view commandName, bool mustSendSEQ) {
    if (MustAddCommandToBuffer(commandName))
        return ECommandKind::BUFFERED;
    return mustSendSEQ ? ECommandKind::NUMBERED : ECommandKind::UNNUMBERED;
}

void CoreManager::SendCommandToServer(std::string_view commandName, const Json& inputDic,
                                      bool mustSendSEQ) {
    ServerWait::NoteCommandSent();
    const bool buffered = MustAddCommandToBuffer(commandName);
    const ECommandKind kind = KindOf(commandName, mustSendSEQ);

    // Commands buffered before a lost connection keep their keys until the
    // login reply renumbers them, while Initialize numbers from 1 again: a new
    // command must never take a key that is still buffered, or it would be
    // refused by the buffer and (being logged out) never sent.
    if (buffered || mustSendSEQ) {
        if (auto highest = m_commandsBuffer.HighestSeq(); highest && *highest >= m_seq) {
            Platform::Log::Info(K_TAG, "seq " + std::to_string(m_seq) +
                                           " is still buffered; numbering from " +
                                           std::to_string(*highest + 1));
            m_seq = *highest + 1;
        }
    }

    Json& envelope = *sendToServerDic;
    ClearMap(envelope);
    envelope["command"] = std::string(commandName);
    envelope["data"] = inputDic.is_object() ? inputDic : Json::object();
    if (mustSendSEQ)
        envelope["seq"] = m_seq;

    if (buffered &&
        !m_commandsBuffer.AddBufferItem(
            m_seq, CommandBufferItem(m_seq, std::string(commandName), envelope["data"]))) {
        // Cannot happen while new numbers stay above the buffer; if it ever
        // does, say so rather than lose the command quietly.
        Platform::Log::Error(K_TAG, "seq " + std::to_string(m_seq) + " already buffered; \"" +
                                        std::string(commandName) + "\" not buffered");
    }

    ResetTimeLeftToSendBuffer();
    if (mustSendSEQ)
        ++m_seq;

    if (!buffered || m_isLoggedIn) {
        EmitCommand(envelope, kind, false);
        return;
    }
    // Logged out: the login reply sends it.
    if (Platform::Trace::Active()) {
        Platform::Trace::Emit("command_queued", {{"command", envelope.value("command", Json())},
                                                 {"seq", envelope.value("seq", Json())},
                                                 {"command_kind", KindName(kind)},
                                                 {"data", envelope.value("data", Json())}});
    }
}

void CoreManager::EmitCommand(const Json& envelope, ECommandKind kind, bool resend) {
    SocketManager* socket = GetActiveSocket();
    bool sent = false;
    if (socket) {
        sent = socket->Emit(K_COMMAND_EVENT, envelope);
    } else {
        Platform::Log::Error(
            K_TAG, std::string("Error in Emit, socket is closed. Command = ") + K_COMMAND_EVENT);
    }
    const Json* seq = Platform::Loose::Find(envelope, "seq");
    if (!sent && kind != ECommandKind::BUFFERED) {
        // Not kept anywhere: the flow that sent it must send it again.
        Platform::Log::Warning(K_TAG, "\"" + Platform::Loose::GetText(envelope, "command", "") +
                                          "\" could not be sent and is not kept for resending");
    }
    if (!Platform::Trace::Active())
        return;
    Json fields = {{"command", envelope.value("command", Json())},
                   {"seq", seq ? *seq : Json()},
                   {"command_kind", KindName(kind)},
                   {"resend", resend},
                   {"data", envelope.value("data", Json::object())}};
    Platform::Trace::Emit(sent ? "command_sent" : "command_not_sent", fields);
}

void CoreManager::SendACKConfirmation() {
    Json& ack = *sendACKDic;
    ClearMap(ack);
    ack["last_ack"] = m_ack;
    bool sent = false;
    if (SocketManager* socket = GetActiveSocket()) {
        sent = socket->Emit(K_ACK_EVENT, ack);
    } else {
        Platform::Log::Error(
            K_TAG, std::string("Error in Emit, socket is closed. Command = ") + K_ACK_EVENT);
    }
    if (Platform::Trace::Active()) {
        Platform::Trace::Emit("ack_sent", {{"last_ack", m_ack}, {"sent", sent}});
    }
}

bool CoreManager::ProcessReceivedPacket(const Json& inputDic) {
    if (!inputDic.is_object()) {
        Platform::Log::Warning(K_TAG, "packet is not a map; dropped");
        return false;
    }
    const Json* seqValue = Platform::Loose::Find(inputDic, "seq");
    if (!seqValue)
        return true;

    const std::optional<int> seq = ReadNumber(*seqValue);
    const int64_t expected = static_cast<int64_t>(m_ack) + 1;
    if (seq && *seq == expected) {
        m_ack = *seq;
        SendACKConfirmation();
        return true;
    }
    // A repeat or a packet beyond a gap: the server sends the missing one again.
    std::string reason = !seq ? "unreadable seq" : (*seq <= m_ack ? "repeat" : "gap");
    Platform::Log::Debug(K_TAG, "packet dropped (" + reason + "): seq " + Shown(*seqValue) +
                                    ", expected " + std::to_string(expected));
    if (Platform::Trace::Active()) {
        Platform::Trace::Emit(
            "packet_dropped",
            {{"seq", Shown(*seqValue)}, {"expected", expected}, {"reason", reason}});
    }
    return false;
}

void CoreManager::R_OnACKReceived(const Json& inputDic) {
    const Json* value = Platform::Loose::Find(inputDic, "last_ack");
    if (!value) {
        Platform::Log::Warning(K_TAG, "acknowledgement without \"last_ack\"");
        return;
    }
    const std::optional<int> lastAck = ReadNumber(*value);
    if (!lastAck) {
        Platform::Log::Warning(K_TAG,
                               "acknowledgement with unreadable \"last_ack\": " + Shown(*value));
        return;
    }
    const size_t removed = m_commandsBuffer.RemoveBufferItemsFrom(*lastAck);
    if (Platform::Trace::Active()) {
        Platform::Trace::Emit(
            "ack_received",
            {{"last_ack", *lastAck}, {"removed", removed}, {"buffered", m_commandsBuffer.Size()}});
    }
}

void CoreManager::S_Login(const Json& inputDic) {
    m_commandsBuffer.ResetBufferIndexReference();
    SetIsLoggedIn(true);
    const bool fresh = m_reset == 1;
    if (fresh) {
        m_ack = 0;
        m_reset = 0;
        m_seq = 1;
    }
    if (!ProcessReceivedPacket(inputDic)) {
        Platform::Log::Warning(K_TAG, "login reply out of order; ignored");
        return;
    }
    if (fresh) {
        RenumberAfterLogin();
    } else {
        // The server kept its numbering (the login did not ask for a reset):
        // the buffered commands keep their numbers too, or new commands would
        // reuse numbers the server has already seen.
        m_commandsBuffer.SendBuffer(
            [this](const Json& envelope) { EmitCommand(envelope, ECommandKind::BUFFERED, true); });
    }
    Platform::Log::Info(K_TAG, "logged in; " + std::to_string(m_commandsBuffer.Size()) +
                                   " buffered command(s) sent again, next seq " +
                                   std::to_string(m_seq));
    CoreManagerLoginDone.Invoke(inputDic);
}

void CoreManager::RenumberAfterLogin() {
    const int last = m_commandsBuffer.PrepareAndSendBuffer(
        [this](const Json& envelope) { EmitCommand(envelope, ECommandKind::BUFFERED, true); });
    if (last >= 1)
        m_seq = last + 1;
}

void CoreManager::R_OnSubcommandsPackReceived(const Json& pack) {
    if (!ProcessReceivedPacket(pack))
        return;
    DispatchSubcommands(pack);
}

void CoreManager::ResetCommandsBuffer() {
    if (!m_commandsBuffer.Empty()) {
        Platform::Log::Warning(K_TAG, "discarding " + std::to_string(m_commandsBuffer.Size()) +
                                          " buffered command(s): the server says not logged in");
    }
    m_commandsBuffer.ResetBuffer();
}

void CoreManager::ResetTimeLeftToSendBuffer() {
    timeLeftToSendBuffer = secondsToSendBuffer;
}

void CoreManager::SetSeq(int seq) {
    m_seq = seq;
}

int CoreManager::GetNextSeqAndIncrement() {
    return ++m_seq;
}

SocketManager* CoreManager::GetActiveSocket() const {
    return m_socketManager.Get();
}

void CoreManager::LogDictionary(const Json& inputDic, std::string_view functionName) {
    reusableString = Platform::Log::RedactedDump(inputDic);
    Platform::Log::Debug(K_TAG, std::string(functionName) + " " + reusableString);
}

void CoreManager::SetIsLoggedIn(bool loggedIn) {
    if (m_isLoggedIn == loggedIn)
        return;
    m_isLoggedIn = loggedIn;
    if (Platform::Trace::Active())
        Platform::Trace::Emit("login_state", {{"logged_in", loggedIn}});
}

void CoreManager::Update() {
    // The timer runs only while a socket layer is attached.
    if (!m_socketManager)
        return;
    // Real frame time: a paused or slowed fight must not hold back resends.
    if (timeLeftToSendBuffer > 0)
        timeLeftToSendBuffer -= Platform::Time::UnscaledDeltaTime();
    if (timeLeftToSendBuffer > 0)
        return;
    timeLeftToSendBuffer = secondsToSendBuffer;
    if (!m_isLoggedIn || m_commandsBuffer.Empty())
        return;
    Platform::Log::Debug(K_TAG, "resending " + std::to_string(m_commandsBuffer.Size()) +
                                    " unacknowledged command(s)");
    m_commandsBuffer.SendBuffer(
        [this](const Json& envelope) { EmitCommand(envelope, ECommandKind::BUFFERED, true); });
}

}  // namespace Korvane
