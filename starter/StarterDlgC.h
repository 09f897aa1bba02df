#pragma once
#include <atomic>
#include <cstdint>
#include <deque>
#include <istream>
#include <memory>
#include <string>

#include "devices/interface/IEvent.h"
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
// come from a script and the frame goes to PNG files only.
class StarterDlgC : public CMN::IEvent
{
public:
    explicit StarterDlgC(const StarterOptionsC& options);
    ~StarterDlgC() override;
    StarterDlgC(const StarterDlgC&) = delete;
    StarterDlgC& operator=(const StarterDlgC&) = delete;

    // Runs until the window is closed, the script ends (headless) or it says
    // quit; the process exit code.
    int run();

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
    bool m_trace = false;
    bool m_quit = false;

    std::unique_ptr<std::istream> m_scriptFile;
    std::istream* m_script = nullptr;
    bool m_scriptDone = true;
    std::uint64_t m_scriptResumeAt = 0;

    SDL_Window* m_window = nullptr;
    SDL_Renderer* m_renderer = nullptr;
    SDL_Texture* m_texture = nullptr;
    std::uint32_t m_userEvent = 0;
    bool m_eventsOnly = false;
};
