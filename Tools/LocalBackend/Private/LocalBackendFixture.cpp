/*
 * Runs a Python backend as a child process for tests and steers it over HTTP. start() builds the
 * command line, spawns the program in its own process group and reads one line of JSON from its
 * stdout that names the ports. The other LocalBackend calls send requests to the control port
 * through control(), which needs a running child. stop() ends the whole group and clears what
 * start() set up, and it also runs when start() fails. The GoogleTest fixtures at the end keep one
 * backend per suite and reset it before each test.
 */
#include "LocalBackendFixture.h"

#include <curl/curl.h>

#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// POSIX leaves this declaration to the program; the child gets the whole environment through it.
extern char** environ;

namespace QWLocalBackend
{
namespace
{

using Clock = std::chrono::steady_clock;

// A variable that is set but empty counts as unset, so the fallback is used for it.
std::string envOr(const char* name, const char* fallback)
{
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0' ? value : fallback;
}

void closeFd(int& fd)
{
    // The caller's variable becomes -1 after closing, so a second call does nothing. Otherwise it
    // could close an unrelated descriptor that had been given the same number.
    if (fd >= 0)
    {
        ::close(fd);
        fd = -1;
    }
}

// Parses the program's announcement, a flat JSON object of names and ports.
std::map<std::string, int> parsePorts(const std::string& line)
{
    std::map<std::string, int> ports;
    size_t at = 0;
    // Goes from one quoted name to the next. In {"control": 8081} it takes the name control, skips
    // the colon and space, reads 8081 and goes on searching behind it.
    while ((at = line.find('"', at)) != std::string::npos)
    {
        const size_t end = line.find('"', at + 1);
        if (end == std::string::npos)
            break;
        const std::string name = line.substr(at + 1, end - at - 1);
        size_t pos = line.find_first_not_of(" :", end + 1);
        int port = 0;
        bool digits = false;
        while (pos < line.size() && std::isdigit(static_cast<unsigned char>(line[pos])))
        {
            port = port * 10 + (line[pos++] - '0');
            digits = true;
            // Stopping above 65535 keeps a long run of digits from overflowing the int.
            if (port > 65535)
                break;
        }
        // A name with port 0, no digits or too large a number is left out, so port() reports -1
        // for it.
        if (digits && port > 0 && port <= 65535)
            ports[name] = port;
        // pos is npos when nothing follows the name; the next search then finds nothing and the
        // loop ends.
        at = pos;
    }
    return ports;
}

// Waits until the process has exited, without reaping it, so that its pid and
// process group id cannot be taken by another process meanwhile.
bool waitForExit(pid_t pid, std::chrono::milliseconds limit)
{
    const auto deadline = Clock::now() + limit;
    while (true)
    {
        // Zeroed because waitid also returns 0 when the child is still running, and then si_pid
        // stays 0. That is how the check below tells the two apart.
        siginfo_t info{};
        if (::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) != 0)
            return errno != EINTR;
        if (info.si_pid == pid)
            return true;
        if (Clock::now() >= deadline)
            return false;
        // waitid has no time limit of its own, so the state is polled every 5 ms.
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

// libcurl may deliver a body in several pieces, so each one is appended. Returning any other
// number than was passed in would make it abort the transfer.
size_t appendBody(char* data, size_t size, size_t count, void* user)
{
    static_cast<std::string*>(user)->append(data, size * count);
    return size * count;
}

// libcurl calls this once for each header line, and the data is not null-terminated. The status
// line is kept as an entry too; the blank line that ends the headers is dropped.
size_t appendHeader(char* data, size_t size, size_t count, void* user)
{
    std::string line(data, size * count);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
        line.pop_back();
    if (!line.empty())
        static_cast<std::vector<std::string>*>(user)->push_back(line);
    return size * count;
}

bool hasHeader(const std::vector<std::string>& headers, const char* name)
{
    // The colon must follow the name directly, so "Accept-Encoding: gzip" does not count as
    // Accept. Case is ignored, as HTTP header names require.
    const size_t len = std::strlen(name);
    for (const std::string& h : headers)
        if (h.size() > len && h[len] == ':' && ::strncasecmp(h.c_str(), name, len) == 0)
            return true;
    return false;
}

} // namespace

std::string jsonQuote(const std::string& text)
{
    std::string out = "\"";
    for (const char c : text)
    {
        // Where char is signed, a UTF-8 byte such as 0xC3 would be negative and pass for a control
        // character. As unsigned it is copied through unchanged.
        const auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\')
        {
            out += '\\';
            out += c;
        }
        else if (u < 0x20)
        {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", u);
            out += buf;
        }
        else
            out += c;
    }
    return out + "\"";
}

HttpResult httpRequest(const std::string& method, const std::string& url, const std::string& body,
                       const std::vector<std::string>& headers, std::chrono::milliseconds timeout,
                       std::vector<std::string>* responseHeaders, const std::string& caFile)
{
    // libcurl's global setup has to come before the first handle, and call_once runs it a single
    // time even when several threads get here together.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });

    HttpResult result;
    CURL* curl = curl_easy_init();
    if (curl == nullptr)
    {
        result.error = "curl_easy_init failed";
        return result;
    }
    // A header given as a name and a colon with no value tells libcurl to leave that header out.
    // The loop below does this for each default the caller did not set.
    curl_slist* list = nullptr;
    for (const std::string& h : headers)
        list = curl_slist_append(list, h.c_str());
    // libcurl's own defaults would change what the server sees.
    for (const char* name : {"Accept", "Expect", "Content-Type"})
        if (!hasHeader(headers, name))
            list = curl_slist_append(list, (std::string(name) + ":").c_str());

    std::vector<std::string> received;
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    // Bypasses any proxy, including one named in the environment, which could not reach this
    // machine's loopback ports.
    curl_easy_setopt(curl, CURLOPT_NOPROXY, "*");
    // Keeps libcurl from using signals for its timeouts, which would disturb a process with
    // several threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    // libcurl takes 0 as no limit at all, so a zero timeout waits for as long as the transfer
    // lasts.
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(timeout.count()));
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, list);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, appendBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &result.body);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, appendHeader);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &received);
    if (!caFile.empty())
    {
        curl_easy_setopt(curl, CURLOPT_CAINFO, caFile.c_str());
        // Without the default directory, only the authorities in caFile can vouch for the server.
        curl_easy_setopt(curl, CURLOPT_CAPATH, static_cast<const char*>(nullptr));
    }
    if (method == "GET")
        curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
    else
    {
        // libcurl keeps this pointer and does not copy the data, so body has to outlive the
        // transfer. The explicit size lets it contain zero bytes.
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.data());
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
        // The fields above already make the request a POST; this changes only the verb, so a PUT
        // or DELETE sends its body the same way.
        if (method != "POST")
            curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, method.c_str());
    }
    const CURLcode code = curl_easy_perform(curl);
    // An HTTP status such as 404 is still CURLE_OK here: it ends up in status and error stays
    // empty. error is filled only when the transfer itself failed.
    if (code == CURLE_OK)
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &result.status);
    else
        result.error = curl_easy_strerror(code);
    // The handle refers to the list during the transfer, so it is freed only afterwards.
    curl_slist_free_all(list);
    curl_easy_cleanup(curl);
    if (responseHeaders != nullptr)
        *responseHeaders = std::move(received);
    return result;
}

LocalBackend::LocalBackend(Options options) : m_options(std::move(options)) {}

LocalBackend::~LocalBackend()
{
    stop();
}

bool LocalBackend::start(std::string* error)
{
    // Each failure after this point goes through here, so a half-started backend leaves no
    // process, descriptor or certificate files behind. The message is built before stop() runs,
    // which could change errno.
    auto fail = [&](const std::string& why) {
        if (error != nullptr)
            *error = why;
        stop();
        return false;
    };
    // A running backend is left as it is, with the ports it already has.
    if (isRunning())
        return true;

    const std::string python = envOr("QW_PYTHON", QW_LOCAL_BACKEND_PYTHON);
    const std::string script = envOr("QW_LOCAL_BACKEND_SCRIPT", QW_LOCAL_BACKEND_SCRIPT_PATH);
    // -B keeps Python from writing bytecode files beside the script. The program is told to exit
    // when its stdin ends: this process holds the other end of that pipe, and the kernel closes it
    // even if the tests crash.
    std::vector<std::string> args{python, "-B", script, "--exit-on-stdin-eof",
                                  "--app", m_options.mainApp.id + "=" + m_options.mainApp.secret};
    for (const App& child : m_options.childApps)
    {
        args.push_back("--child-app");
        args.push_back(child.id + "=" + child.secret);
    }
    if (m_options.verbose)
        args.push_back("--verbose");
    if (m_options.tls)
    {
        std::string why;
        if (!m_authority.make("Local Backend Test Authority", "IP:127.0.0.1,DNS:localhost", &why))
            return fail("cannot make the test certificates: " + why);
        args.insert(args.end(), {"--tls-cert", m_authority.certFile(), "--tls-key", m_authority.keyFile()});
    }
    // Extra arguments come after the ones built here.
    args.insert(args.end(), m_options.extraArgs.begin(), m_options.extraArgs.end());
    std::vector<char*> argv;
    // argv points into the strings of args, so args must not change from here until the spawn.
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    int in[2], out[2];
    // Close-on-exec keeps the original pipe ends out of the child; the copies on its stdin and
    // stdout do not inherit the flag. If the child held the write end of its own stdin, it would
    // never see the end of it.
    if (::pipe2(in, O_CLOEXEC) != 0)
        return fail(std::string("pipe: ") + std::strerror(errno));
    // The first pipe is not yet stored in a member, so stop() cannot close it and it is closed
    // here.
    if (::pipe2(out, O_CLOEXEC) != 0)
    {
        ::close(in[0]);
        ::close(in[1]);
        return fail(std::string("pipe: ") + std::strerror(errno));
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t none, defaults;
    sigemptyset(&none);
    sigemptyset(&defaults);
    for (int sig : {SIGTERM, SIGINT, SIGPIPE, SIGHUP})
        sigaddset(&defaults, sig);
    // Group 0 gives the child a new group whose id is its own pid, so stop() can signal it
    // together with everything it starts.
    posix_spawnattr_setpgroup(&attr, 0);
    // A child inherits blocked and ignored signals. Clearing both makes SIGTERM from stop() work
    // whatever this process has set up.
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setsigdefault(&attr, &defaults);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    pid_t pid = -1;
    // Returns the error number itself instead of setting errno, which is why it is passed to
    // strerror below.
    const int spawned = ::posix_spawnp(&pid, python.c_str(), &actions, &attr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    ::close(in[0]);
    ::close(out[1]);
    // Stored before the result is checked, so that a failed spawn can leave the closing to stop().
    // The child's ends are already closed on this side; otherwise reading would never report that
    // the child is gone.
    m_stdinFd = in[1];
    m_stdoutFd = out[0];
    if (spawned != 0)
        return fail("cannot start " + python + ": " + std::strerror(spawned));
    // Set only after a successful spawn, because stop() signals and reaps whatever pid is stored
    // here.
    m_pid = pid;

    // Wait for the one line of ports, within the time allowed.
    std::string line;
    const auto deadline = Clock::now() + m_options.startTimeout;
    // The line may arrive in pieces, so reading goes on until a newline is found. The deadline is
    // fixed beforehand, and slow pieces do not extend it.
    while (line.find('\n') == std::string::npos)
    {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0)
            return fail("the local backend did not announce its ports in time");
        pollfd p{m_stdoutFd, POLLIN, 0};
        const int ready = ::poll(&p, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR)
            continue;
        // A timeout leads back to the top of the loop, where the deadline check reports it.
        if (ready <= 0)
            continue;
        char buf[512];
        // Gives 0 once no process holds the write end any more, usually because the child died at
        // startup.
        const ssize_t n = ::read(m_stdoutFd, buf, sizeof buf);
        if (n <= 0)
            return fail("the local backend exited before announcing its ports (see its stderr)");
        line.append(buf, static_cast<size_t>(n));
        // A program that prints something else without a newline is stopped at about 4 KB instead
        // of filling memory until the deadline.
        if (line.size() > 4096)
            return fail("unexpected output from the local backend: " + line.substr(0, 200));
    }
    m_ports = parsePorts(line.substr(0, line.find('\n')));
    // Only these two listeners are required; port() gives -1 for any other that was not announced.
    if (dispatcherPort() < 0 || controlPort() < 0)
        return fail("bad ports line from the local backend: " + line);
    return true;
}

void LocalBackend::stop()
{
    if (m_pid > 0)
    {
        // The end of stdin and SIGTERM both ask the child to leave, and it gets up to five seconds
        // for that. SIGKILL then goes to the group before waitpid, because the unreaped child
        // still reserves the group id.
        closeFd(m_stdinFd);
        ::kill(-m_pid, SIGTERM);
        waitForExit(m_pid, std::chrono::milliseconds(5000));
        ::kill(-m_pid, SIGKILL);     // a program that did not stop, and anything it left in its group
        ::waitpid(m_pid, nullptr, 0);
        m_pid = -1;
    }
    // Needed outside the block above as well: after a failed spawn there is no pid, but both pipe
    // ends are open.
    closeFd(m_stdinFd);
    closeFd(m_stdoutFd);
    // From here on port() answers -1 for every listener.
    m_ports.clear();
    m_authority.remove();
}

int LocalBackend::port(const std::string& listener) const
{
    const auto it = m_ports.find(listener);
    return it == m_ports.end() ? -1 : it->second;
}

std::string LocalBackend::dispatcherUrl() const
{
    // Usable only while the backend runs, as a missing port would be written into the URL as -1.
    return "http://127.0.0.1:" + std::to_string(dispatcherPort()) + "/dispatcherv2";
}

std::string LocalBackend::uploaderUrl() const
{
    return "http://127.0.0.1:" + std::to_string(dispatcherPort()) + "/uploader";
}

HttpResult LocalBackend::control(const std::string& method, const std::string& path, const std::string& body) const
{
    // Gives status 0 with an error text, so callers see a stopped backend the same way as a failed
    // request.
    if (!isRunning())
        return HttpResult{0, {}, "the local backend is not running"};
    const std::string url = "http://127.0.0.1:" + std::to_string(controlPort()) + path;
    std::vector<std::string> headers;
    // Sent only with a body; without one, httpRequest also suppresses libcurl's default type.
    if (!body.empty())
        headers.emplace_back("Content-Type: application/json");
    return httpRequest(method, url, body, headers, m_options.controlTimeout);
}

bool LocalBackend::reset() const
{
    return control("POST", "/reset").ok();
}

std::string LocalBackend::requests(long since) const
{
    HttpResult r = control("GET", "/requests?since=" + std::to_string(since));
    // A failed request gives an empty string, as in the other calls that return the response text.
    return r.ok() ? r.body : std::string();
}

bool LocalBackend::clearRequests() const
{
    return control("POST", "/requests/clear").ok();
}

bool LocalBackend::script(const std::string& actionsJson) const
{
    return control("POST", "/script", actionsJson).ok();
}

bool LocalBackend::scriptEntry(const std::string& service, const std::string& operation,
                               const std::string& entryJson, int times) const
{
    // entryJson is inserted as it stands and has to be valid JSON, while the two names are quoted
    // and may hold any text.
    return control("POST", "/script/entry",
                   "{\"service\":" + jsonQuote(service) + ",\"operation\":" + jsonQuote(operation) +
                       ",\"entry\":" + entryJson + ",\"times\":" + std::to_string(times) + "}")
        .ok();
}

int LocalBackend::expireSessions(const std::string& sessionId) const
{
    // An empty id sends an empty object, which names no session.
    HttpResult r = control("POST", "/sessions/expire",
                           sessionId.empty() ? "{}" : "{\"sessionId\":" + jsonQuote(sessionId) + "}");
    const size_t at = r.body.find("\"expired\":");
    // 10 is the length of "expired": with its quotes and colon, and atoi skips a space after it.
    // -1 means that the request failed or gave no count, which keeps it apart from 0 sessions.
    return r.ok() && at != std::string::npos ? std::atoi(r.body.c_str() + at + 10) : -1;
}

bool LocalBackend::queueEvents(const std::string& eventsJsonArray, const std::string& sessionId) const
{
    // Left without its closing brace, so that the session id can still be added.
    std::string body = "{\"events\":" + eventsJsonArray;
    if (!sessionId.empty())
        body += ",\"sessionId\":" + jsonQuote(sessionId);
    return control("POST", "/events", body + "}").ok();
}

bool LocalBackend::queueRewards(const std::string& service, const std::string& operation,
                                const std::string& rewardsJson) const
{
    return control("POST", "/rewards",
                   "{\"service\":" + jsonQuote(service) + ",\"operation\":" + jsonQuote(operation) +
                       ",\"rewards\":" + rewardsJson + "}")
        .ok();
}

bool LocalBackend::setLimits(const std::string& limitsJson) const
{
    return control("POST", "/limits", limitsJson).ok();
}

bool LocalBackend::throttleUploads(long bytesPerSecond) const
{
    // Any negative rate is sent as null; 0 is sent as the number 0.
    const std::string rate = bytesPerSecond < 0 ? "null" : std::to_string(bytesPerSecond);
    return control("POST", "/uploads/throttle", "{\"bytesPerSecond\":" + rate + "}").ok();
}

std::string LocalBackend::state() const
{
    HttpResult r = control("GET", "/state");
    return r.ok() ? r.body : std::string();
}

std::string LocalBackend::uploads() const
{
    HttpResult r = control("GET", "/uploads");
    return r.ok() ? r.body : std::string();
}

bool LocalBackend::post(const std::string& path, const std::string& body) const
{
    return control("POST", path, body).ok();
}

std::string LocalBackend::get(const std::string& path) const
{
    HttpResult r = control("GET", path);
    return r.ok() ? r.body : std::string();
}

int LocalBackend::postCount(const std::string& path, const std::string& body, const char* key) const
{
    HttpResult r = control("POST", path, body);
    // The quotes and colon are part of the search, so a longer name that only contains the key
    // does not match. For the key sent, the body {"sent":2} gives 2.
    const std::string quoted = std::string("\"") + key + "\":";
    const size_t at = r.body.find(quoted);
    return r.ok() && at != std::string::npos ? std::atoi(r.body.c_str() + at + quoted.size()) : -1;
}

bool LocalBackend::rttSettings(const std::string& settingsJson) const
{
    return post("/rtt/settings", settingsJson);
}

int LocalBackend::rttPush(const std::string& pushJson) const
{
    // 0 means that the push was accepted but sent to nobody; -1 means that there was no usable
    // answer.
    return postCount("/rtt/push", pushJson, "sent");
}

int LocalBackend::rttAct(const std::string& actionJson) const
{
    return postCount("/rtt/act", actionJson, "connections");
}

std::string LocalBackend::rttConnections() const
{
    return get("/rtt/connections");
}

std::string LocalBackend::rttLog(long since) const
{
    return get("/rtt/log?since=" + std::to_string(since));
}

bool LocalBackend::lobbySettings(const std::string& settingsJson) const
{
    return post("/lobby/settings", settingsJson);
}

bool LocalBackend::setRegions(const std::string& regionsJsonArray) const
{
    return post("/lobby/regions", "{\"regions\":" + regionsJsonArray + "}");
}

bool LocalBackend::setPingDelay(const std::string& region, double seconds) const
{
    // to_string writes six decimals, so a delay of 0.25 is sent as 0.250000.
    return post("/lobby/ping", "{\"region\":" + jsonQuote(region) + ",\"delay\":" + std::to_string(seconds) + "}");
}

std::string LocalBackend::lobbies() const
{
    return get("/lobby/lobbies");
}

bool LocalBackend::relaySettings(const std::string& settingsJson) const
{
    return post("/relay/settings", settingsJson);
}

std::string LocalBackend::createRelayMatch(const std::string& matchJson) const
{
    HttpResult r = control("POST", "/relay/matches", matchJson);
    // The answer is returned unparsed, and the caller reads the match's details from the JSON.
    return r.ok() ? r.body : std::string();
}

std::string LocalBackend::relayMatches() const
{
    return get("/relay/matches");
}

bool LocalBackend::endRelayMatch(const std::string& lobbyId, const std::string& dataJson) const
{
    // dataJson has to be a complete JSON value; an empty string would leave the object malformed.
    return post("/relay/end", "{\"lobbyId\":" + jsonQuote(lobbyId) + ",\"data\":" + dataJson + "}");
}

bool LocalBackend::relayFaults(const std::string& faultsJson) const
{
    return post("/relay/faults", faultsJson);
}

std::string LocalBackend::relayFaultLog(long since) const
{
    return get("/relay/faults?since=" + std::to_string(since));
}

std::string LocalBackend::relayAct(const std::string& actionJson) const
{
    HttpResult r = control("POST", "/relay/act", actionJson);
    return r.ok() ? r.body : std::string();
}

std::string LocalBackend::relayLog(long since) const
{
    return get("/relay/log?since=" + std::to_string(since));
}

// Static, so one process serves a whole suite instead of being started for each test.
std::unique_ptr<LocalBackend> LocalBackendTest::s_backend;
std::string LocalBackendTest::s_startError;

void LocalBackendTest::SetUpTestSuite()
{
    startSuiteBackend(Options{});
}

void LocalBackendTest::startSuiteBackend(Options options)
{
    s_backend = std::make_unique<LocalBackend>(std::move(options));
    s_startError.clear();
    // The result is not checked here; SetUp finds the backend not running and fails each test with
    // the stored reason.
    s_backend->start(&s_startError);
}

// Hides the base fixture's version, so this suite starts with certificates. Both fixtures use the
// same static backend, which works because suites run one after another and each tears its own
// down.
void LocalBackendTlsTest::SetUpTestSuite()
{
    Options options;
    options.tls = true;
    startSuiteBackend(std::move(options));
}

void LocalBackendTest::TearDownTestSuite()
{
    // Destroying the object stops the child process.
    s_backend.reset();
}

void LocalBackendTest::SetUp()
{
    // A fatal failure in SetUp skips the test body, so a body never runs without a backend or with
    // state left by the test before it.
    ASSERT_TRUE(s_backend && s_backend->isRunning()) << "local backend: " << s_startError;
    ASSERT_TRUE(s_backend->reset()) << "the local backend did not accept a reset";
}

LocalBackend& LocalBackendTest::backend()
{
    // Relies on the check in SetUp, as the pointer is empty before the suite starts and after it
    // ends.
    return *s_backend;
}

} // namespace QWLocalBackend
