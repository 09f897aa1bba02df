#pragma once
// A program of the height subsystem on the simulated instrument behind the
// real device services: the fixture's instrument, the job files, the
// English texts on an off-screen colour display, the main object's slots
// and a quill to run the program in. Keys queued answer the boxes an event
// raises.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "app/adgets/EventQueueC.h"
#include "app/framework/ApplCmdC.h"
#include "app/framework/DisplayContextIC.h"
#include "app/framework/KeyCodes.h"
#include "app/framework/KeyEvtC.h"
#include "app/framework/QuillC.h"
#include "app/framework/TamselIC.h"
#include "app/framework/UiServices.h"
#include "app/framework/UserApplicationC.h"
#include "app/framework/WidgetFactoryIC.h"
#include "app/graphics/Ansi16x9FntC.h"
#include "app/graphics/BitmapStoreC.h"
#include "app/graphics/DialogWdgC.h"
#include "app/graphics/PageWdgC.h"
#include "app/graphics/QuillColorTessmarkDcC.h"
#include "app/graphics/SoftkeysWdgC.h"
#include "app/graphics/WidgetFactoryC.h"
#include "app/storage/FSStorageC.h"
#include "devices/FSMgr/FSMgrC.h"
#include "support/ReadWhole.h"
#include "support/SimInstrumentFixture.h"

class SimProgramMainD : public TamselIC
{
public:
    void onPeriodicCheck() override {}
    void onStorageCheck() override {}
    void resetMenuStates() override {}
    void rewriteSwitchStatuses() override {}
    bool getBatteryWarningShown() const override { return false; }
    void setBatteryWarningShown(bool) override {}
};

inline bool simProgramColour()
{
    return true;
}

class SimProgramFixture : public SimInstrumentFixture
{
protected:
    // The instrument on the scene with the job files' manager; the test's
    // own set-up follows, then startDisplay.
    void startWithScene(const std::string& scene)
    {
        m_previousFiles = FSMgrIC::instance();
        FSMgrIC::install(FSMgrC::getInstance());
        ASSERT_NO_FATAL_FAILURE(startInstrument(scene));
    }
    // The texts, the display and the main object's slots; a quill with a
    // main level below the program.
    void startDisplay()
    {
        setColourDisplayQuery(simProgramColour);
        m_language = readWhole<decltype(m_language)>(m_root.host("Application Data/English.lay"));
        ASSERT_FALSE(m_language.empty());
        loadUiResources(m_language.data(), std::uint32_t(m_language.size()));
        ASSERT_EQ(m_dc.open(), 0);
        m_dc.addFont(Ansi16x9FntC::getInstance());
        DisplayContextIC::install(&m_dc);
        EventQueueIC::install(&m_pending);
        TamselIC::install(&m_main);
        WidgetFactoryC::getInstance();
        m_display = true;
        m_quill = std::make_unique<QuillC>();
        QuillIC::install(m_quill.get());
        ASSERT_EQ(m_quill->startApplication(new UserApplicationC()), 0);
    }
    void TearDown() override
    {
        m_quill.reset();
        QuillIC::install(nullptr);
        if (m_display)
        {
            WidgetFactoryC::destroyInstance();
            BitmapStoreC::destroyInstance();
            TamselIC::install(nullptr);
            EventQueueIC::install(nullptr);
            while (EventC* event = m_pending.pop())
                delete event;
            DisplayContextIC::install(nullptr);
            shutdownUiSingletons();
            setColourDisplayQuery(nullptr);
        }
        FSStorageC::destroyInstance();
        stopInstrument();
        FSMgrIC::install(m_previousFiles);
    }
    DialogAdgC* top() const { return m_quill->getTopApplication()->getTopDialog(); }
    std::int16_t topId() const
    {
        DialogAdgC* shown = top();
        return shown != nullptr ? shown->getId() : 0;
    }
    void deliver(EventC* event)
    {
        // Keys queued answer any box the event raises.
        for (int i = 0; i < 3; ++i)
            m_pending.push(new KeyEvtC(KEY_ESC, char16_t(0xFFFF)));
        CommandC* command = nullptr;
        m_quill->handleEvent(event, command);
        delete event;
        if (command != nullptr)
        {
            if (ApplCmdC* appl = toApplCmd(command))
                appl->setExecutor(m_quill.get());
            command->execute();
            delete command;
        }
        while (EventC* left = m_pending.pop())
            delete left;
    }
    void draw()
    {
        DialogAdgC* shown = top();
        if (shown == nullptr || shown->getWidget() == nullptr)
            return;
        CommandC* pass = nullptr;
        shown->getWidget()->passEvent(DisplayContextIC::instance(), pass);
        delete pass;
    }
    // The softkey on the shown level or one of the next four.
    bool pressSoftkey(std::int16_t id)
    {
        for (int turn = 0; turn < 5; ++turn)
        {
            draw();
            auto* tree = top() != nullptr ? dynamic_cast<DialogWdgC*>(top()->getWidget()) : nullptr;
            PageWdgC* page = tree != nullptr ? tree->getCurrentPage() : nullptr;
            SoftkeysWdgC* bar = nullptr;
            for (int i = 0; page != nullptr && i < page->getChildCount() && bar == nullptr; ++i)
                bar = dynamic_cast<SoftkeysWdgC*>(page->getChild(i));
            if (bar == nullptr)
                return false;
            for (std::int32_t key = KEY_SOFT1; key <= KEY_SOFT4; ++key)
                if (bar->getSoftkeyIdAt(key) == id)
                {
                    deliver(new KeyEvtC(key, char16_t(0xFFFF)));
                    return true;
                }
            deliver(new KeyEvtC(KEY_SOFT4, char16_t(0xFFFF)));
        }
        return false;
    }

    FSMgrIC* m_previousFiles = nullptr;
    std::vector<std::uint8_t> m_language;
    QuillColorTessmarkDcC m_dc;
    EventQueueC m_pending;
    SimProgramMainD m_main;
    bool m_display = false;
    std::unique_ptr<QuillC> m_quill;
};
