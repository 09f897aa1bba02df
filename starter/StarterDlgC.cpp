#include "starter/StarterDlgC.h"
#include "starter/StarterLaunchC.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <vector>

#include "devices/interface/CDunvInterface.h"
#include "devices/interface/FPPoolChangedEventC.h"
#include "devices/interface/TSMirtMsgEventC.h"
#include "platform/EnvironmentMs.h"
#include "platform/FileSystem.h"
#include "platform/InstrumentRoot.h"
#include "platform/Text.h"
#include "platform/ProcessC.h"
#include "platform/ProcessExit.h"
#include "platform/StopSteps.h"
#include "starter/StarterKeyTableC.h"
#include "starter/StarterRunnerC.h"
#include "starter/StarterSdlC.h"

namespace
{
constexpr unsigned short STATUS_TOUCH_INPUT_ON = 28;
// The device message of a language switched by the device services.
constexpr int DEVICE_MESSAGE_LANGUAGE_CHANGED = 19;
// Where the instrument looks for the language files a script line names.
constexpr const char16_t* LANGUAGE_FOLDER = u"\\Internal Memory\\System";
// The longest the loop sleeps with nothing due: how soon a headless run sees
// the host's termination request (frames and due steps wake it at once).
constexpr std::int64_t IDLE_WAIT_MS = 50;

// The dialog whose window is open: the one a lost display connection ends.
std::atomic<StarterDlgC*> g_windowDialog{nullptr};

#ifdef ORLA_HAVE_SDL2
// Set once the window opened; whatever tests m_window, m_renderer or
// m_userEvent may use it.
const StarterSdlC::FunctionsT* sdl()
{
    return StarterSdlC::loaded();
}

// The platform's virtual-key code of a host key; 0 for keys without one.
int virtualKeyOf(SDL_Keycode key)
{
    if (key >= SDLK_0 && key <= SDLK_9)
        return 48 + (key - SDLK_0);
    if (key >= SDLK_KP_1 && key <= SDLK_KP_9)
        return 97 + (key - SDLK_KP_1);
    if (key >= SDLK_F1 && key <= SDLK_F9)
        return 112 + (key - SDLK_F1);
    // Letters (the telescope keys among them) as their capitals.
    if (key >= SDLK_a && key <= SDLK_z)
        return 'A' + (key - SDLK_a);
    switch (key) {
    case SDLK_KP_0: return 96;
    // Minus and '?' also without a numeric keypad: the '-' key, and the key
    // that carries '?' ('/' on a US keyboard).
    case SDLK_KP_MINUS:
    case SDLK_MINUS: return 109;
    case SDLK_KP_PERIOD: return 110;
    case SDLK_PERIOD: return 190;
    case SDLK_UP: return 38;
    case SDLK_DOWN: return 40;
    case SDLK_LEFT: return 37;
    case SDLK_RIGHT: return 39;
    case SDLK_ESCAPE: return 27;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return 13;
    case SDLK_SLASH:
    case SDLK_QUESTION: return 63;
    // F10 is the platform's system key.
    case SDLK_F10: return StarterKeyTableC::VK_SYSTEM;
    default: return 0;
    }
}
#endif
} // namespace

StarterDlgC::StarterDlgC(const StarterOptionsC& options)
    : m_options(options), m_keys([this](int kind, double a, double b) { addEvent(kind, a, b, 0); })
{
    const char* traceFlag = std::getenv("ORLA_STARTER_TRACE");
    m_trace = traceFlag && traceFlag[0] == '1';
    m_firstFrameWaitMs = plat::environmentMs("ORLA_FIRST_FRAME_WAIT_MS", 0, 60000, FIRST_FRAME_WAIT_MS);
    // Unset or out of range: no backup of the starter's own (0).
    m_poolBackupMs = plat::environmentMs("ORLA_POOL_BACKUP_MS", POOL_BACKUP_MIN_MS, POOL_BACKUP_MAX_MS, 0);
    if (m_options.script == "-") {
        m_script = std::make_unique<StarterScriptC>(std::cin, "-");
        m_scriptDone = false;
    } else if (!m_options.script.empty()) {
        m_scriptFile = std::make_unique<std::ifstream>(m_options.script);
        m_script = std::make_unique<StarterScriptC>(*m_scriptFile, m_options.script);
        m_scriptDone = false;
        // Launched again after a restart: the lines run before it stay done.
        if (const char* skip = std::getenv(StarterLaunchC::SCRIPT_SKIP_VARIABLE); skip != nullptr) {
            const long lines = std::strtol(skip, nullptr, 10);
            StarterScriptC::StepT step;
            while (m_script->lineNumber() < lines && m_script->next(step)) {
            }
            m_scriptLinesDone = m_script->lineNumber();
        }
    }
    // The libraries' trace lines come in from here on.
    StarterTraceLogC::setCurrent(&m_log);
    // Both libraries come up here; their failures are not acted upon.
    StarterRunnerC::getInstance()->init();
}

StarterDlgC::~StarterDlgC()
{
    closeWindow();
}

std::uint64_t StarterDlgC::nowMs()
{
    using namespace std::chrono;
    return static_cast<std::uint64_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

void StarterDlgC::trace(const std::string& line)
{
    m_log.add(line);
    if (m_trace) {
        std::printf("%s\n", line.c_str());
        std::fflush(stdout);
    }
}

void StarterDlgC::addEvent(int kind, double a, double b, double c)
{
    const std::string numbers = std::to_string(static_cast<int>(a)) + " " + std::to_string(static_cast<int>(b));
    if (kind == ADD_EVENT_KEY || kind == ADD_EVENT_TOUCH)
        ++m_inputsSent;
    if (kind == ADD_EVENT_KEY)
        trace("starter: key " + numbers);
    else if (kind == ADD_EVENT_TOUCH)
        trace("starter: tap " + numbers);
    else if (kind == ADD_EVENT_POWER_OFF)
        trace("starter: power-off request");
    CDunvInterface::GetInstance()->AddEvent(static_cast<TypeT>(kind), a, b, c);
}

void StarterDlgC::onEvent(int code, int)
{
    if (code == NEW_FRAME) {
        m_frameChanged = true;
        ++m_framesFlushed;
    } else if (code == HIDE_WINDOW) {
        m_hideRequested = true;
    } else {
        return;
    }
    wakeLoop();
}

void StarterDlgC::wakeLoop()
{
    m_wake.set();
#ifdef ORLA_HAVE_SDL2
    if (m_userEvent != 0 && !m_displayLost) {
        SDL_Event e{};
        e.type = m_userEvent;
        sdl()->SDL_PushEvent(&e);
    }
#endif
}

void StarterDlgC::requestQuit()
{
    m_quitRequested = true;
    wakeLoop();
}

void StarterDlgC::onKeyDown(int virtualKey)
{
    if (virtualKey == StarterKeyTableC::VK_FINE_DRIVE)
    {
        // The telescope's fine drive; the instrument sees no key.
        m_fineDrive = !m_fineDrive;
        trace(m_fineDrive ? "starter: fine drive on" : "starter: fine drive off");
        return;
    }
    double dHz = 0.0, dV = 0.0;
    if (StarterKeyTableC::telescopeStep(virtualKey, m_fineDrive, dHz, dV))
    {
        // The simulated telescope turns; the instrument sees no key.
        if (m_telescope)
            m_telescope(dHz, dV);
        m_wait.markTurn(*this);
        return;
    }
    m_keys.onKeyDown(virtualKey, nowMs());
}

void StarterDlgC::onKeyUp(int virtualKey)
{
    double dHz = 0.0, dV = 0.0;
    if (virtualKey == StarterKeyTableC::VK_FINE_DRIVE ||
        StarterKeyTableC::telescopeStep(virtualKey, m_fineDrive, dHz, dV))
        return;
    m_keys.onKeyUp(virtualKey, nowMs());
}

void StarterDlgC::onTouch(int x, int y)
{
    short on = 0;
    CDunvInterface::GetInstance()->getStatus(STATUS_TOUCH_INPUT_ON, on);
    if (on == 1)
        addEvent(ADD_EVENT_TOUCH, x, y, 0);
}

void StarterDlgC::onDisplayChanged()
{
    m_frameChanged = false;
    // Counted before the copy: a frame flushed by then is in it.
    const bool flushed = m_framesFlushed > 0;
    CDunvInterface::GetInstance()->GetDisplayMemory(m_frame.frameCopy(), StarterFrameC::FRAME_BYTES);
    if (!StarterRunnerC::getInstance()->isRunning())
        return;
    if (!m_frame.mirror())
        return;
    const char* frame = m_frame.frameCopy();
    const bool changed = m_shown.empty() || std::memcmp(m_shown.data(), frame, StarterFrameC::FRAME_BYTES) != 0;
    if (changed) {
        m_shown.assign(frame, frame + StarterFrameC::FRAME_BYTES);
        ++m_frameChanges;
        m_lastFrameChangeMs = nowMs();
    }
    trace("starter: frame");
    // The same frame is on the window already (an exposed window is drawn
    // again on its own): the angle stream flushes 20 a second, and each
    // picture sent to the X server again cost the loop and the server far
    // more than the application's redraw.
    if (changed)
        present();
    // The moment the application's first picture is on the screen (the
    // start-up figure ends here, not at a screenshot's encode).
    if (flushed && !m_firstFrameShown) {
        m_firstFrameShown = true;
        trace("starter: first frame");
    }
    if (m_frameObserver)
        m_frameObserver();
}

void StarterDlgC::present()
{
#ifdef ORLA_HAVE_SDL2
    if (!m_renderer || m_displayLost)
        return;
    std::vector<std::uint32_t> pixels;
    m_frame.toPixels(m_options.scale, pixels);
    sdl()->SDL_UpdateTexture(m_texture, nullptr, pixels.data(), StarterFrameC::WIDTH * m_options.scale * 4);
    sdl()->SDL_RenderClear(m_renderer);
    sdl()->SDL_RenderCopy(m_renderer, m_texture, nullptr, nullptr);
    sdl()->SDL_RenderPresent(m_renderer);
#endif
}

bool StarterDlgC::screenshot(const std::string& path)
{
    std::string why;
    bool ok = m_frame.writePng(path, m_options.scale, &why);
    if (!ok)
        std::fprintf(stderr, "Orla_Starter: cannot write the screenshot '%s': %s\n", path.c_str(), why.c_str());
    else
        trace("starter: screenshot " + path);
    return ok;
}

bool StarterDlgC::openWindow()
{
#ifdef ORLA_HAVE_SDL2
    std::string why;
    if (StarterSdlC::load(why) == nullptr) {
        std::fprintf(stderr, "Orla_Starter: no window: %s\n", why.c_str());
        return false;
    }
    sdl()->SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
    // A plain frame copy needs no GL driver behind the window.
    sdl()->SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (sdl()->SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "Orla_Starter: no window: %s\n", sdl()->SDL_GetError());
        return false;
    }
    // Without a display SDL falls back to a driver that shows nothing: the
    // instrument would run unseen. Only a driver asked for by name may do so.
    const char* driver = sdl()->SDL_GetCurrentVideoDriver();
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    if (driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0) &&
        !(asked && std::strcmp(asked, driver) == 0)) {
        // A display named but not answering (its X server stopped) is told
        // as that, not as one never set.
        const char* display = std::getenv("DISPLAY");
        const char* wayland = std::getenv("WAYLAND_DISPLAY");
        std::string named;
        if (display && *display)
            named = std::string("DISPLAY ") + display;
        if (wayland && *wayland)
            named += (named.empty() ? "WAYLAND_DISPLAY " : " nor WAYLAND_DISPLAY ") + std::string(wayland);
        const std::string what = named.empty() ? "DISPLAY is not set"
                                               : "no display server answers at " + named;
        std::fprintf(stderr,
                     "Orla_Starter: no display to open the window on (%s); run with --headless, "
                     "or under a virtual X server: xvfb-run -a scripts/run\n",
                     what.c_str());
        sdl()->SDL_Quit();
        return false;
    }
    // Before the window exists: a display that goes away from here on
    // switches the instrument off, as the host's power key does.
    g_windowDialog = this;
    if (!StarterSdlC::catchDisplayLoss(&StarterDlgC::onDisplayLost, why))
        std::fprintf(stderr, "Orla_Starter: a lost display will end the process at once: %s\n", why.c_str());
    m_userEvent = sdl()->SDL_RegisterEvents(1);
    const int w = StarterFrameC::WIDTH * m_options.scale;
    const int h = StarterFrameC::HEIGHT * m_options.scale;
    m_window = sdl()->SDL_CreateWindow("Orla_Starter", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                                       SDL_WINDOW_SHOWN);
    if (m_window)
        m_renderer = sdl()->SDL_CreateRenderer(m_window, -1, SDL_RENDERER_SOFTWARE);
    if (m_renderer)
        m_texture = sdl()->SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, w, h);
    if (!m_texture) {
        std::fprintf(stderr, "Orla_Starter: no window: %s\n", sdl()->SDL_GetError());
        closeWindow();
        return false;
    }
    return true;
#else
    std::fprintf(stderr, "Orla_Starter: built without SDL2; only --headless runs\n");
    return false;
#endif
}

void StarterDlgC::closeWindow()
{
#ifdef ORLA_HAVE_SDL2
    // A lost connection is not closed: every call on it would meet the loss
    // again. The process ends soon after.
    if (m_displayLost) {
        m_texture = nullptr;
        m_renderer = nullptr;
        m_window = nullptr;
        m_userEvent = 0;
        return;
    }
    if (m_texture)
        sdl()->SDL_DestroyTexture(m_texture);
    if (m_renderer)
        sdl()->SDL_DestroyRenderer(m_renderer);
    if (m_window)
        sdl()->SDL_DestroyWindow(m_window);
    if (m_window || m_userEvent)
        sdl()->SDL_Quit();
    m_texture = nullptr;
    m_renderer = nullptr;
    m_window = nullptr;
    m_userEvent = 0;
    StarterDlgC* self = this;
    g_windowDialog.compare_exchange_strong(self, nullptr);
#endif
}

bool StarterDlgC::windowUsable() const
{
    return m_window != nullptr && !m_displayLost;
}

bool StarterDlgC::serveHost(std::int64_t timeoutMs)
{
    if (m_hideRequested.exchange(false)) {
#ifdef ORLA_HAVE_SDL2
        if (windowUsable())
            sdl()->SDL_HideWindow(m_window);
#endif
        trace("starter: window hidden");
    }
    // A second start asked for the window: hidden (the operator left for
    // the system) or behind others, it comes forward again.
    std::error_code ec;
    if (std::filesystem::remove(StarterLaunchC::showRequestPath(), ec)) {
#ifdef ORLA_HAVE_SDL2
        if (windowUsable()) {
            sdl()->SDL_ShowWindow(m_window);
            sdl()->SDL_RaiseWindow(m_window);
        }
#endif
        trace("starter: window shown");
    }
    if (m_frameChanged)
        onDisplayChanged();
#ifdef ORLA_HAVE_SDL2
    if (windowUsable()) {
        SDL_Event e;
        if (!sdl()->SDL_WaitEventTimeout(&e, static_cast<int>(timeoutMs)))
            return true;
        do {
            switch (e.type) {
            case SDL_QUIT:
                // The window closed: the instrument switches off.
                m_switchOff = true;
                return false;
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                int vk = virtualKeyOf(e.key.keysym.sym);
                if (vk == 0)
                    break;
                // Auto-repeat would restart the Enter hold: only real presses
                // count, but a held telescope key turns on as a drive does.
                double dHz = 0.0, dV = 0.0;
                if (e.key.repeat && !(e.type == SDL_KEYDOWN && StarterKeyTableC::telescopeStep(vk, false, dHz, dV)))
                    break;
                if (e.type == SDL_KEYDOWN)
                    onKeyDown(vk);
                else
                    onKeyUp(vk);
                break;
            }
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.button == SDL_BUTTON_LEFT)
                    onTouch(e.button.x / m_options.scale, e.button.y / m_options.scale);
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_EXPOSED)
                    present();
                break;
            default:
                if (e.type == m_userEvent && m_frameChanged)
                    onDisplayChanged();
                break;
            }
        } while (sdl()->SDL_PollEvent(&e));
        return !m_quitRequested;
    }
#endif
    // Woken by a flushed frame or a quit request; a frame that came while
    // the loop was busy has left the event set. (A window whose display was
    // lost waits so too, for the run's end.)
    if (!m_frameChanged && !m_quitRequested)
        plat::waitForSingle(m_wake, static_cast<std::uint32_t>(timeoutMs < 0 ? 0 : timeoutMs));
    if (m_frameChanged)
        onDisplayChanged();
    return !m_quitRequested;
}

void StarterDlgC::postDeviceMessage(int code)
{
    trace("starter: message " + std::to_string(code));
    TSMirtMsgEventC message(static_cast<EVENT_TYPE>(code));
    CDunvInterface::GetInstance()->SendEvent(message);
}

// The pools announce no change themselves: the step says so, as whatever
// maps a remote request onto the pools has to.
bool StarterDlgC::writePoolEntry(const StarterScriptC::StepT& step)
{
    CDunvInterface* dunv = CDunvInterface::GetInstance();
    const auto id = static_cast<unsigned short>(step.x);
    const bool status = step.kind == StarterScriptC::POOL_STATUS;
    const short rc = status ? dunv->setStatus(id, static_cast<short>(step.value))
                            : dunv->setTempPoolData(id, nullptr, step.value, SPL_UNIT_NUMBER, 4, false);
    if (rc != 0) {
        std::fprintf(stderr, "Orla_Starter: %s: the pool refused the value (%d)\n", m_script->where().c_str(), rc);
        return false;
    }
    trace(std::string("starter: ") + (status ? "status " : "temporary ") + std::to_string(step.x));
    FPPoolChangedEventC change(status ? SPL_POOL_STATUS : SPL_POOL_TEMPORARY, id);
    dunv->SendEvent(change);
    return true;
}

bool StarterDlgC::scriptReady(std::uint64_t now)
{
    if (m_scriptDone || !m_script)
        return false;
    if (m_wait.waiting()) {
        if (m_frameChanged)
            onDisplayChanged();
        const StarterWaitC::StateT state = m_wait.poll(now, *this);
        if (state == StarterWaitC::WAITING)
            return false;
        if (state == StarterWaitC::TIMED_OUT) {
            // What follows counted on it: the script ends here.
            std::fprintf(stderr, "Orla_Starter: %s: %s; the script stops there\n", m_script->where().c_str(),
                         m_wait.failure().c_str());
            m_failed = true;
            m_scriptDone = true;
            return false;
        }
    }
    return now >= m_scriptResumeAt;
}

void StarterDlgC::markInput()
{
    if (m_frameChanged)
        onDisplayChanged();
    m_wait.markInput(*this, nowMs());
    m_log.forget(m_wait.traceMark());
}

std::int16_t StarterDlgC::inputDialogId()
{
    return StarterRunnerC::getInstance()->inputDialogId();
}

std::uint64_t StarterDlgC::inputsPending()
{
    std::uint64_t taken = 0;
    StarterRunnerC::getInstance()->inputDialogId(&taken);
    return taken >= m_inputsSent ? 0 : m_inputsSent - taken;
}

std::uint64_t StarterDlgC::frameChanges()
{
    return m_frameChanges;
}

std::uint64_t StarterDlgC::lastFrameChangeMs()
{
    return m_lastFrameChangeMs;
}

bool StarterDlgC::instrumentIdle(std::uint64_t& waitsBegun)
{
    // In this order: the wait seen before the queues and the frame flag,
    // and the same wait after them, so all three held at one moment.
    StarterRunnerC* runner = StarterRunnerC::getInstance();
    if (!runner->isWaitingForInput(&waitsBegun))
        return false;
    if (CDunvInterface::GetInstance()->HasPendingEvents() || m_frameChanged)
        return false;
    std::uint64_t again = 0;
    return runner->isWaitingForInput(&again) && again == waitsBegun;
}

std::uint64_t StarterDlgC::lastTraceLine()
{
    return m_log.last();
}

bool StarterDlgC::findTrace(const std::string& text, std::uint64_t after, std::uint64_t& found)
{
    return m_log.find(text, after, found);
}

bool StarterDlgC::hasTelescope()
{
    return static_cast<bool>(m_angleLines);
}

std::uint64_t StarterDlgC::angleLines()
{
    return m_angleLines ? m_angleLines() : 0;
}

void StarterDlgC::onRestart()
{
    if (!m_script || m_options.script.empty() || m_options.script == "-")
        return;
    std::ofstream(StarterLaunchC::scriptResumePath()) << m_scriptLinesDone.load() << "\n";
}

void StarterDlgC::onSwitchedOff()
{
    m_switchOffBegun = true;
    if (m_loopEnded)
        return;
    m_switchedOff = true;
    // Not through SDL: this thread ends the process and must not meet a
    // lost display in an X call; the window's loop looks at least every
    // IDLE_WAIT_MS.
    m_wake.set();
    // A loop held up inside the libraries is not waited for long.
    plat::waitForSingle(m_switchOffDone, SWITCH_OFF_ANSWER_MS);
}

void StarterDlgC::finishSwitchedOff()
{
    if (m_script && !m_scriptDone)
        nameLinesNotRun("the instrument switched itself off");
    m_scriptDone = true;
    if (!m_options.screenshot.empty()) {
        if (m_frameChanged)
            onDisplayChanged();
        screenshot(m_options.screenshot);
    }
    trace("starter: switched off");
    std::fflush(stdout);
    std::fflush(stderr);
    m_switchOffDone.set();
    // The process ends on the instrument's thread; nothing here may run on.
    plat::SyncEventC never(true, false);
    for (;;)
        plat::waitForSingle(never, plat::INFINITE);
}

std::uint64_t StarterDlgC::stopSteps()
{
    // Lines up to here are searched once, not at every look.
    const std::uint64_t searched = m_log.last();
    std::uint64_t found = 0;
    while (m_log.find(plat::STOP_STEP_NOTE, m_stopStepLine, found)) {
        m_stopStepLine = found;
        ++m_stopSteps;
    }
    if (searched > m_stopStepLine)
        m_stopStepLine = searched;
    return m_stopSteps;
}

void StarterDlgC::nameLinesNotRun(const char* why)
{
    if (m_wait.waiting())
        std::fprintf(stderr, "Orla_Starter: %s: not met, %s: %s\n", m_script->where().c_str(), why,
                     m_script->line().c_str());
    // Standard input may stay open: its rest is not read.
    if (m_options.script == "-") {
        std::fprintf(stderr, "Orla_Starter: the rest of the script on standard input was not run: %s\n", why);
        return;
    }
    StarterScriptC::StepT step;
    while (m_script->next(step))
        if (step.kind != StarterScriptC::NOTHING)
            std::fprintf(stderr, "Orla_Starter: %s: not run, %s: %s\n", m_script->where().c_str(), why,
                         m_script->line().c_str());
}

bool StarterDlgC::languageInstalled(const std::string& name)
{
    if (name.empty() || name.find_first_of("\\/") != std::string::npos)
        return false;
    const std::u16string path = std::u16string(LANGUAGE_FOLDER) + u"\\" + plat::utf8ToUtf16(name);
    return plat::fileExists(path) && !plat::isDirectory(path);
}

void StarterDlgC::waitForFirstFrame()
{
    const std::uint64_t until = nowMs() + m_firstFrameWaitMs;
    for (std::uint64_t now = nowMs(); m_framesFlushed == 0 && now < until && !m_quitRequested; now = nowMs()) {
        std::int64_t wait = static_cast<std::int64_t>(until - now);
        if (!serveHost(wait < IDLE_WAIT_MS ? wait : IDLE_WAIT_MS))
            break;
    }
    if (m_framesFlushed == 0)
        std::fprintf(stderr, "Orla_Starter: no frame came within %u ms; the screenshot shows the display as it is\n",
                     m_firstFrameWaitMs);
}

bool StarterDlgC::runScriptStep(const StarterScriptC::StepT& step)
{
    // Frames and trace lines the next waits look for come after this line.
    if (step.kind == StarterScriptC::KEY || step.kind == StarterScriptC::KEY_DOWN ||
        step.kind == StarterScriptC::KEY_UP || step.kind == StarterScriptC::TAP ||
        step.kind == StarterScriptC::MESSAGE || step.kind == StarterScriptC::LANGUAGE ||
        step.kind == StarterScriptC::POOL_STATUS || step.kind == StarterScriptC::POOL_TEMPORARY)
        markInput();
    if (StarterScriptC::isCondition(step.kind)) {
        m_wait.begin(step, nowMs());
        return true;
    }
    switch (step.kind) {
    case StarterScriptC::KEY:
        onKeyDown(step.virtualKey);
        onKeyUp(step.virtualKey);
        break;
    case StarterScriptC::KEY_DOWN:
        onKeyDown(step.virtualKey);
        break;
    case StarterScriptC::KEY_UP:
        onKeyUp(step.virtualKey);
        break;
    case StarterScriptC::TAP:
        onTouch(step.x, step.y);
        break;
    case StarterScriptC::WAIT:
        m_scriptResumeAt = nowMs() + step.ms;
        break;
    case StarterScriptC::SCREENSHOT:
        waitForFirstFrame();
        // The mark is the frame the file shows, taken before the file is
        // written: a client may act as soon as the file appears, and a
        // frame its action brings while the file is still being written
        // is one the next "waitframe changed" must see.
        markInput();
        if (!screenshot(step.path))
            m_failed = true;
        break;
    case StarterScriptC::MESSAGE:
        postDeviceMessage(step.x);
        break;
    case StarterScriptC::POOL_STATUS:
    case StarterScriptC::POOL_TEMPORARY:
        if (!writePoolEntry(step))
            m_failed = true;
        break;
    case StarterScriptC::LANGUAGE: {
        std::string name = step.path;
        // The device services take any name; a file that is not there would
        // leave the instrument in its language and the script none the wiser.
        if (!languageInstalled(name)) {
            std::fprintf(stderr, "Orla_Starter: %s: no language file '%s' in %s; skipped\n", m_script->where().c_str(),
                         name.c_str(), plat::utf16ToUtf8(LANGUAGE_FOLDER).c_str());
            m_failed = true;
        } else if (CDunvInterface::GetInstance()->SetSystemLanguage(name.data()) == 0) {
            postDeviceMessage(DEVICE_MESSAGE_LANGUAGE_CHANGED);
        } else {
            std::fprintf(stderr, "Orla_Starter: %s: the language '%s' cannot be configured\n", m_script->where().c_str(),
                         name.c_str());
            m_failed = true;
        }
        break;
    }
    case StarterScriptC::AIM:
    case StarterScriptC::SETUP: {
        const bool setup = step.kind == StarterScriptC::SETUP;
        if (!m_sceneCommand || !m_sceneCommand(setup, step.path, step.x == 2)) {
            std::fprintf(stderr, "Orla_Starter: %s: %s\n", m_script->where().c_str(),
                         !m_sceneCommand ? "no simulated instrument to aim or set up"
                                         : (setup ? "no set-up '" + step.path + "' in the scene"
                                                  : "no target '" + step.path + "' in the scene")
                                               .c_str());
            m_failed = true;
            break;
        }
        // Done when the board has reported the new pose.
        m_wait.markTurn(*this);
        StarterScriptC::StepT settled;
        settled.kind = StarterScriptC::WAIT_SETTLED;
        settled.ms = StarterScriptC::CONDITION_TIMEOUT_MS;
        m_wait.begin(settled, nowMs());
        break;
    }
    case StarterScriptC::QUIT:
        return false;
    default:
        break;
    }
    return true;
}

int StarterDlgC::run()
{
    m_loopThread = std::this_thread::get_id();
    if (!m_options.headless && !openWindow()) {
        StarterRunnerC::getInstance()->cleanup();
        return 1;
    }
    StarterRunnerC* runner = StarterRunnerC::getInstance();
    runner->setDialog(this);
    CDunvInterface::GetInstance()->Register(this);
    runner->start();
    m_runBegun = true;
    trace("starter: running");
    // Show what display memory holds from the start, not only after the
    // first new frame.
    onDisplayChanged();

    bool open = true;
    while (open) {
        if (m_switchedOff)
            finishSwitchedOff();
        // The host's termination request (terminate, interrupt, hang-up).
        if (plat::endRequested()) {
            m_switchOff = true;
            break;
        }
        std::uint64_t now = nowMs();
        m_keys.onTick(now);
        if (m_poolBackupMs != 0 && now >= m_nextPoolBackupMs) {
            CDunvInterface::GetInstance()->BackUpPools();
            m_nextPoolBackupMs = now + m_poolBackupMs;
        }
        if (const std::int16_t dialog = inputDialogId(); dialog != m_tracedDialog) {
            m_tracedDialog = dialog;
            trace("starter: dialog " + std::to_string(dialog));
        }
        if (scriptReady(now)) {
            StarterScriptC::StepT step;
            if (m_script->next(step)) {
                if (step.kind == StarterScriptC::BAD) {
                    std::fprintf(stderr, "Orla_Starter: %s\n", m_script->describeBad(step).c_str());
                    m_failed = true;
                }
                if (!runScriptStep(step))
                    break;
                m_scriptLinesDone = m_wait.waiting() ? m_script->lineNumber() - 1 : m_script->lineNumber();
                continue;
            }
            if (m_script->readFailed()) {
                std::fprintf(stderr, "Orla_Starter: cannot read the script '%s' to its end\n",
                             m_options.script.c_str());
                m_failed = true;
            }
            m_scriptDone = true;
        }
        // Headless, the run ends with its script; without one it runs until
        // the instrument is switched off or the host asks it to end.
        if ((m_options.headless && m_script && m_scriptDone) || m_quitRequested)
            break;
        std::int64_t wait = IDLE_WAIT_MS;
        std::int64_t tick = m_keys.msToNextTick(now);
        if (tick >= 0 && tick < wait)
            wait = tick;
        if (!m_scriptDone && m_scriptResumeAt > now && static_cast<std::int64_t>(m_scriptResumeAt - now) < wait)
            wait = static_cast<std::int64_t>(m_scriptResumeAt - now);
        if (!m_scriptDone && m_wait.waiting() && POLL_MS < wait)
            wait = POLL_MS;
        if (m_poolBackupMs != 0 && static_cast<std::int64_t>(m_nextPoolBackupMs - now) < wait)
            wait = static_cast<std::int64_t>(m_nextPoolBackupMs - now);
        open = serveHost(wait);
    }
    // From here the run's own end writes the picture; a switch-off meeting it
    // need not wait for the loop.
    m_loopEnded = true;
    return endRun();
}

int StarterDlgC::endRun()
{
    StarterRunnerC* runner = StarterRunnerC::getInstance();
    // A stage the display's loss broke off runs again (without the window).
    if (m_endStage == END_SCREENSHOT) {
        if (!m_options.screenshot.empty()) {
            waitForFirstFrame();
            if (m_frameChanged)
                onDisplayChanged();
            m_shotOk = screenshot(m_options.screenshot);
        }
        m_endStage = END_SWITCH_OFF;
    }

    if (m_endStage == END_SWITCH_OFF) {
        m_endStage = END_STOP;
        if (m_switchOff && !m_switchOffBegun.exchange(true)) {
            // The host's own power key: the instrument switches off in order
            // (pools saved, the power-off noted for the next start) and the
            // process ends with the power-off code, also while a box holds
            // the instrument, which ignores its power key then.
            trace("starter: switching off");
            CDunvInterface::GetInstance()->PowerOffInf();
            // Only a power-off that could not run comes back: end as a run does.
        }
    }

    if (m_endStage == END_STOP) {
        // The stop is waited for while it goes on: a power-off the script's
        // last keys began (or a lost display began on another thread) ends
        // the process on its thread meanwhile, however long a busy machine
        // makes its steps.
        int exitCode = 0;
        if (runner->shutDown(StarterRunnerC::STOP_STALL_MS, &exitCode, [this] { return stopSteps(); }) != 0) {
            std::fprintf(stderr, "Orla_Starter: the instrument did not stop: its stop made no step for %u ms\n",
                         StarterRunnerC::STOP_STALL_MS);
            std::fflush(nullptr);
            // The worker still runs inside the libraries: leave without unloading them.
            std::_Exit(1);
        }
        CDunvInterface::GetInstance()->Unregister(this);
        runner->setDialog(nullptr);
        m_endStage = END_CLOSE;
    }

    if (m_endStage == END_CLOSE) {
        closeWindow();
        runner->cleanup();
        trace("starter: closed");
        m_endStage = END_DONE;
    }
    return m_shotOk && !m_failed ? 0 : 1;
}

void StarterDlgC::onDisplayLost()
{
    StarterDlgC* dialog = g_windowDialog.load();
    if (dialog == nullptr) {
        // No window of a dialog any more: nothing of the instrument is left
        // to switch off.
        std::fprintf(stderr, "Orla_Starter: the display connection was lost\n");
        std::fflush(nullptr);
        std::_Exit(1);
    }
    dialog->endAfterDisplayLoss();
}

void StarterDlgC::endAfterDisplayLoss()
{
    if (!m_displayLost.exchange(true)) {
        std::fprintf(stderr, "Orla_Starter: the window's display connection was lost; the instrument switches off\n");
        trace("starter: display lost");
    }
    if (std::this_thread::get_id() == m_loopThread) {
        // The instrument ends the process on its own thread and waits for
        // the loop: its exit picture and the script lines left, then nothing.
        if (m_switchedOff && !m_loopEnded)
            finishSwitchedOff();
        if (!m_runBegun) {
            // The window was still opening: as a window that cannot open.
            StarterRunnerC::getInstance()->cleanup();
            plat::endProcess(1);
        } else {
            // In the loop, the loss ends it as the host's power key does; in
            // the run's end, that goes on from where the loss met it.
            if (!m_loopEnded) {
                m_switchOff = true;
                m_loopEnded = true;
            }
            plat::endProcess(endRun());
        }
    } else if (!m_loopEnded && !m_switchOffBegun.exchange(true)) {
        // A frame's wake-up met the loss first: the loop's thread may wait in
        // SDL for what this thread holds, so the switch-off begins here. Its
        // end asks the loop for the exit picture and ends the process.
        trace("starter: switching off");
        CDunvInterface::GetInstance()->PowerOffInf();
    }
    // The thread that ends the process is another one (or the power-off
    // could not run and the loop's thread ends the run): this one waits.
    plat::SyncEventC never(true, false);
    for (;;)
        plat::waitForSingle(never, plat::INFINITE);
}
