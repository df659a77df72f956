// Starts the local backend (Tools/LocalBackend) for a test, talks to its
// control API and stops it again. Standard library, POSIX and libcurl only.
#pragma once

#include "TestAuthority.h"

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <sys/types.h>
#include <vector>

namespace QWLocalBackend
{

struct App
{
    std::string id;
    std::string secret;
};

struct Options
{
    App mainApp{"10001", "local-main-secret"};
    std::vector<App> childApps{{"10002", "local-child-secret"}};
    std::vector<std::string> extraArgs;                 // passed on to the program as they stand
    std::chrono::milliseconds startTimeout{15000};
    std::chrono::milliseconds controlTimeout{10000};
    bool verbose = false;                               // the program logs every request to stderr
    // Makes a throw-away certificate authority and a server certificate for 127.0.0.1
    // and localhost with the openssl command when starting, so that the RTT server
    // also listens for wss; caFile() names the authority. Without it there is no wss.
    bool tls = false;
};

struct HttpResult
{
    long status = 0;          // HTTP status; 0 when no answer came
    std::string body;
    std::string error;        // transport error text; empty when an answer came
    bool ok() const { return error.empty() && status == 200; }
};

// One running backend process, in a process group of its own. The process also
// stops when this object's process dies (it watches its standard input).
class LocalBackend
{
public:
    explicit LocalBackend(Options options = {});
    ~LocalBackend();
    LocalBackend(const LocalBackend&) = delete;
    LocalBackend& operator=(const LocalBackend&) = delete;

    // Starts the program and waits until it has announced its ports.
    bool start(std::string* error = nullptr);
    // Stops it: SIGTERM to the group, then SIGKILL after 5 s; always reaps it.
    void stop();
    bool isRunning() const { return m_pid > 0; }
    pid_t pid() const { return m_pid; }
    const Options& options() const { return m_options; }

    int port(const std::string& listener) const;        // -1 when the program has no such listener
    int dispatcherPort() const { return port("dispatcher"); }
    int controlPort() const { return port("control"); }
    std::string dispatcherUrl() const;                  // http://127.0.0.1:<port>/dispatcherv2
    std::string uploaderUrl() const;                    // http://127.0.0.1:<port>/uploader
    int rttWssPort() const { return port("rttWss"); }   // -1 without Options::tls
    int rttWsPort() const { return port("rttWs"); }
    int pingPort() const { return port("ping"); }
    int pingRefusedPort() const { return port("pingRefused"); }
    int relayTcpPort() const { return port("relayTcp"); }
    int relayUdpPort() const { return port("relayUdp"); }
    int relayWsPort() const { return port("relayWs"); }
    // The PEM file of the test authority that signed the wss certificate; empty without Options::tls.
    const std::string& caFile() const { return m_authority.caFile(); }

    // The control API (see Tools/LocalBackend/README.md). Bodies are JSON texts.
    HttpResult control(const std::string& method, const std::string& path, const std::string& body = {}) const;
    bool reset() const;
    std::string requests(long since = 0) const;         // JSON text of GET /requests; empty on failure
    bool clearRequests() const;
    bool script(const std::string& actionsJson) const;  // one action object or {"actions":[...]}
    bool scriptEntry(const std::string& service, const std::string& operation, const std::string& entryJson,
                     int times = 1) const;
    int expireSessions(const std::string& sessionId = {}) const;     // all sessions when empty; -1 on failure
    bool queueEvents(const std::string& eventsJsonArray, const std::string& sessionId = {}) const;
    bool queueRewards(const std::string& service, const std::string& operation, const std::string& rewardsJson) const;
    bool setLimits(const std::string& limitsJson) const;
    bool throttleUploads(long bytesPerSecond) const;    // 0 stalls; negative lifts the throttle
    std::string state() const;                          // JSON text of GET /state
    std::string uploads() const;                        // JSON text of GET /uploads

    // RTT server. Bodies and results as in the README; texts are JSON, empty on failure.
    bool rttSettings(const std::string& settingsJson) const;       // heartbeatSeconds, answerHeartbeats, ...
    int rttPush(const std::string& pushJson) const;                // connections sent to; -1 on failure
    int rttAct(const std::string& actionJson) const;               // connections acted on; -1 on failure
    std::string rttConnections() const;
    std::string rttLog(long since = 0) const;

    // Lobbies and region pings.
    bool lobbySettings(const std::string& settingsJson) const;     // membersNeeded, startDelay, requireRtt, ...
    bool setRegions(const std::string& regionsJsonArray) const;    // [{"name", "delay", "type", "refuse"}]
    bool setPingDelay(const std::string& region, double seconds) const;
    std::string lobbies() const;

    // Relay server.
    bool relaySettings(const std::string& settingsJson) const;     // ack, pong, split, coalesce, udpTimeout, ...
    std::string createRelayMatch(const std::string& matchJson) const;   // the answer with the passcodes
    std::string relayMatches() const;
    bool endRelayMatch(const std::string& lobbyId, const std::string& dataJson = "null") const;
    bool relayFaults(const std::string& faultsJson) const;         // {"seed", "kinds", "in", "out", ...}
    std::string relayFaultLog(long since = 0) const;
    std::string relayAct(const std::string& actionJson) const;     // the links acted on
    std::string relayLog(long since = 0) const;

private:
    bool post(const std::string& path, const std::string& body) const;
    std::string get(const std::string& path) const;
    int postCount(const std::string& path, const std::string& body, const char* key) const;

    Options m_options;
    pid_t m_pid = -1;
    int m_stdinFd = -1;       // write end of the program's standard input
    int m_stdoutFd = -1;      // read end of its standard output
    std::map<std::string, int> m_ports;
    QWTestSupport::TestAuthority m_authority;   // the wss certificate's, with Options::tls
};

// JSON string literal of a text, quotes included.
std::string jsonQuote(const std::string& text);

// POSTs a body with headers (each "Name: value") to a URL, with libcurl; no
// header is added except Host and Content-Length. For https, `caFile` (when not
// empty) is the only authority trusted.
HttpResult httpRequest(const std::string& method, const std::string& url, const std::string& body,
                       const std::vector<std::string>& headers, std::chrono::milliseconds timeout,
                       std::vector<std::string>* responseHeaders = nullptr, const std::string& caFile = {});

// GoogleTest fixture: one backend for the whole suite, reset before each test.
// A derived fixture that needs other options defines its own SetUpTestSuite
// that calls startSuiteBackend with them.
class LocalBackendTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;
    static LocalBackend& backend();
    static void startSuiteBackend(Options options);

private:
    static std::unique_ptr<LocalBackend> s_backend;
    static std::string s_startError;
};

// The same with Options::tls: the RTT server also listens for wss.
class LocalBackendTlsTest : public LocalBackendTest
{
protected:
    static void SetUpTestSuite();
};

} // namespace QWLocalBackend
