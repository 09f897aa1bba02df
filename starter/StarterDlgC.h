#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <istream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "devices/interface/IEvent.h"
#include "platform/SyncEventC.h"
#include "starter/StarterFrameC.h"
#include "starter/StarterKeyInputC.h"
#include "starter/StarterOptionsC.h"
#include "starter/StarterProbeIC.h"
#include "starter/StarterScriptC.h"
#include "starter/StarterTraceLogC.h"
#include "starter/StarterWaitC.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

// The instrument window: brings both libraries up through the runner,
// mirrors each new frame, turns host keys and mouse taps into device
// events, and closes in order. Without a window (headless) the keys and taps
// come from a script and the frame goes to PNG files only. Either way the
// loop sleeps until a frame is flushed, host input arrives or a timer (the
// script's wait, the Enter hold) comes due; while the script waits on a
// condition (StarterWaitC) it looks again every POLL_MS.
class StarterDlgC : public CMN::IEvent, private StarterProbeIC
{
public:
    // How long a screenshot waits for the first frame after start;
    // ORLA_FIRST_FRAME_WAIT_MS (0 to 60000) changes it, so tests of a start
    // that draws nothing need not sit through the whole wait.
    static constexpr std::uint32_t FIRST_FRAME_WAIT_MS = 10000;
    static constexpr std::int64_t POLL_MS = 10;
    // ORLA_POOL_BACKUP_MS (10 to 60000): the starter also runs the pools'
    // backup at this period, so a test run that waits for a change to reach
    // the files ("BACK UP ...") need not sit through the 10 s system tick,
    // which runs as it does on the instrument. Unset: no backup of its own.
    static constexpr std::uint32_t POOL_BACKUP_MIN_MS = 10;
    static constexpr std::uint32_t POOL_BACKUP_MAX_MS = 60000;

    explicit StarterDlgC(const StarterOptionsC& options);
    ~StarterDlgC() override;
    StarterDlgC(const StarterDlgC&) = delete;
    StarterDlgC& operator=(const StarterDlgC&) = delete;

    // Runs until the window is closed, the script ends (headless), it says
    // quit or quit is requested; the process exit code: 0, or 1 when a
    // script line, a screenshot or the window failed. A closed window, a
    // lost display connection or a termination request of the host (after
    // plat::noteEndRequests) switches the instrument off, which ends the
    // process with the power-off code.
    int run();
    // Ends the run at the loop's next pass; any thread.
    void requestQuit();
    // Called on the loop's thread after each frame is handed to the display
    // (the window, or the mirror bitmap headless); for measurements.
    void setFrameObserver(std::function<void()> observer) { m_frameObserver = std::move(observer); }
    // Where the telescope keys go (degrees in Hz and V); without it they do nothing.
    void setTelescope(std::function<void(double, double)> turn) { m_telescope = std::move(turn); }
    // The angle lines the simulated main board has answered; without it the
    // script has no telescope to wait on.
    void setAngleLines(std::function<std::uint64_t()> lines) { m_angleLines = std::move(lines); }
    // The scene's script lines: aim (setup false) at a target in face II or
    // I, or carry the instrument to a set-up; false for an id the scene lacks.
    void setSceneCommand(std::function<bool(bool, const std::string&, bool)> command)
    {
        m_sceneCommand = std::move(command);
    }

    // Device services' callback: a new frame (1) or hide the window (3).
    // Called on the thread that wrote the frame; only hands over.
    void onEvent(int code, int value) override;
    // The instrument switched itself off and ends the process on the calling
    // thread: the loop writes the exit screenshot and names the script lines
    // it will not run; returns when it has, or after SWITCH_OFF_ANSWER_MS.
    void onSwitchedOff();
    static constexpr std::uint32_t SWITCH_OFF_ANSWER_MS = 5000;
    // The instrument restarts itself (any thread): a script run from a file
    // leaves how many of its lines the next launch passes over, so that it
    // goes on after the line that caused the restart, not from its start.
    void onRestart();

private:
    // How far the run's end has come (endRun): the stage to run next.
    enum EndStageT
    {
        END_SCREENSHOT,
        END_SWITCH_OFF,
        END_STOP,
        END_CLOSE,
        END_DONE,
    };

    bool openWindow();
    // The run's end after its loop: the exit screenshot, the switch-off
    // (m_switchOff), the stop, the window's close; the exit code. Goes on
    // from the stage it had reached when the display's loss enters it again.
    int endRun();
    // The X library's handler of a lost display connection (StarterSdlC):
    // the dialog whose window is open switches the instrument off.
    [[noreturn]] static void onDisplayLost();
    // On any thread, inside the X call that met the loss; never returns. The
    // loop's thread ends the run as the host's power key does (or serves the
    // switch-off under way); another thread begins that switch-off when
    // nothing else ends the run, then waits for the process to end.
    [[noreturn]] void endAfterDisplayLoss();
    // The window can be used: open, and its display connection not lost.
    bool windowUsable() const;
    // Wakes the loop from its wait (headless event, SDL user event); any thread.
    void wakeLoop();
    void closeWindow();
    // Waits up to timeoutMs for host input and serves it; false on close.
    bool serveHost(std::int64_t timeoutMs);
    // Posts a device message as the device services do.
    // A status or temporary-pool entry of the script, with its change announced.
    bool writePoolEntry(const StarterScriptC::StepT& step);
    void postDeviceMessage(int code);
    bool runScriptStep(const StarterScriptC::StepT& step);
    // True when the script's next line may run: no wait on time or on a
    // condition holds it (a condition that timed out ends the script).
    bool scriptReady(std::uint64_t now);
    // The script's last input: what the next condition waits count from.
    void markInput();
    // A line of the starter's own trace: kept for the script's waits,
    // printed with ORLA_STARTER_TRACE=1.
    void trace(const std::string& line);
    // Serves the host until the first frame came or the time is up.
    void waitForFirstFrame();
    // On the loop's thread once the instrument switched itself off: what the
    // run's end would have done, then nothing more (the process ends).
    void finishSwitchedOff();
    // Names the script lines that will not run, and why.
    void nameLinesNotRun(const char* why);
    // The steps of the instrument's stop noted so far (plat::noteStopStep):
    // the progress count the end of the run waits on. The loop's thread.
    std::uint64_t stopSteps();
    // The language file a script line names is installed.
    static bool languageInstalled(const std::string& name);
    void onKeyDown(int virtualKey);
    void onKeyUp(int virtualKey);
    void onTouch(int x, int y);
    void onDisplayChanged();
    void present();
    void addEvent(int kind, double a, double b, double c);
    bool screenshot(const std::string& path);
    static std::uint64_t nowMs();

    // StarterProbeIC, for the script's waits.
    std::int16_t inputDialogId() override;
    std::uint64_t inputsPending() override;
    std::uint64_t frameChanges() override;
    std::uint64_t lastFrameChangeMs() override;
    bool instrumentIdle(std::uint64_t& waitsBegun) override;
    std::uint64_t lastTraceLine() override;
    bool findTrace(const std::string& text, std::uint64_t after, std::uint64_t& found) override;
    bool hasTelescope() override;
    std::uint64_t angleLines() override;

    StarterOptionsC m_options;
    StarterFrameC m_frame;
    StarterKeyInputC m_keys;
    std::atomic<bool> m_frameChanged{false};
    std::atomic<bool> m_hideRequested{false};
    std::atomic<bool> m_quitRequested{false};
    std::atomic<bool> m_switchedOff{false};
    std::atomic<bool> m_loopEnded{false};
    plat::SyncEventC m_switchOffDone{true, false};
    // D switches the simulated telescope's fine drive.
    bool m_fineDrive = false;
    // The window closed, its display was lost or the host asked the process
    // to end: the run ends by switching the instrument off.
    bool m_switchOff = false;
    // A switch-off is under way (the run's end, the instrument's own, or one
    // a lost display began on another thread): no second one begins.
    std::atomic<bool> m_switchOffBegun{false};
    // The window's display connection is gone: nothing calls SDL again.
    std::atomic<bool> m_displayLost{false};
    // The thread that runs the loop and its end.
    std::thread::id m_loopThread;
    // The instrument was started: its run's end is what a loss leads to.
    bool m_runBegun = false;
    EndStageT m_endStage = END_SCREENSHOT;
    bool m_shotOk = true;
    std::atomic<std::uint64_t> m_framesFlushed{0};
    // Set by every flushed frame and quit request: the headless loop's wake-up.
    plat::SyncEventC m_wake{false, false};
    std::function<void()> m_frameObserver;
    std::function<void(double, double)> m_telescope;
    std::function<std::uint64_t()> m_angleLines;
    std::function<bool(bool, const std::string&, bool)> m_sceneCommand;
    bool m_trace = false;
    StarterTraceLogC m_log;
    // The last stop step counted and its trace line.
    std::uint64_t m_stopSteps = 0;
    std::uint64_t m_stopStepLine = 0;
    // The frame shown last, how often it changed and when.
    std::vector<char> m_shown;
    std::uint64_t m_frameChanges = 0;
    std::uint64_t m_lastFrameChangeMs = 0;
    // The first frame the application flushed has been shown ("starter:
    // first frame", once).
    bool m_firstFrameShown = false;
    std::int16_t m_tracedDialog = 0;
    // Keys and taps handed to the device services.
    std::uint64_t m_inputsSent = 0;
    // A script line, a screenshot or the script file failed.
    bool m_failed = false;

    std::unique_ptr<std::istream> m_scriptFile;
    std::unique_ptr<StarterScriptC> m_script;
    bool m_scriptDone = true;
    // The script lines a launch after a restart passes over: those run to
    // their end (a condition not met yet runs again after the restart).
    std::atomic<int> m_scriptLinesDone{0};
    std::uint64_t m_scriptResumeAt = 0;
    StarterWaitC m_wait;

    SDL_Window* m_window = nullptr;
    SDL_Renderer* m_renderer = nullptr;
    SDL_Texture* m_texture = nullptr;
    std::uint32_t m_userEvent = 0;
    std::uint32_t m_firstFrameWaitMs = FIRST_FRAME_WAIT_MS;
    std::uint32_t m_poolBackupMs = 0;
    std::uint64_t m_nextPoolBackupMs = 0;
};
