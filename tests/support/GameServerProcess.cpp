/*
 * Runs the Node game server as a child process and sends commands to its control port. Start keeps
 * the config and Launch spawns the script, then reads the child's output until one line reports
 * both ports. Control opens a new connection for each command and posts JSON over HTTP. Stop and
 * Kill differ only in the signal; both end in Reap, which collects the child and closes the pipes.
 * Restart relaunches on the ports reported before, and a separate helper makes the certificates
 * for TLS tests.
 */
#include "tests/support/GameServerProcess.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <thread>

#include <nlohmann/json.hpp>

// POSIX leaves this declaration to the program. Passing it to the spawn gives the child the test's
// own environment.
extern char** environ;

namespace TestSupport {
namespace {

using Json = nlohmann::ordered_json;
using Clock = std::chrono::steady_clock;

constexpr std::chrono::milliseconds K_START_LIMIT{20000};
constexpr std::chrono::milliseconds K_CONTROL_LIMIT{30000};

int RemainingMs(Clock::time_point deadline) {
    // Clamped at 0 because poll takes a negative timeout as "wait for ever". At 0 it still reports
    // data that is already there.
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

// One line from fd, waiting at most until deadline.
bool ReadLine(int fd, std::string& line, Clock::time_point deadline) {
    line.clear();
    while (true) {
        pollfd p{fd, POLLIN, 0};
        const int ready = ::poll(&p, 1, RemainingMs(deadline));
        if (ready <= 0)
            return false;
        char c;
        // Read byte by byte so that nothing beyond the newline is consumed; the next call starts
        // exactly at the next line.
        const ssize_t n = ::read(fd, &c, 1);
        // Zero means the child closed its output, so a server that dies at once fails the start
        // without using up the time limit.
        if (n <= 0)
            return false;
        if (c == '\n')
            return true;
        line += c;
        if (line.size() > 65536)
            return false;
    }
}

// Single quotes protect everything but the quote itself, which is written as close, escaped quote,
// reopen: a'b becomes 'a'\''b'.
std::string ShellQuote(const std::string& text) {
    std::string out = "'";
    for (char c : text) {
        if (c == '\'')
            out += "'\\''";
        else
            out += c;
    }
    return out + "'";
}

}  // namespace

GameServerProcess::~GameServerProcess() {
    Stop();
}

std::string GameServerProcess::NodeProgram() {
    const char* node = std::getenv("KORVANE_NODE");
    // An empty variable counts as unset. A bare "node" is found through PATH by posix_spawnp.
    return node && *node ? node : "node";
}

std::string GameServerProcess::ServerScript() {
    return std::string(KORVANE_SOURCE_DIR) + "/tools/game-server/server.js";
}

std::string GameServerProcess::Url() const {
    // Under TLS the host must be the name localhost, since that is the only one in the certificate
    // from MakeGameServerCertificates.
    const bool tls = !m_config.tlsCert.empty();
    return std::string(tls ? "https://localhost:" : "http://127.0.0.1:") + std::to_string(m_port);
}

bool GameServerProcess::Start(const GameServerConfig& config, std::string* error) {
    // Ends a server left from an earlier Start; otherwise its pid and pipes would be overwritten
    // and lost.
    Stop();
    m_config = config;
    return Launch(error);
}

bool GameServerProcess::Launch(std::string* error) {
    std::vector<std::string> args = {NodeProgram(),     ServerScript(),
                                     "--port",          std::to_string(m_config.port),
                                     "--control-port",  std::to_string(m_config.controlPort),
                                     "--path",          m_config.path,
                                     "--ping-interval", std::to_string(m_config.pingIntervalMs),
                                     "--ping-timeout",  std::to_string(m_config.pingTimeoutMs),
                                     "--max-payload",   std::to_string(m_config.maxPayload)};
    if (!m_config.transports.empty()) {
        std::string list;
        for (const auto& t : m_config.transports) list += (list.empty() ? "" : ",") + t;
        args.insert(args.end(), {"--transports", list});
    }
    if (!m_config.tlsCert.empty())
        args.insert(args.end(), {"--tls-cert", m_config.tlsCert, "--tls-key", m_config.tlsKey});
    const char* verbose = std::getenv("KORVANE_SERVER_LOG");
    if (!verbose || std::string(verbose) != "1")
        args.push_back("--quiet");
    args.insert(args.end(), m_config.extraArgs.begin(), m_config.extraArgs.end());

    int in[2];
    int out[2];
    // Close-on-exec keeps the original descriptors out of the child, while the dup2 copies on 0
    // and 1 survive. If the child inherited in[1], it would never see the end of its own input.
    if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0) {
        if (error)
            *error = "pipe failed";
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    std::vector<char*> argv;
    // These pointers reach into args, which must not change until the spawn returns.
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    const int rc = ::posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    // Next the parent drops its copies of the child's ends. While it held out[1], ReadLine could
    // not see the end of file of a dead child.
    posix_spawn_file_actions_destroy(&actions);
    ::close(in[0]);
    ::close(out[1]);
    if (rc != 0) {
        ::close(in[1]);
        ::close(out[0]);
        // The spawn returns the error number itself, so rc is used and not errno.
        if (error)
            *error = std::string("cannot start node: ") + std::strerror(rc);
        return false;
    }
    // Stored before the wait for the ports, so that Kill can clean up if they are not reported.
    m_pid = pid;
    m_stdinFd = in[1];
    m_stdoutFd = out[0];

    std::string line;
    const auto deadline = Clock::now() + K_START_LIMIT;
    // Lines that are not JSON or report another event are passed over. The deadline covers the
    // whole start, not each line.
    while (ReadLine(m_stdoutFd, line, deadline)) {
        const Json json = Json::parse(line, nullptr, false);
        if (json.is_object() && json.value("event", "") == "listening") {
            m_port = json.value("port", 0);
            m_controlPort = json.value("control_port", 0);
            if (m_port > 0 && m_controlPort > 0)
                return true;
        }
    }
    if (error)
        *error = "the game server did not report its ports";
    Kill();
    return false;
}

void GameServerProcess::Reap(std::chrono::milliseconds wait) {
    if (m_pid <= 0)
        return;
    const auto deadline = Clock::now() + wait;
    while (true) {
        int status = 0;
        const pid_t done = ::waitpid(m_pid, &status, WNOHANG);
        // ECHILD means there is no such child left to collect, so waiting longer would be
        // pointless.
        if (done == m_pid || (done < 0 && errno == ECHILD))
            break;
        if (Clock::now() >= deadline) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // Cleared so that a later Stop, or the destructor, does nothing and cannot signal a process
    // that has since been given the same pid.
    m_pid = -1;
    if (m_stdinFd >= 0)
        ::close(m_stdinFd);
    if (m_stdoutFd >= 0)
        ::close(m_stdoutFd);
    m_stdinFd = m_stdoutFd = -1;
}

void GameServerProcess::Stop() {
    if (m_pid <= 0)
        return;
    ::kill(m_pid, SIGTERM);
    Reap(std::chrono::milliseconds(5000));
}

void GameServerProcess::Kill() {
    if (m_pid <= 0)
        return;
    ::kill(m_pid, SIGKILL);
    Reap(std::chrono::milliseconds(5000));
}

bool GameServerProcess::Restart(std::string* error) {
    // If the server reported port 43120, the new one is started with --port 43120 whatever the
    // config first asked for, so Url stays the same for clients.
    const int port = m_port;
    const int controlPort = m_controlPort;
    Kill();
    m_config.port = port;
    m_config.controlPort = controlPort;
    // The old process is gone, but its ports may linger for a moment.
    const auto deadline = Clock::now() + std::chrono::seconds(10);
    // Tries at least once. The deadline is checked only after a failed try, so the last one may
    // run past it. An earlier failure can leave its text in error even when the result is true.
    while (true) {
        if (Launch(error))
            return true;
        if (Clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
}

Json GameServerProcess::Control(const std::string& command) const {
    return Control(command, Json::object());
}

Json GameServerProcess::Control(const std::string& command, const Json& args) const {
    // Failures get the shape of a server reply, so callers need to look only at "ok".
    auto failure = [](const std::string& why) { return Json{{"ok", false}, {"error", why}}; };
    if (m_controlPort <= 0)
        return failure("server not running");
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return failure("socket failed");
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(m_controlPort));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return failure("cannot connect to the control channel");
    }
    const std::string body = args.dump();
    // Content-Length counts the bytes of the dumped body, 2 for "{}". "Connection: close" asks the
    // server to hang up after its answer, which is how the read loop knows it is complete.
    const std::string request =
        "POST /" + command + " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\n" +
        "Content-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
    std::size_t sent = 0;
    while (sent < request.size()) {
        // send may take only part of the request, hence the loop. MSG_NOSIGNAL turns a closed
        // connection into an error instead of a SIGPIPE that would end the test program.
        const ssize_t n = ::send(fd, request.data() + sent, request.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) {
            ::close(fd);
            return failure("cannot send to the control channel");
        }
        sent += static_cast<std::size_t>(n);
    }
    std::string answer;
    const auto deadline = Clock::now() + K_CONTROL_LIMIT;
    char buffer[16384];
    while (true) {
        pollfd p{fd, POLLIN, 0};
        // A timeout leaves the loop just as the end of the stream does; an answer cut short is
        // caught by the checks below.
        if (::poll(&p, 1, RemainingMs(deadline)) <= 0)
            break;
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n <= 0)
            break;
        answer.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    // The status line and headers are skipped unread, so an error status with a JSON object as its
    // body is returned like any other reply.
    const std::size_t split = answer.find("\r\n\r\n");
    if (split == std::string::npos)
        return failure("no answer from the control channel");
    Json reply = Json::parse(answer.substr(split + 4), nullptr, false);
    if (!reply.is_object())
        return failure("control answer is not JSON");
    return reply;
}

bool GameServerProcess::ControlOk(const std::string& command, const Json& args) const {
    const Json reply = Control(command, args);
    // A reply without "ok" counts as failed.
    return reply.value("ok", false);
}

// Makes a CA, a localhost certificate signed by it, and a second CA that did not sign it, for
// tests where verification has to fail. The folder must exist, and the certificates last two days,
// so they are not meant to be kept.
bool MakeGameServerCertificates(const std::string& dir, GameServerCertificates& out,
                                std::string* error) {
    const std::string d = ShellQuote(dir);
    const std::string ec = " -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes";
    // set -e stops at the first failing command. The cd comes before the redirection so that
    // openssl.log lands in dir.
    const std::string commands =
        "set -e; cd " + d + "; exec >/dev/null 2>openssl.log;" + " openssl req -x509" + ec +
        " -keyout ca.key -out ca.pem -days 2 -subj '/CN=Korvane Test CA'" +
        " -addext basicConstraints=critical,CA:TRUE -addext "
        "keyUsage=critical,keyCertSign,cRLSign;" +
        " openssl req -x509" + ec +
        " -keyout other-ca.key -out other-ca.pem -days 2 -subj '/CN=Other Test CA'" +
        " -addext basicConstraints=critical,CA:TRUE -addext "
        "keyUsage=critical,keyCertSign,cRLSign;" +
        " openssl req" + ec + " -keyout server.key -out server.csr -subj '/CN=localhost';" +
        " printf 'subjectAltName=DNS:localhost\\nbasicConstraints=CA:FALSE\\n"
        "keyUsage=digitalSignature,keyEncipherment\\nextendedKeyUsage=serverAuth\\n' > "
        "server.ext;" +
        " openssl x509 -req -in server.csr -CA ca.pem -CAkey ca.key -CAcreateserial -out "
        "server.pem -days 2"
        " -extfile server.ext";
    // Quoted a second time because std::system has a shell of its own, which must pass the script
    // on as one argument.
    const std::string shell = "sh -c " + ShellQuote(commands);
    if (std::system(shell.c_str()) != 0) {
        if (error)
            *error = "openssl failed; see " + dir + "/openssl.log";
        return false;
    }
    out.caFile = dir + "/ca.pem";
    out.otherCaFile = dir + "/other-ca.pem";
    out.certFile = dir + "/server.pem";
    out.keyFile = dir + "/server.key";
    return true;
}

}  // namespace TestSupport
