#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <istream>
#include <memory>
#include <string>

#include "devices/interface/IEvent.h"
#include "platform/SyncEventC.h"
#include "starter/StarterFrameC.h"
#include "starter/StarterKeyInputC.h"
#include "starter/StarterOptionsC.h"
#include "starter/StarterScriptC.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

// The instrument window: brings both libraries up through the runner,
// mirrors each new frame, turns host keys and mouse taps into device
// events, and closes in order. Without a window (headless) the keys and taps
// come from a script and the frame goes to PNG files only. Either way the
// loop sleeps until a frame is flushed, host input arrives or a timer (the
// script's wait, the Enter hold) comes due.
class StarterDlgC : public CMN::IEvent
{
public:
    // The file a second start leaves in the instrument root to bring the
    // running instrument's window forward (shown again when it was hidden).
    static constexpr const char* SHOW_REQUEST_FILE = ".Orla_Show.request";
    static std::string showRequestPath();
    // False when the request cannot be written.
    static bool requestShow();

    // How long a screenshot waits for the first frame after start;
    // ORLA_FIRST_FRAME_WAIT_MS (0 to 60000) changes it, so tests of a start
    // that draws nothing need not sit through the whole wait.
    static constexpr std::uint32_t FIRST_FRAME_WAIT_MS = 10000;

    explicit StarterDlgC(const StarterOptionsC& options);
    ~StarterDlgC() override;
    StarterDlgC(const StarterDlgC&) = delete;
    StarterDlgC& operator=(const StarterDlgC&) = delete;

    // Runs until the window is closed, the script ends (headless), it says
    // quit or quit is requested; the process exit code: 0, or 1 when a
    // script line, a screenshot or the window failed.
    int run();
    // Ends the run at the loop's next pass; any thread.
    void requestQuit();
    // Called on the loop's thread after each frame is handed to the display
    // (the window, or the mirror bitmap headless); for measurements.
    void setFrameObserver(std::function<void()> observer) { m_frameObserver = std::move(observer); }
    // Where the telescope keys go (degrees in Hz and V); without it they do nothing.
    void setTelescope(std::function<void(double, double)> turn) { m_telescope = std::move(turn); }

    // Device services' callback: a new frame (1) or hide the window (3).
    // Called on the thread that wrote the frame; only hands over.
    void onEvent(int code, int value) override;

private:
    bool openWindow();
    void closeWindow();
    // Waits up to timeoutMs for host input and serves it; false on close.
    bool serveHost(std::int64_t timeoutMs);
    // Posts a device message as the device services do.
    void postDeviceMessage(int code);
    bool runScriptStep(const StarterScriptC::StepT& step);
    bool nextScriptLine(std::string& line);
    // Serves the host until the first frame came or the time is up.
    void waitForFirstFrame();
    void onKeyDown(int virtualKey);
    void onKeyUp(int virtualKey);
    void onTouch(int x, int y);
    void onDisplayChanged();
    void present();
    void addEvent(int kind, double a, double b, double c);
    bool screenshot(const std::string& path);
    static std::uint64_t nowMs();

    StarterOptionsC m_options;
    StarterFrameC m_frame;
    StarterKeyInputC m_keys;
    std::atomic<bool> m_frameChanged{false};
    std::atomic<bool> m_hideRequested{false};
    std::atomic<bool> m_quitRequested{false};
    std::atomic<std::uint64_t> m_framesFlushed{0};
    // Set by every flushed frame and quit request: the headless loop's wake-up.
    plat::SyncEventC m_wake{false, false};
    std::function<void()> m_frameObserver;
    std::function<void(double, double)> m_telescope;
    bool m_trace = false;
    // A script line, a screenshot or the script file failed.
    bool m_failed = false;

    std::unique_ptr<std::istream> m_scriptFile;
    std::istream* m_script = nullptr;
    bool m_scriptDone = true;
    std::uint64_t m_scriptResumeAt = 0;

    SDL_Window* m_window = nullptr;
    SDL_Renderer* m_renderer = nullptr;
    SDL_Texture* m_texture = nullptr;
    std::uint32_t m_userEvent = 0;
    bool m_eventsOnly = false;
    std::uint32_t m_firstFrameWaitMs = FIRST_FRAME_WAIT_MS;
};
