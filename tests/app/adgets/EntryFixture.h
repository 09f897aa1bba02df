#pragma once
// The fixture of the softkeys, message-box and input-method tests: the
// widget tests' language file and display context, the real pending event
// queue, event manager and pools on the manual clock, a main object that
// only has to exist, and an editable field with a line editor that tells
// its input method the characters it allows.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "WidgetTestSupport.h"
#include "app/adgets/EventQueueC.h"
#include "app/adgets/editors/DefaultEditorC.h"
#include "app/adgets/editors/EditingServicesC.h"
#include "app/adgets/editors/EditorFramework.h"
#include "app/adgets/input/InputMethodEditorC.h"
#include "app/framework/EdCmdC.h"
#include "app/framework/EventC.h"
#include "app/framework/EventSource.h"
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
    }
    void TearDown() override
    {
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
};
} // namespace entry
