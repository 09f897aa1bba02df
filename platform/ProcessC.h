#pragma once
#include <cstdint>
#include <string>
#include <vector>

// A child process of the host: started from a program path and its argument
// list (no shell, so nothing in an argument is interpreted), waited for with
// a time-out, asked to end or ended. Only a process this object started is
// ever signalled.
namespace plat
{

class ProcessC
{
public:
    static constexpr int NO_EXIT_CODE = -1000;

    ProcessC() = default;
    // Ends nothing: a still running child is left to run.
    ~ProcessC() = default;
    ProcessC(const ProcessC&) = delete;
    ProcessC& operator=(const ProcessC&) = delete;

    // Starts program with args (argv[1..]); extraEnv entries "NAME=value" are
    // added to (or replace in) the inherited environment. False when the
    // program could not be started, or a child is still held.
    bool start(const std::string& program, const std::vector<std::string>& args,
               const std::vector<std::string>& extraEnv = {});
    // Before start: the child's standard output and error go to this host
    // file (created or truncated); "" keeps the inherited streams.
    void setOutputFile(const std::string& hostPath) { m_outputFile = hostPath; }
    bool started() const { return m_pid > 0; }
    // Waits for the child to end; true with its exit code (a signal gives
    // 128 + the signal number), false on time-out. timeoutMs < 0 waits for ever.
    bool wait(int timeoutMs, int& exitCode);
    // Asks the child to end (the host's termination request).
    bool requestEnd();
    // Ends the child at once.
    bool kill();
    // The host's process id, 0 when none.
    std::int64_t id() const { return m_pid; }

private:
    std::int64_t m_pid = 0;
    std::string m_outputFile;
};

// The full host path of the running program ("" when unknown).
std::string currentProgramPath();

// While a child runs in the foreground: termination requests to this process
// (interrupt, terminate, hang-up) are passed on to the child, so that it can
// end in order. 0 stops passing them on.
void forwardEndRequestsTo(std::int64_t childId);

// From here on the host's termination requests (interrupt, terminate) end
// nothing by themselves: they are only noted, for a loop that asks
// endRequested and closes in order.
void catchEndRequests();
bool endRequested();

} // namespace plat
