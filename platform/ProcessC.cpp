#include "platform/ProcessC.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <thread>

extern char** environ;

namespace plat
{
namespace
{
std::atomic<pid_t> g_forwardTo{0};
std::atomic<bool> g_endRequested{false};
static_assert(std::atomic<bool>::is_always_lock_free, "set from a signal handler");

void noteEnd(int)
{
    g_endRequested.store(true);
}

void forwardSignal(int sig)
{
    pid_t child = g_forwardTo.load();
    if (child > 0)
        ::kill(child, sig);
}

// Interrupt, terminate and hang-up: the requests to end a process.
void handleEndRequests(void (*handler)(int))
{
    struct sigaction sa;
    std::memset(&sa, 0, sizeof sa);
    sa.sa_handler = handler;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    for (int sig : {SIGINT, SIGTERM, SIGHUP})
        ::sigaction(sig, &sa, nullptr);
}

int exitCodeOf(int status)
{
    if (WIFEXITED(status))
        return WEXITSTATUS(status);
    if (WIFSIGNALED(status))
        return 128 + WTERMSIG(status);
    return ProcessC::NO_EXIT_CODE;
}
} // namespace

bool ProcessC::start(const std::string& program, const std::vector<std::string>& args,
                     const std::vector<std::string>& extraEnv)
{
    if (m_pid > 0 || program.empty())
        return false;
    std::vector<std::string> argStore;
    argStore.push_back(program);
    argStore.insert(argStore.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : argStore)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    std::vector<std::string> envStore;
    for (char** e = environ; e && *e; ++e) {
        std::string entry(*e);
        bool replaced = false;
        for (const auto& x : extraEnv) {
            auto eq = x.find('=');
            if (eq != std::string::npos && entry.compare(0, eq + 1, x, 0, eq + 1) == 0)
                replaced = true;
        }
        if (!replaced)
            envStore.push_back(entry);
    }
    envStore.insert(envStore.end(), extraEnv.begin(), extraEnv.end());
    std::vector<char*> envp;
    for (auto& e : envStore)
        envp.push_back(e.data());
    envp.push_back(nullptr);

    // The child gets this thread's signal mask and its ignored signals, the
    // other handlers back at the default; a failed exec or output file fails
    // the spawn itself (the child is reaped then).
    posix_spawn_file_actions_t actions;
    ::posix_spawn_file_actions_init(&actions);
    if (!m_outputFile.empty()) {
        ::posix_spawn_file_actions_addopen(&actions, 1, m_outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ::posix_spawn_file_actions_adddup2(&actions, 1, 2);
    }
    pid_t pid = 0;
    const int rc = ::posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
    ::posix_spawn_file_actions_destroy(&actions);
    if (rc != 0)
        return false;
    m_pid = pid;
    return true;
}

bool ProcessC::wait(int timeoutMs, int& exitCode)
{
    exitCode = NO_EXIT_CODE;
    if (m_pid <= 0)
        return false;
    using ClockT = std::chrono::steady_clock;
    const auto until = ClockT::now() + std::chrono::milliseconds(timeoutMs < 0 ? 0 : timeoutMs);
    // Readable the moment the child ends, so the wait wakes then rather than
    // at its next look. Without it (an older kernel) the wait looks every
    // few milliseconds.
    const int pidFd = static_cast<int>(::syscall(SYS_pidfd_open, static_cast<pid_t>(m_pid), 0));
    bool ended = false;
    for (;;) {
        int status = 0;
        // Looked at in slices even without a time-out: a supervisor blocked
        // inside one long wait would hold back its own signal handler under
        // some runtimes (the thread sanitizer's), and so never forward an
        // end request.
        pid_t r = ::waitpid(static_cast<pid_t>(m_pid), &status, WNOHANG);
        if (r == static_cast<pid_t>(m_pid)) {
            exitCode = exitCodeOf(status);
            m_pid = 0;
            ended = true;
            break;
        }
        if (r < 0 && errno != EINTR) {
            m_pid = 0;
            break;
        }
        int sliceMs = timeoutMs >= 0 ? 5 : 10;
        if (timeoutMs >= 0) {
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(until - ClockT::now()).count();
            if (left <= 0)
                break;
            if (pidFd >= 0)
                sliceMs = static_cast<int>(std::min<long long>(left, 10));
        }
        if (pidFd >= 0) {
            pollfd p{pidFd, POLLIN, 0};
            ::poll(&p, 1, sliceMs);
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(sliceMs));
        }
    }
    if (pidFd >= 0)
        ::close(pidFd);
    return ended;
}

bool ProcessC::requestEnd()
{
    return m_pid > 0 && ::kill(static_cast<pid_t>(m_pid), SIGTERM) == 0;
}

bool ProcessC::kill()
{
    return m_pid > 0 && ::kill(static_cast<pid_t>(m_pid), SIGKILL) == 0;
}

std::string currentProgramPath()
{
    char buffer[4096];
    ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0)
        return {};
    return std::string(buffer, static_cast<std::size_t>(n));
}

void forwardEndRequestsTo(std::int64_t childId)
{
    g_forwardTo = static_cast<pid_t>(childId);
    handleEndRequests(childId > 0 ? forwardSignal : SIG_DFL);
}

void noteEndRequests()
{
    handleEndRequests(noteEnd);
}

bool endRequested()
{
    return g_endRequested.load();
}

} // namespace plat
