#pragma once
#include <atomic>
#include <cstdint>
#include <memory>

#include "platform/ThreadC.h"
#include "starter/StarterStopWaitC.h"

class CQelmInterface;
class StarterDlgC;

// Drives both libraries through their life cycle: Init, Start with the
// application library's main loop on a worker thread, Stop and Cleanup.
// One object for the program, created on first use.
class StarterRunnerC
{
public:
    // The longest a stop may go without a step before it counts as hung.
    static constexpr std::uint32_t STOP_STALL_MS = 3000;

    static StarterRunnerC* getInstance();
    // Deletes the application library's object and the device services.
    static void destroy();

    // Device services Init, then the application library's; 0 when the
    // latter succeeded, 1 otherwise. Whether the device services came up is
    // kept (devicesStarted): without them the instrument cannot run.
    int init();
    bool devicesStarted() const { return m_devicesStarted; }
    // 0, or -1 when the worker thread cannot be created or no dialog is set
    // (the thread runs in that case).
    int start();
    // Power-off request, then waits for the worker thread for as long as
    // the stop's progress count moves (StarterStopWaitC): 0 stopped (or
    // nothing to stop), 1 the stop made no step for stallMs (nothing
    // stopped).
    int stop(std::uint32_t stallMs, int* exitCode = nullptr, const StarterStopWaitC::ProgressT& progress = {});
    // The desktop's orderly close: the shut-down message ends the main loop,
    // then as stop. 0 stopped, 1 the stop made no step for stallMs.
    int shutDown(std::uint32_t stallMs, int* exitCode = nullptr, const StarterStopWaitC::ProgressT& progress = {});
    bool isRunning() const { return m_running.load(); }
    // The dialog the application library waits on for input and the keys
    // and taps it had taken by then; any thread.
    std::int16_t inputDialogId(std::uint64_t* inputsTaken = nullptr);
    void setDialog(StarterDlgC* dialog);
    // Whether the application sits in its input wait, and how many it has
    // begun; any thread.
    bool isWaitingForInput(std::uint64_t* waitsBegun);
    // Application library Cleanup, then the device services'.
    void cleanup();

    // Timer slots of the callback: ids 1 to 99; the timers do nothing.
    unsigned setTimer(std::uint32_t periodMs);
    bool killTimer(unsigned id);

private:
    StarterRunnerC();
    ~StarterRunnerC();
    int endWorker(std::uint32_t stallMs, int* exitCode, const StarterStopWaitC::ProgressT& progress);

    static StarterRunnerC* s_instance;

    std::atomic<bool> m_running{false};
    bool m_devicesStarted = false;
    bool m_timerInUse[100] = {};
    unsigned m_lastTimerId = 0;
    std::unique_ptr<plat::ThreadC> m_thread;
    std::atomic<int> m_threadExitCode{0};
    StarterDlgC* m_dialog = nullptr;
    CQelmInterface* m_qelm = nullptr;
};
