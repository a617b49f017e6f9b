#pragma once
// The protocol hub: the one numbered, acknowledged command stream between the
// client and the game server. A persistent component on the
// "ConnectionManager" object, beside SocketManager and ConnectionManager.
//
// Outgoing: every sender fills the shared data map and calls
// SendCommandToServer. Three kinds of command:
//   unnumbered   "c_login", "c_recover", "c_register": no "seq", sent at once
//   numbered     "c_send_password_by_email", "c_get_user": a "seq", sent at
//                once, never buffered
//   buffered     everything else: a "seq", kept in the CommandsBuffer until
//                "ack_sent_from_server" covers it; sent at once while logged
//                in, otherwise by the buffer after the login reply
// While logged in, unacknowledged commands go out again 5 s after the last
// send of any kind and every 5 s after that.
//
// Incoming: "subcommands_pack" and "s_login" pass the in-order rule first (a
// packet is taken only when its "seq" is the last accepted one plus one; it is
// acknowledged before its contents are handled); the server resends what we
// drop. The login reply starts a fresh numbering and renumbers the buffer
// 1..n in issue order.
//
// New numbered commands are always numbered above every buffered key, so a
// command issued between a reconnection and its login reply can never collide
// with one buffered before the connection was lost (both survive, and the
// login reply renumbers them in issue order).
//
// The class is split across files so that several people can work on it:
//   CoreManager.cpp              the command stream, acknowledgements, login reply
//   CoreManagerSocket.cpp        Initialize, socket events, focus, pause, quit, restart
//   CoreManagerSenders.inc       declarations of the C_ senders (bodies in senders/)
//   CoreManagerHandlers.inc      declarations of the r_/t_ subcommand handlers
//   handlers/                    their bodies, one file per family of subcommands
//   CoreManagerEvents.inc        the static events screens subscribe to (ServerEvent.h)
//   SubcommandDispatch.cpp       DispatchSubcommands: one pack's subcommands to handlers
//
// Every handler survives any map: missing keys, wrong types, numbers as text,
// garbage. Nothing here throws.

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "connection/CommandsBuffer.h"
#include "connection/EArenaRankingType.h"
#include "connection/EConversationType.h"
#include "connection/ServerEvent.h"
#include "foundation/data/Currency.h"
#include "foundation/data/EClass.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace Korvane {

class ItemDef;
class SocketManager;

class CoreManager : public Platform::Component {
public:
    using Json = nlohmann::ordered_json;

    // The three kinds of command, as the trace names them.
    enum class ECommandKind { UNNUMBERED, NUMBERED, BUFFERED };

    static constexpr double K_SECONDS_TO_SEND_BUFFER = 5.0;
    static constexpr int K_DEFAULT_ALLOWED_SECONDS_UNTIL_CLIENT_DISCONNECTION = 180;

    CoreManager();
    ~CoreManager() override;

    // ---- Command stream (CoreManager.cpp) ----------------------------------

    // Sends one command. inputDic is the data map (usually BeginCommand()'s);
    // mustSendSEQ is false only for the unnumbered commands.
    void SendCommandToServer(std::string_view commandName, const Json& inputDic, bool mustSendSEQ);
    // False for the unnumbered and the numbered-unbuffered commands.
    static bool MustAddCommandToBuffer(std::string_view commandName);
    static ECommandKind KindOf(std::string_view commandName, bool mustSendSEQ);
    // Emits "ack_sent_from_client" {"last_ack": m_ack}.
    void SendACKConfirmation();
    // The in-order rule; true = handle the packet.
    bool ProcessReceivedPacket(const Json& inputDic);
    // "ack_sent_from_server".
    void R_OnACKReceived(const Json& inputDic);
    // "s_login".
    void S_Login(const Json& inputDic);
    // "subcommands_pack": the in-order rule, then DispatchSubcommands.
    void R_OnSubcommandsPackReceived(const Json& pack);
    // Hands a pack's subcommands, in list order, to their handlers.
    void DispatchSubcommands(const Json& pack);

    void ResetCommandsBuffer();
    void ResetTimeLeftToSendBuffer();
    void SetSeq(int seq);
    // Adds 1 to m_seq and returns the new value.
    int GetNextSeqAndIncrement();
    static bool CompareString(std::string_view a, std::string_view b) { return a == b; }
    // The attached socket layer, or null.
    SocketManager* GetActiveSocket() const;
    // Debug log of a map (redacted).
    void LogDictionary(const Json& inputDic, std::string_view functionName);

    // The shared data map, emptied: every sender starts here.
    Json& BeginCommand();

    bool IsLoggedIn() const { return m_isLoggedIn; }
    void SetIsLoggedIn(bool loggedIn);
    int Seq() const { return m_seq; }
    int Ack() const { return m_ack; }
    int ResetFlag() const { return m_reset; }
    double TimeLeftToSendBuffer() const { return timeLeftToSendBuffer; }
    const CommandsBuffer& GetCommandsBuffer() const { return m_commandsBuffer; }

    // ---- Socket, focus and restart (CoreManagerSocket.cpp) -----------------

    // First connection and every rebuild of a lost socket.
    void Initialize(std::string_view url);
    // A socket layer is attached and its connection is open.
    bool IsSocketActive() const;
    void Disconnect();
    // Full restart through the "connection" scene.
    void ReconnectUserToGame();
    // The socket layer lets go of us while it rebuilds.
    void DropSocketManager();

    bool IsFirstConnection() const { return m_isFirstConnection; }
    void SetIsFirstConnection(bool value) { m_isFirstConnection = value; }
    bool CanReconnectFromBackground() const { return m_canReconnectFromBackground; }
    int AllowedSecondsUntilClientDisconnection() const {
        return m_allowedSecondsUntilClientDisconnection;
    }
    void SetAllowedSecondsUntilClientDisconnection(int seconds);

    // Socket-level server events (registered by Initialize, in this order):
    //   "ack_sent_from_server"     R_OnACKReceived
    //   "command_error"            R_OnCommandError
    //   "s_send_error"             R_OnErrorReceived        (CoreManagerErrors.cpp)
    //   "disconnected"             R_OnDisconnected
    //   "subcommands_pack"         R_OnSubcommandsPackReceived
    //   "s_login"                  S_Login
    //   "s_register"               S_Register               (CoreManagerSignInReplies.cpp)
    //   "s_recover"                S_Recover                (CoreManagerSignInReplies.cpp)
    //   "s_send_password_by_email" S_SendPasswordByEmail    (CoreManagerRecoveryReplies.cpp)
    //   "s_get_user"               S_GetUser                (CoreManagerRecoveryReplies.cpp)
    void R_OnCommandError(const Json& inputDic);
    void R_OnErrorReceived(const Json& inputDic);
    void R_OnDisconnected(const Json& inputDic);
    void S_Register(const Json& inputDic);
    void S_Recover(const Json& inputDic);
    void S_SendPasswordByEmail(const Json& inputDic);
    void S_GetUser(const Json& inputDic);

    // Run when the application comes back from a pause (displayed local
    // notifications are cancelled there); empty until notifications exist.
    inline static std::function<void()> OnResumeFromPause;

    // ---- Client commands ---------------------------------------------------
#include "connection/CoreManagerSenders.inc"

    // ---- Subcommand handlers -----------------------------------------------
#include "connection/CoreManagerHandlers.inc"

    // ---- Static events -----------------------------------------------------
#include "connection/CoreManagerEvents.inc"

protected:
    void Awake() override;
    void Update() override;
    void OnApplicationFocus(bool focus) override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;
    void OnDestroy() override;

private:
    void EmitCommand(const Json& envelope, ECommandKind kind, bool resend);
    void RenumberAfterLogin();
    void ResetOutgoingMaps();
    // Whether the return-from-background rule may look at this focus change.
    bool FocusRulesApply() const;
    void UnsubscribeSocketConnect();

    // Part of the command stream.
    Platform::Ref<SocketManager> m_socketManager;
    int m_reset = 1;
    int m_seq = 1;
    int m_ack = 0;
    std::unique_ptr<Json> sendDic;
    std::unique_ptr<Json> sendToServerDic;
    std::unique_ptr<Json> sendACKDic;
    std::unique_ptr<Json> responseDic;
    std::string reusableString;
    CommandsBuffer m_commandsBuffer;
    double secondsToSendBuffer = K_SECONDS_TO_SEND_BUFFER;
    double timeLeftToSendBuffer = -1.0;
    bool m_isLoggedIn = false;

    // Part of the socket and background rules.
    bool m_isFirstConnection = true;
    bool m_canReconnectFromBackground = false;
    int m_allowedSecondsUntilClientDisconnection =
        K_DEFAULT_ALLOWED_SECONDS_UNTIL_CLIENT_DISCONNECTION;
    // Engine real time (monotonic, runs in the background) of the last
    // recorded loss of focus and of the last tested regain.
    double m_toBrackgroundDT = 0.0;
    double m_fromBrackgroundDT = 0.0;
    int m_onSocketConnectHandler = 0;
};

}  // namespace Korvane
