/*
 * Holds the endpoints of the run in one static record, filled from the build macros on first use
 * and replaced through the setters. Socket addresses pass through WithSocketPath and the version
 * and log bases through Base before they are stored, so the getters return them as they are. The
 * getters hand out references into that record: a later setter changes what an earlier caller
 * sees, so copy a value that must stay the same.
 */
#include "foundation/util/Constants.h"

#include "platform/core/Log.h"

// Defaults for a build that names no deployment; set by cmake/Korvane.cmake.
#ifndef KORVANE_SERVER_URL
#define KORVANE_SERVER_URL "https://localhost:8443/core/"
#endif
#ifndef KORVANE_STAGING_SERVER_URL
// Without its own setting, staging uses the same server as production.
#define KORVANE_STAGING_SERVER_URL KORVANE_SERVER_URL
#endif
#ifndef KORVANE_VERSION_URL
#define KORVANE_VERSION_URL "https://localhost:8443"
#endif
#ifndef KORVANE_LOG_URL
#define KORVANE_LOG_URL "https://localhost:8443"
#endif

namespace Korvane {
namespace {

constexpr const char* kTag = "Constants";
constexpr std::string_view kSocketPath = "/core/";

struct Endpoints {
    std::string production;
    std::string staging;
    std::string socket;
    std::string version;
    std::string log;
};

std::string WithSocketPath(std::string_view url) {
    std::string out(url);
    const size_t scheme = out.find("://");
    // The search starts after "://", three characters long, or the slashes of the scheme would
    // pass for the start of the path. Without a scheme it starts at the beginning.
    const size_t pathStart = out.find('/', scheme == std::string::npos ? 0 : scheme + 3);
    if (pathStart == std::string::npos) {
        out += kSocketPath;
    } else if (out.compare(pathStart, std::string::npos, "/") == 0) {
        out.replace(pathStart, std::string::npos, kSocketPath);
    }
    return out;
}

// The paths are appended to these bases, so a trailing "/" would double up.
std::string Base(std::string_view url) {
    while (!url.empty() && url.back() == '/') url.remove_suffix(1);
    return std::string(url);
}

// Only logs: the caller still stores the address. The prefix test is case-sensitive, so an
// upper-case scheme is reported too.
void WarnUnlessSecure(std::string_view what, std::string_view url) {
    if (url.substr(0, 8) != "https://" && url.substr(0, 6) != "wss://") {
        Platform::Log::Warning(kTag,
                               std::string(what) + " is not a TLS address: " + std::string(url));
    }
}

// The socket in use starts out as the production one.
Endpoints Defaults() {
    return Endpoints{WithSocketPath(KORVANE_SERVER_URL), WithSocketPath(KORVANE_STAGING_SERVER_URL),
                     WithSocketPath(KORVANE_SERVER_URL), Base(KORVANE_VERSION_URL),
                     Base(KORVANE_LOG_URL)};
}

// Built on the first call, so it does not depend on the order in which static objects are
// initialised.
Endpoints& Current() {
    static Endpoints endpoints = Defaults();
    return endpoints;
}

}  // namespace

const std::string& Constants::SOCKET_SERVER() {
    return Current().socket;
}
const std::string& Constants::PRODUCTION_SOCKET_SERVER() {
    return Current().production;
}
const std::string& Constants::STAGING_SOCKET_SERVER() {
    return Current().staging;
}
const std::string& Constants::VERSION_URL() {
    return Current().version;
}
const std::string& Constants::LOG_URL() {
    return Current().log;
}

void Constants::SetSocketServer(std::string_view url) {
    WarnUnlessSecure("socket endpoint", url);
    // Changes only the endpoint in use; the production and staging ones stay available to switch
    // to.
    Current().socket = WithSocketPath(url);
}

void Constants::SetServerUrl(std::string_view url) {
    WarnUnlessSecure("socket endpoint", url);
    auto& endpoints = Current();
    endpoints.production = endpoints.staging = endpoints.socket = WithSocketPath(url);
}

void Constants::SetSocketServers(std::string_view production, std::string_view staging) {
    WarnUnlessSecure("socket endpoint", production);
    WarnUnlessSecure("socket endpoint", staging);
    auto& endpoints = Current();
    // Staging is stored below but not selected; the endpoint in use follows production.
    endpoints.production = endpoints.socket = WithSocketPath(production);
    endpoints.staging = WithSocketPath(staging);
}

void Constants::SetVersionUrl(std::string_view url) {
    WarnUnlessSecure("version endpoint", url);
    Current().version = Base(url);
}

void Constants::SetLogUrl(std::string_view url) {
    WarnUnlessSecure("log endpoint", url);
    Current().log = Base(url);
}

void Constants::ResetEndpoints() {
    // Assigns into the same record, so references handed out earlier stay valid and show the
    // defaults.
    Current() = Defaults();
}

}  // namespace Korvane
