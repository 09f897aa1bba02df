// One key typed into a field being edited, from AddEvent through the event
// source, the application and the dialog's widget tree to the editor, the
// events it queued for itself and the redrawn frame handed to the display,
// against the framework's key dispatch to the same dialog while no field
// edits (AddEvent to the dialog's answer executed; beside it the same with
// its redrawn frame). Both run in alternating blocks of one run: a distance
// edit begun untimed by a digit, four keys (digits and the point, each one
// taken by the editor) typed and timed one by one, escape untimed; then the
// same four keys with the focus on a field without an editor. Reported:
// median and 99th percentile of each, and the ratios of the medians.
//
// No key waits in the event source: a key is posted before the source is
// asked, and the source is asked only while something is queued, so a key
// that the source drops fails the run at once instead of sitting through the
// source's wait.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <vector>

#include "app/adgets/DistanceAdgC.h"
#include "app/adgets/EventQueueC.h"
#include "app/adgets/editors/EditingServicesC.h"
#include "app/adgets/editors/EditorFramework.h"
#include "app/framework/ApplicationC.h"
#include "app/framework/DialogAdgC.h"
#include "app/framework/DisplayContextIC.h"
#include "app/framework/EditorIC.h"
#include "app/framework/EventSource.h"
#include "app/framework/KeyCodes.h"
#include "app/framework/KeyEvtC.h"
#include "app/framework/LeafAdgC.h"
#include "app/framework/RegistryC.h"
#include "app/framework/UiServices.h"
#include "app/framework/UserCmdC.h"
#include "app/graphics/Ansi16x9FntC.h"
#include "app/graphics/DialogWdgC.h"
#include "app/graphics/GraphicsServicesC.h"
#include "app/graphics/QuillColorTessmarkDcC.h"
#include "app/graphics/WidgetFactoryC.h"
#include "devices/EventMgr/EventMgrC.h"
#include "devices/SPLMgr/StatusPoolIC.h"
#include "devices/SystemUtility/SystemUtilityIC.h"
#include "devices/SystemUtility/UnitConversionIC.h"
#include "devices/Units/UnitConversionC.h"
#include "devices/interface/CDunvInterface.h"
#include "platform/DebugOutput.h"

namespace
{
namespace fs = std::filesystem;
using ClockT = std::chrono::steady_clock;

// The gallery dialog of the built language: its distance field edits, its
// text field (where the dispatch keys go) does not.
constexpr std::int16_t TYPING_DIALOG = 9870;
constexpr std::int16_t TYPING_DISTANCE_ID = 9879;
constexpr std::int16_t TYPING_PLAIN_ID = 9872;
constexpr int TYPING_KEYS_PER_BLOCK = 4;
// The page's numbered button and text take the digits 1 and 2 as their
// shortcuts (they move the focus and so end an edit), so the edit is begun by
// 3; the timed keys fill the integer places the field has and a decimal, in
// both halves.
constexpr std::uint16_t TYPING_FIRST_DIGIT = DEVICE_KEY_0 + 3;
constexpr std::uint16_t TYPING_TIMED_KEYS[TYPING_KEYS_PER_BLOCK] = {DEVICE_KEY_0 + 4, DEVICE_KEY_POINT,
                                                                   DEVICE_KEY_0 + 5, DEVICE_KEY_0 + 6};
constexpr const char* TYPING_TYPED_TEXT = "34.56";
// The device property that says the instrument has a numeric keyboard:
// without it the digit keys have no function and the event source drops them.
constexpr int TYPING_PROPERTY_NUMERIC_KEYBOARD = 0;
// Bounds on the events handled around one key (timers, queued events).
constexpr int TYPING_EVENT_GUARD = 32;

bool colour()
{
    return true;
}

fs::path builtLanguage()
{
    const fs::path file = fs::path(ORLA_RESOURCE_DIR) / "Internal Memory" / "System" / "Korvex_English.lay";
    return fs::exists(file) ? file : fs::path();
}

// Metres to three decimals, degrees to four.
class StatusB : public StatusPoolIC
{
public:
    short getStatus(unsigned short id, short& value) override
    {
        auto it = m_values.find(id);
        value = it != m_values.end() ? it->second : 0;
        return 0;
    }
    short setStatus(unsigned short id, short value) override
    {
        m_values[id] = value;
        return 0;
    }
    short getStatusInfo(unsigned short, unsigned short& maximum, bool& readable, bool& writable, bool& fixed) override
    {
        maximum = 32767;
        readable = writable = true;
        fixed = false;
        return 0;
    }
    std::map<unsigned short, short> m_values{{40, 1}, {41, 0}, {50, 4}, {51, 3}, {300, 1}};
};

// The instrument as far as the key and the frame reach it: a numeric
// keyboard, silent beeps, and display memory the frame is copied into as the
// system utility does.
class SystemUtilityB : public SystemUtilityIC
{
public:
    void registerCallback(CMN::IEvent*) override {}
    short writeDisplay(const char* frame) override
    {
        std::memcpy(m_display.data(), frame, m_display.size());
        ++frames;
        return 0;
    }
    long getDisplayMemory(char* buffer, long) override
    {
        std::memcpy(buffer, m_display.data(), m_display.size());
        return static_cast<long>(m_display.size());
    }
    void hideWindow() override {}
    short beepShort() override { return 0; }
    short beepNormal() override { return 0; }
    short beepLong() override { return 0; }
    short beepAlarm() override
    {
        ++alarms;
        return 0;
    }
    short getTime(char& hour, char& minute, char& second) override
    {
        hour = minute = second = 0;
        return 0;
    }
    short isTimeValid(bool& valid) override
    {
        valid = true;
        return 0;
    }
    short setSystemLanguage(const char*) override { return 0; }
    short getSystemLanguage(char* buffer) override
    {
        buffer[0] = 0;
        return 0;
    }
    bool getLanguageType(char*) override { return false; }
    short getFwVersion(FwVersionT&) override { return DEV_RC_FAILED; }
    short getVersion(short, FwVersionT&) override { return DEV_RC_FAILED; }
    bool hasProperty(int id) override { return id == TYPING_PROPERTY_NUMERIC_KEYBOARD; }
    bool checkPowerInfo(unsigned long& count) override
    {
        count = 0;
        return true;
    }
    short getLastAbnormalShutdownTime(unsigned long&, char*, size_t) override { return DEV_RC_FAILED; }
    short cleanPowerInfo() override { return 0; }
    bool powerOff() override { return false; }
    void clearAutoOffIdle() override {}
    void clearKeyboardIdle(int) override {}
    short formatFlash() override { return DEV_RC_FAILED; }
    void forceRestart() override {}
    short setApplicationStatus(bool) override { return 0; }
    void setSsid(const char*) override {}
    void getSsid(char* buffer) override { buffer[0] = 0; }
    short checkSsid(char*, char*) override { return DEV_RC_FAILED; }
    short saveSsid(char*, char*) override { return DEV_RC_FAILED; }
    bool wideToAscii(const char16_t*, char* to) override
    {
        to[0] = 0;
        return false;
    }
    int asciiToWide(char16_t* to, const char*) override
    {
        to[0] = 0;
        return 0;
    }
    long frames = 0;
    long alarms = 0;

private:
    std::array<char, 76800> m_display{};
};

// A field that shows a fixed text and has no editor.
class PlainFieldB : public LeafAdgC
{
public:
    PlainFieldB(std::int16_t id, const char* text) : LeafAdgC(6, id, LeafAdgC::MAX_TEXT, nullptr, 0)
    {
        FixStringT t;
        t.assignNarrow(text);
        setText(t);
    }
    const FixStringT* getDisplayText() const override { return &getText(); }
};

// The dialog answers each key that no field took with its action code (while
// editing also the point, which the editor takes without an answer).
class DialogB : public DialogAdgC
{
public:
    DialogB() : DialogAdgC(TYPING_DIALOG) {}
    void handleEvent(EventC* event, CommandC*& command) override
    {
        DialogAdgC::handleEvent(event, command);
        if (command == nullptr)
            if (const KeyEvtC* key = KeyEvtC::fromEvent(event))
            {
                ++answers;
                command = new UserCmdC(CMD_KIND_USER, static_cast<std::uint16_t>(key->getKeyCode()));
            }
    }
    long answers = 0;
};

// Times of one key: until its answer is executed, and until its frame is out.
struct KeyTimesT
{
    bool came = false;
    double handled = 0;
    double framed = 0;
};

struct SceneB
{
    SceneB()
    {
        plat::setDebugOutputEnabled(false);
        setColourDisplayQuery(colour);
        std::ifstream in(builtLanguage(), std::ios::binary);
        image.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        if (image.empty())
            return;
        loadUiResources(image.data(), std::uint32_t(image.size()));
        dc.open();
        dc.addFont(Ansi16x9FntC::getInstance());
        DisplayContextIC::install(&dc);
        StatusPoolIC::install(&pool);
        SystemUtilityIC::install(&utility);
        UnitConversionIC::install(UnitConversionC::getInstance());
        EventQueueIC::install(&pending);
        // The device services first, then the event manager they post to.
        CDunvInterface::GetInstance();
        EventMgrC::getInstance()->init();
        EditingServicesC::installIfEmpty();
        GraphicsServicesC::installIfEmpty();
        for (std::int16_t id = 9872; id <= 9889; ++id)
            if (id != TYPING_DISTANCE_ID)
                plain.push_back(std::make_unique<PlainFieldB>(id, "12.3456"));
        distanceField = std::make_unique<DistanceAdgC>(TYPING_DISTANCE_ID, &distance, nullptr, 0, 0.0);
        dialog = new DialogB();
        app = std::make_unique<ApplicationC>();
        if (!app->pushDialog(dialog) || dynamic_cast<DialogWdgC*>(dialog->getWidget()) == nullptr)
            return;
        for (auto& field : plain)
            if (field->getId() == TYPING_PLAIN_ID)
                plainField = field.get();
        ready = plainField != nullptr && redraw();
    }
    ~SceneB()
    {
        endEdit();
        app.reset();
        distanceField.reset();
        plain.clear();
        EditingServicesC::destroyInstance();
        GraphicsServicesC::destroyInstance();
        while (EventC* event = pending.pop())
            delete event;
        EventQueueIC::install(nullptr);
        EventMgrC::getInstance()->cleanup();
        RegistryC::destroyInstance();
        UnitConversionIC::install(nullptr);
        SystemUtilityIC::install(nullptr);
        StatusPoolIC::install(nullptr);
        DisplayContextIC::install(nullptr);
        shutdownUiSingletons();
        setColourDisplayQuery(nullptr);
    }
    // The main loop's refresh: the top dialog drawn and handed to the display.
    bool redraw() { return GraphicsServicesIC::instance()->drawDialog(*dialog); }
    // Something the event source gives without waiting.
    bool somethingQueued() { return !pending.isEmpty() || EventMgrC::getInstance()->hasQueuedEvents(); }
    // One event from the source through the application, its answer executed.
    // False when the source gave none.
    bool dispatchNext(bool& wasKey)
    {
        EventC* event = getNextEvent();
        if (event == nullptr)
            return false;
        wasKey = KeyEvtC::fromEvent(event) != nullptr;
        CommandC* command = nullptr;
        app->handleEvent(event, command);
        delete event;
        if (command != nullptr)
        {
            command->execute();
            delete command;
        }
        return true;
    }
    // What is already queued (the cursor's timer, queued events) handled as
    // the main loop would between two keys, then the frame.
    void settle()
    {
        bool wasKey = false;
        for (int guard = 0; guard < TYPING_EVENT_GUARD && somethingQueued(); ++guard)
            dispatchNext(wasKey);
        redraw();
    }
    // A key as the window gives it, until its frame is out: what the source
    // hands over before it is handled too, and the events the key queued.
    KeyTimesT key(std::uint16_t deviceKey)
    {
        KeyTimesT times;
        const ClockT::time_point start = ClockT::now();
        CDunvInterface::GetInstance()->AddEvent(ADD_EVENT_KEY, deviceKey, 0, 0);
        for (int guard = 0; guard < TYPING_EVENT_GUARD && !times.came && somethingQueued(); ++guard)
        {
            bool wasKey = false;
            if (dispatchNext(wasKey))
                times.came = wasKey;
        }
        bool wasKey = false;
        for (int guard = 0; guard < TYPING_EVENT_GUARD && !pending.isEmpty(); ++guard)
            dispatchNext(wasKey);
        times.handled = std::chrono::duration<double>(ClockT::now() - start).count();
        redraw();
        times.framed = std::chrono::duration<double>(ClockT::now() - start).count();
        return times;
    }

    std::vector<std::uint8_t> image;
    QuillColorTessmarkDcC dc;
    StatusB pool;
    SystemUtilityB utility;
    EventQueueC pending;
    double distance = 12.5;
    std::vector<std::unique_ptr<PlainFieldB>> plain;
    PlainFieldB* plainField = nullptr;
    std::unique_ptr<DistanceAdgC> distanceField;
    DialogB* dialog = nullptr;
    std::unique_ptr<ApplicationC> app;
    bool ready = false;
};

// The running editor's text has the digits typed.
bool editorHolds(const char* digits)
{
    EditorIC* editor = getCurrentEditor();
    char text[64] = {};
    return editor != nullptr && editor->getTextTrimmed().toNarrow(text, sizeof text) &&
           std::strstr(text, digits) != nullptr;
}

double percentile(std::vector<double> samples, double p)
{
    if (samples.empty())
        return 0;
    std::sort(samples.begin(), samples.end());
    const std::size_t at = static_cast<std::size_t>(p * static_cast<double>(samples.size() - 1) + 0.5);
    return samples[std::min(at, samples.size() - 1)];
}

void BM_TypingAgainstDispatch(benchmark::State& state)
{
    SceneB scene;
    if (!scene.ready)
    {
        state.SkipWithError("the gallery dialog was not built");
        return;
    }
    std::vector<double> typing;
    std::vector<double> dispatch;
    std::vector<double> dispatchFramed;
    bool lost = false;
    bool editing = true;
    long dispatchAnswers = 0;
    for (auto _ : state)
    {
        double block = 0;
        // The edit begun by its first digit, then digits typed into it.
        scene.dialog->focusChild(*scene.distanceField);
        scene.settle();
        lost = !scene.key(TYPING_FIRST_DIGIT).came || lost;
        editing = editing && getCurrentEditor() != nullptr;
        for (int i = 0; i < TYPING_KEYS_PER_BLOCK; ++i)
        {
            scene.settle();
            const KeyTimesT times = scene.key(TYPING_TIMED_KEYS[i]);
            lost = !times.came || lost;
            typing.push_back(times.framed);
            block += times.framed;
        }
        editing = editing && editorHolds(TYPING_TYPED_TEXT) && scene.utility.alarms == 0;
        lost = !scene.key(DEVICE_KEY_ESC).came || lost;
        editing = editing && getCurrentEditor() == nullptr;
        // The same keys where no field edits: the dialog answers them.
        scene.dialog->focusChild(*scene.plainField);
        const long answersBefore = scene.dialog->answers;
        for (int i = 0; i < TYPING_KEYS_PER_BLOCK; ++i)
        {
            scene.settle();
            const KeyTimesT times = scene.key(TYPING_TIMED_KEYS[i]);
            lost = !times.came || lost;
            dispatch.push_back(times.handled);
            dispatchFramed.push_back(times.framed);
            block += times.framed;
        }
        dispatchAnswers += scene.dialog->answers - answersBefore;
        state.SetIterationTime(block);
    }
    if (lost)
        state.SkipWithError("a key did not come through the event source");
    else if (!editing)
        state.SkipWithError("the distance field did not take every key typed and end by escape");
    else if (dispatchAnswers != static_cast<long>(dispatch.size()))
        state.SkipWithError("a key did not reach the dialog");
    else if (scene.utility.frames < static_cast<long>(typing.size() + dispatch.size()))
        state.SkipWithError("a frame did not reach the display");
    const double typingMedian = percentile(typing, 0.5);
    const double dispatchMedian = percentile(dispatch, 0.5);
    const double framedMedian = percentile(dispatchFramed, 0.5);
    state.counters["typing_median_us"] = typingMedian * 1e6;
    state.counters["typing_p99_us"] = percentile(typing, 0.99) * 1e6;
    state.counters["dispatch_median_us"] = dispatchMedian * 1e6;
    state.counters["dispatch_p99_us"] = percentile(dispatch, 0.99) * 1e6;
    state.counters["dispatch_frame_median_us"] = framedMedian * 1e6;
    state.counters["dispatch_frame_p99_us"] = percentile(dispatchFramed, 0.99) * 1e6;
    state.counters["typing_over_dispatch"] = dispatchMedian > 0 ? typingMedian / dispatchMedian : 0;
    state.counters["typing_over_dispatch_frame"] = framedMedian > 0 ? typingMedian / framedMedian : 0;
}
BENCHMARK(BM_TypingAgainstDispatch)->UseManualTime()->Unit(benchmark::kMicrosecond);
} // namespace
