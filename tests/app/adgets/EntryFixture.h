#pragma once
// The fixture of the softkeys, message-box and input-method tests: the
// widget tests' language file and display context, the real pending event
// queue, event manager and pools on the manual clock, a main object that
// only has to exist, and an editable field with a line editor that tells
// its input method the characters it allows.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "WidgetTestSupport.h"
#include "app/adgets/EventQueueC.h"
#include "app/adgets/editors/DefaultEditorC.h"
#include "app/adgets/editors/EditingServicesC.h"
#include "app/adgets/editors/EditorFramework.h"
#include "app/adgets/input/InputMethodEditorC.h"
#include "app/framework/EdCmdC.h"
#include "app/framework/EventC.h"
#include "app/framework/EventSource.h"
#include "app/framework/KeyCodes.h"
#include "app/framework/KeyEvtC.h"
#include "app/framework/KeySequence.h"
#include "app/framework/LeafEdAdgC.h"
#include "app/framework/TamselIC.h"
#include "app/graphics/BitmapStoreC.h"
#include "app/graphics/BusyAnimationT.h"
#include "devices/EventMgr/EventMgrC.h"
#include "devices/SPLMgr/CPLMgr.h"
#include "devices/SPLMgr/SPLMgrC.h"
#include "devices/SPLMgr/TPLMgrC.h"
#include "devices/interface/DunvDoubles.h"
#include "platform/ClockC.h"
#include "platform/DebugOutput.h"
#include "platform/ManualClockC.h"
#include "platform/Wait.h"
#include "support/ClockPumpC.h"

namespace entry
{
// Device property 0 (the numeric keypad) as the test wants it.
class UtilityD : public doubles::SystemUtilityD
{
public:
    explicit UtilityD(doubles::CallLogC& log) : doubles::SystemUtilityD(log) {}
    bool hasProperty(int id) override { return id == 0 && keypad; }
    // Paths are plain ASCII here.
    bool wideToAscii(const char16_t* from, char* to) override
    {
        std::size_t i = 0;
        for (; from[i] != 0; ++i)
            to[i] = static_cast<char>(from[i]);
        to[i] = 0;
        return true;
    }
    bool keypad = true;
};

// The pictures are where the instrument keeps them.
class FilesD : public doubles::FSMgrD
{
public:
    explicit FilesD(doubles::CallLogC& log) : doubles::FSMgrD(log) {}
    const char16_t* getBitmapPath() override { return u"\\Application Data"; }
};

class MainD : public TamselIC
{
public:
    void onPeriodicCheck() override {}
    void onStorageCheck() override {}
    void resetMenuStates() override {}
    void rewriteSwitchStatuses() override {}
    bool getBatteryWarningShown() const override { return false; }
    void setBatteryWarningShown(bool) override {}
};

// A line editor over the field's buffers that allows what the test says.
class LineEditorC : public DefaultEditorC
{
public:
    LineEditorC(const char* text, const char* allowed)
        : DefaultEditorC(m_text, m_output, static_cast<std::int32_t>(std::strlen(text)))
    {
        std::strncpy(m_text, text, sizeof m_text - 1);
        std::strncpy(m_allowed, allowed, sizeof m_allowed - 1);
        setWindow(0, static_cast<std::int32_t>(std::strlen(text)) - 1);
    }
    void updateAllowedChars() override
    {
        if (InputMethodEditorC* method = getCurrentInputMethod())
        {
            FixStringT chars;
            chars.assignNarrow(m_allowed);
            method->setAllowedChars(chars);
        }
    }
    char m_text[33] = {};
    char m_output[33] = {};
    char m_allowed[57] = {};
};

// An editable field that begins its edit with a line editor, as the value
// fields do through the editor factory.
class FieldC : public LeafEdAdgC
{
public:
    FieldC(std::int16_t id, const char* text, const char* allowed) : LeafEdAdgC(6, id, 56, nullptr, 0)
    {
        m_value = text;
        m_allowed = allowed;
    }
    ~FieldC() override
    {
        if (getCurrentEditAdget() == this)
            endEdit();
    }
    bool isTextMasked() const override { return m_masked; }
    bool onEditCommand(EdCmdC& command) override
    {
        auto* editor = new LineEditorC(m_value.c_str(), m_allowed.c_str());
        setCurrentEditAdget(this);
        editor->updateAllowedChars();
        editor->updateInputMethod();
        setCurrentEditor(editor);
        command.setEditor(editor);
        ++m_begins;
        return true;
    }
    bool onEditText(EdCmdC& command) override
    {
        if (EditorIC* editor = getCurrentEditor())
        {
            char text[64] = {};
            editor->getText().toNarrow(text, sizeof text);
            m_value = text;
        }
        endEdit();
        command.setEditor(nullptr);
        ++m_commits;
        return true;
    }
    bool onEditCancel(EdCmdC& command) override
    {
        endEdit();
        command.setEditor(nullptr);
        ++m_cancels;
        return true;
    }
    const FixStringT* getDisplayText() const override
    {
        if (getCurrentEditAdget() == this && getCurrentEditor() != nullptr)
            m_shown = getCurrentEditor()->getText();
        else
            m_shown.assignNarrow(m_value.c_str());
        return &m_shown;
    }
    std::string m_value;
    std::string m_allowed;
    mutable FixStringT m_shown;
    int m_begins = 0;
    bool m_masked = false;
    int m_commits = 0;
    int m_cancels = 0;
};

// Moves the manual clock while the application thread waits on the event
// manager with nothing left to take, until the condition holds: a step's
// tick is handled before the next step, however slow the machine.
class ClockPumpC : public ::ClockPumpC
{
public:
    ClockPumpC(plat::ManualClockC& clock, std::uint64_t stepMs, ConditionT until = {})
        : ::ClockPumpC(clock, stepMs, std::move(until), [] { return EventMgrC::getInstance()->hasBlockedWaiter(); })
    {
    }
};

// Ends a wait for input that nothing will end. The application thread is
// the test's own: once it sits in the event source's wait with nothing
// queued and no clock pump running, no key will come (a box the test did
// not expect, or one it answered too few keys for). Such a wait, unchanged
// for a few seconds of real time (a device thread of the test may still be
// about to send something), fails the test naming the dialog it waits on;
// an Escape is then queued and the wait's time-out brought due, so the test
// runs on to its end. A wait that ten Escapes do not end ends the program
// with the same message.
class StuckInputGuardC
{
public:
    using DescribeT = std::function<std::string()>;
    StuckInputGuardC(plat::ManualClockC& clock, EventQueueIC& pending, DescribeT describe,
                     std::chrono::milliseconds grace = std::chrono::seconds(5))
        : m_clock(clock), m_pending(pending), m_describe(std::move(describe)), m_grace(grace)
    {
        m_thread = std::thread([this] { watch(); });
    }
    ~StuckInputGuardC()
    {
        m_stop = true;
        m_thread.join();
    }
    StuckInputGuardC(const StuckInputGuardC&) = delete;
    StuckInputGuardC& operator=(const StuckInputGuardC&) = delete;

private:
    void watch()
    {
        using Clock = std::chrono::steady_clock;
        std::uint64_t seen = 0;
        Clock::time_point since = Clock::now();
        int escapes = 0;
        while (!m_stop.load())
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            std::uint64_t begun = 0;
            const bool waiting = isWaitingForInput(&begun) && ::ClockPumpC::running() == 0 &&
                                 !EventMgrC::getInstance()->hasQueuedEvents();
            if (!waiting || begun != seen)
            {
                seen = begun;
                since = Clock::now();
                continue;
            }
            if (Clock::now() - since < m_grace)
                continue;
            const std::string what = m_describe();
            if (++escapes > 10)
            {
                std::fprintf(stderr, "The application still waits for input (%s) after ten Escapes: ending.\n",
                             what.c_str());
                std::_Exit(1);
            }
            ADD_FAILURE() << "The application waits for input that nothing will send (no key queued, no clock "
                             "pump): "
                          << what << ". An Escape is sent to end the wait.";
            // Taken from the pending queue once the wait ends by its time-out.
            m_pending.push(new KeyEvtC(KEY_ESC, KEY_NO_CHAR));
            m_clock.advance(static_cast<std::uint64_t>(EVENT_SOURCE_WAIT_MS));
            since = Clock::now();
        }
    }

    plat::ManualClockC& m_clock;
    EventQueueIC& m_pending;
    const DescribeT m_describe;
    const std::chrono::milliseconds m_grace;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

class EntryFixture : public wtest::WidgetFixture
{
protected:
    void SetUp() override
    {
        WidgetFixture::SetUp();
        plat::setDebugSink([](const std::string&) {});
        plat::ClockC::install(&m_clock);
        namespace fs = std::filesystem;
        fs::create_directories(m_root.host("Windows"));
        fs::create_directories(m_root.host("Internal Memory/System"));
        for (const char* name : {"CPLDEFAULT.conf", "SPLDEFAULT.conf", "FACTORYDEF.conf"})
            fs::copy_file(std::string(ORLA_RESOURCE_DIR) + "/Windows/" + name,
                          m_root.host(std::string("Windows/") + name), fs::copy_options::overwrite_existing);
        // The softkey bar's picture and the busy animation's frames.
        for (const char* name : {"IconSoftkeyBar.bmp", "BusyAnim2.bmp"})
            fs::copy_file(std::string(ORLA_RESOURCE_DIR) + "/Application Data/" + name,
                          m_root.host(std::string("Application Data/") + name), fs::copy_options::overwrite_existing);
        BitmapStoreC::getInstance()->add(99, "\\Application Data\\IconSoftkeyBar.bmp");
        SystemUtilityIC::install(&m_utility);
        m_files.m_short = 26;
        FSMgrIC::install(&m_files);
        ASSERT_EQ(CPLMgr::getInstance()->init(), 1);
        ASSERT_TRUE(SPLMgrC::getInstance()->init());
        EventMgrC::getInstance()->init();
        EventQueueIC::install(&m_pending);
        TamselIC::install(&m_main);
        EditingServicesC::installIfEmpty();
        setCharMode(CHAR_MODE_NUMERIC);
        keySeqStopRecording();
        keySeqDisarmPlayback();
        m_stuckGuard = std::make_unique<StuckInputGuardC>(m_clock, m_pending, [this] { return describeInputWait(); });
    }
    void TearDown() override
    {
        m_stuckGuard.reset();
        endEdit();
        dropCurrentInputMethod();
        EditingServicesC::destroyInstance();
        BusyAnimationT::deleteInstance();
        setCharMode(CHAR_MODE_NUMERIC);
        TamselIC::install(nullptr);
        EventQueueIC::install(nullptr);
        while (EventC* event = m_pending.pop())
            delete event;
        EventMgrC* mgr = EventMgrC::getInstance();
        for (char slot = 1; slot <= EventMgrC::TIMER_SLOTS; ++slot)
            mgr->ResetEventTimer(slot);
        mgr->cleanup();
        EventMgrC::destroyInstance();
        CPLMgr::destroyInstance();
        SPLMgrC::destroyInstance();
        TPLMgrC::destroy();
        SystemUtilityIC::install(nullptr);
        FSMgrIC::install(&m_doubles.fs);
        plat::ClockC::install(nullptr);
        plat::setDebugSink({});
        WidgetFixture::TearDown();
    }

    // What a wait for input that nothing ends is reported with.
    virtual std::string describeInputWait()
    {
        const int id = getInputDialogId();
        return id != 0 ? "dialog " + std::to_string(id) + " on top" : "no application's dialog on top";
    }

    int calls(const std::string& name)
    {
        int n = 0;
        for (const std::string& call : m_doubles.log.calls())
            n += call == name ? 1 : 0;
        return n;
    }

    plat::ManualClockC m_clock;
    doubles::AllDoublesC m_doubles;
    UtilityD m_utility{m_doubles.log};
    FilesD m_files{m_doubles.log};
    EventQueueC m_pending;
    MainD m_main;
    std::unique_ptr<StuckInputGuardC> m_stuckGuard;
};
} // namespace entry
