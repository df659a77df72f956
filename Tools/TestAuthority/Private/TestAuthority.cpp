/*
 * Builds a short-lived TLS test identity by running openssl three times in a private temporary
 * directory. make() clears earlier state, creates the directory, writes the extension file, then
 * passes each command line to runQuietly(), which blocks until the child ends. The path members
 * are filled after the last command succeeds, so a failed make() leaves them empty. m_dir is set
 * earlier, so that remove() can delete a half-finished directory.
 */
#include "TestAuthority.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace QWTestSupport
{
namespace
{

// Runs a program (looked up on PATH) with its standard streams on /dev/null and waits for it;
// true when it exits with 0.
bool runQuietly(const std::vector<std::string>& argv, std::string* error)
{
    auto fail = [&](const std::string& why) {
        if (error != nullptr)
            *error = why;
        return false;
    };
    if (argv.empty())
        return fail("no program to run");
    // posix_spawnp wants mutable char pointers, hence the copy. raw points into these strings, so
    // args must not change until the spawn returns.
    std::vector<std::string> args = argv;
    std::vector<char*> raw;
    for (std::string& a : args)
        raw.push_back(a.data());
    raw.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    for (const int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO})
        posix_spawn_file_actions_addopen(&actions, fd, "/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY, 0);
    pid_t pid = -1;
    const int spawned = ::posix_spawnp(&pid, args[0].c_str(), &actions, nullptr, raw.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawnp returns the error number itself, so errno is not consulted here.
    if (spawned != 0)
        return fail("cannot start " + args[0] + ": " + std::strerror(spawned));
    int status = 0;
    // A signal may interrupt the wait; retrying on EINTR keeps the child from being left unreaped.
    while (::waitpid(pid, &status, 0) < 0)
        if (errno != EINTR)
            return fail("waitpid: " + std::string(std::strerror(errno)));
    // A child killed by a signal counts as failed too.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return fail(args[0] + " " + (args.size() > 1 ? args[1] : std::string()) + " failed");
    return true;
}

} // namespace

bool TestAuthority::make(const std::string& authorityName, const std::string& altNames, std::string* error)
{
    // Calling make() twice would otherwise lose track of the first directory.
    remove();
    // mkdtemp overwrites the X characters in place, so this must be a writable array.
    char dir[] = "/tmp/qw-test-authority-XXXXXX";
    if (::mkdtemp(dir) == nullptr)
    {
        if (error != nullptr)
            *error = std::string("mkdtemp: ") + std::strerror(errno);
        return false;
    }
    m_dir = dir;
    const std::string d = m_dir + "/";
    // The temporary stream closes at the end of this statement, so the file is flushed before
    // openssl reads it.
    std::ofstream(d + "ext.cnf") << "subjectAltName=" << altNames << "\nbasicConstraints=CA:FALSE\n";

    const char* fromEnvironment = std::getenv("QW_OPENSSL");
    const std::string openssl = fromEnvironment != nullptr && *fromEnvironment != '\0' ? fromEnvironment : QW_TEST_AUTHORITY_OPENSSL;
    const std::vector<std::string> key{"-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes"};
    // Puts the program first: {"req"} with key becomes openssl req -newkey ec and so on, then
    // tail.
    auto command = [&](std::vector<std::string> head, const std::vector<std::string>& keyArgs, const std::vector<std::string>& tail) {
        head.insert(head.begin(), openssl);
        head.insert(head.end(), keyArgs.begin(), keyArgs.end());
        head.insert(head.end(), tail.begin(), tail.end());
        return head;
    };
    // Order matters: the third command signs server.csr with the ca.pem and ca.key written by the
    // first two.
    const std::vector<std::vector<std::string>> steps{
        command({"req", "-x509"}, key, {"-keyout", d + "ca.key", "-out", d + "ca.pem", "-days", "2", "-subj", "/CN=" + authorityName}),
        command({"req"}, key, {"-keyout", d + "server.key", "-out", d + "server.csr", "-subj", "/CN=127.0.0.1"}),
        command({"x509", "-req", "-in", d + "server.csr", "-CA", d + "ca.pem", "-CAkey", d + "ca.key"}, {},
                {"-CAcreateserial", "-CAserial", d + "ca.srl", "-days", "2", "-extfile", d + "ext.cnf", "-out", d + "server.pem"}),
    };
    for (const auto& step : steps)
    {
        if (!runQuietly(step, error))
        {
            remove();
            return false;
        }
    }
    m_caFile = d + "ca.pem";
    m_certFile = d + "server.pem";
    m_keyFile = d + "server.key";
    return true;
}

void TestAuthority::remove()
{
    if (!m_dir.empty())
    {
        // The error_code overload reports filesystem errors without throwing, which matters
        // because the destructor calls this.
        std::error_code ignored;
        std::filesystem::remove_all(m_dir, ignored);
    }
    m_dir.clear();
    m_caFile.clear();
    m_certFile.clear();
    m_keyFile.clear();
}

} // namespace QWTestSupport
