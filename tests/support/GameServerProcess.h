#pragma once
// Starts and stops the local game server (tools/game-server) for integration
// tests, and talks to its control channel.
//
// The server is started on free ports (--port 0) and reports them on its
// first stdout line; it exits by itself when the test process goes away,
// because it watches the stdin pipe held here. Every wait is bounded.

#include <sys/types.h>
#include <chrono>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace TestSupport {

struct GameServerConfig {
    std::string path = "/socket.io/";
    int pingIntervalMs = 25000;
    int pingTimeoutMs = 20000;
    long maxPayload = 1000000;
    // Empty: the server's default (polling and websocket).
    std::vector<std::string> transports;
    // Both set: serve https and wss.
    std::string tlsCert;
    std::string tlsKey;
    // 0: a free port.
    int port = 0;
    int controlPort = 0;
    std::vector<std::string> extraArgs;
};

class GameServerProcess {
public:
    GameServerProcess() = default;
    ~GameServerProcess();
    GameServerProcess(const GameServerProcess&) = delete;
    GameServerProcess& operator=(const GameServerProcess&) = delete;

    bool Start(const GameServerConfig& config, std::string* error = nullptr);
    bool Start() { return Start(GameServerConfig{}); }
    // Asks it to stop, then kills it if it does not within a few seconds.
    void Stop();
    // SIGKILL: as a crash looks to the client.
    void Kill();
    // Kill, then start again on the same ports.
    bool Restart(std::string* error = nullptr);
    bool Running() const { return m_pid > 0; }

    int Port() const { return m_port; }
    int ControlPort() const { return m_controlPort; }
    // "http://127.0.0.1:<port>", or "https://localhost:<port>" with TLS.
    std::string Url() const;

    // POST /<command> with args on the control channel. The reply object, or
    // {"ok": false, "error": ...} when the channel cannot be reached.
    nlohmann::ordered_json Control(const std::string& command,
                                   const nlohmann::ordered_json& args) const;
    nlohmann::ordered_json Control(const std::string& command) const;
    // Control(...)["ok"] is true.
    bool ControlOk(const std::string& command, const nlohmann::ordered_json& args) const;

    // The node program and the server script used.
    static std::string NodeProgram();
    static std::string ServerScript();

private:
    bool Launch(std::string* error);
    void Reap(std::chrono::milliseconds wait);

    GameServerConfig m_config;
    pid_t m_pid = -1;
    int m_stdinFd = -1;
    int m_stdoutFd = -1;
    int m_port = 0;
    int m_controlPort = 0;
};

// A throwaway CA and a server certificate for "localhost" signed by it, plus
// a second, unrelated CA; written with the openssl tool into dir.
struct GameServerCertificates {
    std::string caFile;
    std::string otherCaFile;
    std::string certFile;
    std::string keyFile;
};
bool MakeGameServerCertificates(const std::string& dir, GameServerCertificates& out,
                                std::string* error = nullptr);

}  // namespace TestSupport
