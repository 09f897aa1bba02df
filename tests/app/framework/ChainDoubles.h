/*
 * MainD::pass() drives the chain: it takes an event from the event source, sends it down through
 * the top application and its dialog, then executes and deletes the command that comes back.
 * MsgBoxD::run() nests a second loop on the same source and returns events it must not swallow
 * through EventQueueD. The doubles reach the framework through process-wide install slots.
 * FrameworkFixture fills most of them, while MainD registers itself, so a test has to create one
 * before anything needs an application stack.
 */
#pragma once
// Test doubles and the fixture of the framework tests: the framework runs
// over the real device services (CDunvInterface, the event manager, the
// status and system-value pools) on a manual clock; the parts of later
// subsystems it calls (widgets, the main object, the message-box adget, the
// pending queue, the system boxes) are stood in for here.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "../../devices/interface/DunvDoubles.h"
#include "support/ClockPumpC.h"
#include "support/TempRootC.h"
#include "app/framework/ApplCmdC.h"
#include "app/framework/ApplicationC.h"
#include "app/framework/DevFacade.h"
#include "app/framework/DialogWdgMementoIC.h"
#include "app/framework/DialogWidgetIC.h"
#include "app/framework/DisplayContextIC.h"
#include "app/framework/EdCmdC.h"
#include "app/framework/EventQueueIC.h"
#include "app/framework/EventSource.h"
#include "app/framework/KeyEvtC.h"
#include "app/framework/KeySequence.h"
#include "app/framework/MirtEvtC.h"
#include "app/framework/MsgBoxAdgIC.h"
#include "app/framework/NopCmdC.h"
#include "app/framework/QuillIC.h"
#include "app/framework/RegistryC.h"
#include "app/framework/SerialIOEvtC.h"
#include "app/framework/TamselIC.h"
#include "app/framework/TimerEvtC.h"
#include "app/framework/UserApplicationC.h"
#include "app/framework/UserCmdC.h"
#include "app/framework/UserDialogAdgC.h"
#include "app/framework/WidgetFactoryIC.h"
#include "devices/EventMgr/EventMgrC.h"
#include "devices/SPLMgr/CPLMgr.h"
#include "devices/SPLMgr/SPLMgrC.h"
#include "devices/SPLMgr/TPLMgrC.h"
#include "devices/interface/CDunvInterface.h"
#include "devices/interface/TSMirtMsgEventC.h"
#include "platform/ClockC.h"
#include "platform/DebugOutput.h"
#include "platform/ManualClockC.h"
#include "platform/Wait.h"

namespace fw
{
// Objects alive, by kind, so a run can show nothing leaked or went twice.
struct LiveT
{
    // SetUp clears the widget log but not these counts, so an object leaked by one test still
    // shows in the next.
    static inline int widgets = 0;
    static inline int dialogs = 0;
    static inline int applications = 0;
};

class MementoD : public DialogWdgMementoIC
{
public:
    explicit MementoD(int page) : m_page(page) {}
    int m_page;
};

class DialogWidgetD;

// Records what the framework asks of the dialog widgets.
struct WidgetLogT
{
    static inline std::vector<std::string> calls;
};

// The root widget of a dialog: hands events to its dialog adget, which
// answers them, and keeps the shown page, focus moves and validity.
class DialogWidgetD : public DialogWidgetIC
{
public:
    explicit DialogWidgetD(AdgetC& adget) : m_adget(adget)
    {
        ++LiveT::widgets;
        // The widget registers itself, so the adget's pointer is the way to reach it; the factory
        // below keeps none.
        adget.setWidget(this);
    }
    ~DialogWidgetD() override
    {
        --LiveT::widgets;
        // The adget may already have been given another widget, and that one must not be unhooked.
        // The adget has to outlive the widget, since it is used here.
        if (m_adget.getWidget() == this)
            m_adget.setWidget(nullptr);
    }
    void handleEvent(EventC* event, CommandC*& command) override
    {
        m_adget.handleEvent(event, command);
        // The target has to be filled in before filterCommand runs, because a dialog such as
        // TestDlgC acts only on commands aimed at itself. A command that already has a target
        // keeps it.
        if (command != nullptr && command->getTarget() == nullptr)
            command->setTarget(&m_adget);
        m_adget.filterCommand(command);
    }
    bool isValid() const override { return m_valid; }
    void setFollowsAdget(bool on) override { m_follows = on; }
    bool followsAdget() const override { return m_follows; }
    // Fixed, distinct numbers, so a test can recognise that position and rectangle came from this
    // widget and that no two values were swapped.
    PointT getPosition() const override { return {7, 9}; }
    RectT getRect() const override { return RectT(1, 2, 3, 4); }
    // Allocated for the caller; the widget keeps no pointer to it.
    DialogWdgMementoIC* saveState() const override { return new MementoD(m_page); }
    void restoreState(const DialogWdgMementoIC& state) override
    {
        // The cast is unchecked, so only a state made by saveState() of this class may be given.
        m_page = static_cast<const MementoD&>(state).m_page;
    }
    int getPageCount() const override { return 2; }
    std::int32_t getShownPageKind() const override { return m_pageKind; }
    bool isFocusedChild(const AdgetC& adget) const override { return m_focused == &adget; }
    void moveFocus(int order, int steps) override
    {
        WidgetLogT::calls.push_back("move " + std::to_string(order) + " " + std::to_string(steps));
    }
    bool focusAdget(const AdgetC& adget) override
    {
        m_focused = &adget;
        return true;
    }
    // Only id 42 can be focused, which gives tests both a hit and a miss.
    bool focusById(std::int16_t id) override { return id == 42; }

    AdgetC& m_adget;
    bool m_valid = true;
    bool m_follows = false;
    int m_page = 0;
    std::int32_t m_pageKind = 0;
    const AdgetC* m_focused = nullptr;
};

// Builds a widget for every dialog whose id is not marked unbuildable.
class WidgetFactoryD : public WidgetFactoryIC
{
public:
    bool createDialogWidgets(DialogAdgC& dialog) override
    {
        // Counts attempts, including those that fail below.
        ++builds;
        // Only the presence of the id counts: an entry set to false makes the build fail just as
        // one set to true does.
        if (failing.count(dialog.getId()) != 0)
            return false;
        new DialogWidgetD(dialog);
        return true;
    }
    std::map<int, bool> failing;
    int builds = 0;
};

class DisplayContextD : public DisplayContextIC
{
public:
    void setFullRedraw() override { ++fullRedraws; }
    int fullRedraws = 0;
};

// The pending event queue: a ring of four.
class EventQueueD : public EventQueueIC
{
public:
    ~EventQueueD() override
    {
        // Events still queued belong to the queue and are deleted with it.
        while (EventC* e = pop())
            delete e;
    }
    // Takes ownership in every case. When four events are waiting, the new one is deleted and the
    // older ones stay.
    void push(EventC* event) override
    {
        if (event == nullptr)
            return;
        if (m_count == 4) {
            delete event;
            return;
        }
        // The free slot lies m_count places after the oldest event, wrapping at four: with m_first
        // 3 and two events waiting, the new one goes to slot (3 + 2) % 4 = 1.
        m_ring[(m_first + m_count++) % 4] = event;
    }
    bool isEmpty() const override { return m_count == 0; }
    // Hands the oldest event over to the caller, who must delete it; null when the queue is empty.
    EventC* pop() override
    {
        if (m_count == 0)
            return nullptr;
        EventC* e = m_ring[m_first];
        m_first = (m_first + 1) % 4;
        --m_count;
        return e;
    }

private:
    EventC* m_ring[4] = {};
    int m_first = 0;
    int m_count = 0;
};

// A program dialog whose answers the test scripts: onKey maps a key event
// to a command (or none); onCommand acts on a user command on the way up.
class TestDlgC : public UserDialogAdgC
{
public:
    explicit TestDlgC(std::int16_t id, std::vector<std::string>* log = nullptr) : UserDialogAdgC(id), m_log(log)
    {
        ++LiveT::dialogs;
    }
    ~TestDlgC() override { --LiveT::dialogs; }

    void handleEvent(EventC* event, CommandC*& command) override
    {
        ++events;
        // With onKey set, key events bypass the base class completely, even when the script
        // returns no command. Other events, and keys without a script, get the normal handling.
        if (const KeyEvtC* key = KeyEvtC::fromEvent(event); key != nullptr && onKey)
            command = onKey(*key);
        else
            UserDialogAdgC::handleEvent(event, command);
    }
    // Runs the script only for user commands whose target is this dialog. The pointer goes by
    // reference, so the script can replace or clear the command before it travels further up.
    void filterCommand(CommandC*& command) override
    {
        if (command != nullptr && command->getTarget() == this && command->getKind() == CMD_KIND_USER &&
            onCommand)
            onCommand(command);
    }
    bool show() override
    {
        note("show");
        return UserDialogAdgC::show();
    }
    void hide() override
    {
        note("hide");
        UserDialogAdgC::hide();
    }
    // Logged only; the base class is not called here, unlike in show() and hide().
    void activate() override { note("activate"); }
    void deactivate() override { note("deactivate"); }
    bool isOverlay() const override { return overlay; }

    void note(const std::string& what)
    {
        if (m_log != nullptr)
            m_log->push_back(std::to_string(getId()) + " " + what);
    }

    std::function<CommandC*(const KeyEvtC&)> onKey;
    std::function<void(CommandC*&)> onCommand;
    bool overlay = false;
    int events = 0;

private:
    // Borrowed and may be null, in which case nothing is noted. It has to outlive the dialog,
    // which writes to it when hidden.
    std::vector<std::string>* m_log;
};

class TestApplC : public UserApplicationC
{
public:
    explicit TestApplC(std::int16_t firstDialog = 0, bool startOk = true)
        : m_firstDialog(firstDialog), m_startOk(startOk)
    {
        ++LiveT::applications;
    }
    ~TestApplC() override { --LiveT::applications; }
    bool start() override
    {
        // Counts resumptions as well, since MainD calls start() again when the application above
        // this one ends.
        ++starts;
        if (!m_startOk)
            return false;
        // The check for a top dialog keeps a resumed application from pushing its first dialog a
        // second time; it goes to the base start() instead.
        if (m_firstDialog != 0 && getTopDialog() == nullptr)
        {
            auto* dialog = new TestDlgC(m_firstDialog);
            // The scripts are attached before the push, so they are in place for anything the
            // dialog is asked while being pushed.
            if (onDialog)
                onDialog(*dialog);
            if (!pushDialog(dialog))
            {
                // A refused dialog was not taken over by the application, so it is deleted here.
                delete dialog;
                return false;
            }
            return true;
        }
        return ApplicationC::start();
    }
    bool stop() override
    {
        ++stops;
        return UserApplicationC::stop();
    }
    std::function<void(TestDlgC&)> onDialog;
    int starts = 0;
    int stops = 0;

private:
    std::int16_t m_firstDialog;
    bool m_startOk;
};

// The main object: the application stack and a loop that takes one event at
// a time, hands it down the chain and executes the command once.
class MainD : public QuillIC, public TamselIC, public EventHandlerC
{
public:
    MainD()
    {
        // The framework finds the main object through these two slots. The destructor sets them to
        // null, so only one MainD should exist at a time.
        QuillIC::install(this);
        TamselIC::install(this);
    }
    ~MainD() override
    {
        // The applications go top first, while both slots still point here, so code run by their
        // destructors can still reach the main object.
        while (!m_apps.empty())
        {
            delete m_apps.back();
            m_apps.pop_back();
        }
        QuillIC::install(nullptr);
        TamselIC::install(nullptr);
    }

    // On -1 (null, or six applications already stacked) nothing is stopped and the caller keeps
    // the object. On -2 its start() failed and it has been deleted here, so the pointer must not
    // be used again.
    int startApplication(ApplicationC* application) override
    {
        if (application == nullptr || m_apps.size() == 6)
            return -1;
        if (!m_apps.empty())
            m_apps.back()->stop();
        // Stacked and linked as the next handler before start(), so that code run by start()
        // already sees it as the top application.
        m_apps.push_back(application);
        setNextHandler(application);
        if (application->start())
            return 0;
        // Undoes the push after a failed start: the application beneath is linked again and
        // restarted, since it was stopped above.
        m_apps.pop_back();
        delete application;
        setNextHandler(m_apps.empty() ? nullptr : m_apps.back());
        if (!m_apps.empty())
            m_apps.back()->start();
        return -2;
    }
    int switchApplication(ApplicationC* application) override
    {
        if (application == nullptr)
            return -1;
        // The old application is held here until the new one has started, so a failed start can
        // put it back; it is deleted only on success.
        ApplicationC* aside = nullptr;
        if (!m_apps.empty())
        {
            aside = m_apps.back();
            aside->stop();
            m_apps.pop_back();
        }
        m_apps.push_back(application);
        setNextHandler(application);
        if (application->start())
        {
            delete aside;
            return 0;
        }
        m_apps.pop_back();
        delete application;
        if (aside != nullptr)
            m_apps.push_back(aside);
        setNextHandler(aside);
        return -2;
    }
    int endApplication() override
    {
        // The bottom application is never ended this way, and the -1 is also what stops the loop
        // in returnToMain().
        if (m_apps.size() < 2)
            return -1;
        m_apps.back()->stop();
        delete m_apps.back();
        m_apps.pop_back();
        setNextHandler(m_apps.back());
        m_apps.back()->start();
        return 0;
    }
    int returnToMain() override
    {
        // Each round restarts the application it uncovers. With three stacked, the middle one is
        // started and then stopped again before the bottom one is left running.
        while (endApplication() == 0)
        {
        }
        return 0;
    }
    ApplicationC* getTopApplication() const override { return m_apps.empty() ? nullptr : m_apps.back(); }
    void setDisplayRefresh(bool on) override { refresh = on; }

    void onPeriodicCheck() override { ++periodicChecks; }
    void onStorageCheck() override { ++storageChecks; }
    void resetMenuStates() override { ++menuResets; }
    void rewriteSwitchStatuses() override { ++switchRewrites; }
    bool getBatteryWarningShown() const override { return batteryShown; }
    void setBatteryWarningShown(bool shown) override { batteryShown = shown; }

    void filterCommand(CommandC*& command) override
    {
        if (ApplCmdC* appl = toApplCmd(command))
            appl->setExecutor(this);
    }

    // One pass of the main loop; false when the source gave nothing.
    bool pass()
    {
        EventC* event = getNextEvent();
        if (event == nullptr)
            return false;
        ++events;
        CommandC* command = nullptr;
        handleEvent(event, command);
        if (command != nullptr && command->getTarget() == nullptr)
            command->setTarget(this);
        // The event is gone before the command runs, so a command must copy whatever it needs from
        // it.
        delete event;
        if (command != nullptr)
        {
            ++commands;
            // The command belongs to this loop, so it stays valid even if executing it deletes the
            // application or dialog that made it.
            command->execute();
            delete command;
        }
        return true;
    }

    size_t count() const { return m_apps.size(); }
    ApplicationC* at(size_t i) const { return m_apps.at(i); }

    bool refresh = true;
    bool batteryShown = false;
    // Atomic, so these two can be read on one thread while another one counts.
    std::atomic<int> periodicChecks{0};
    std::atomic<int> storageChecks{0};
    int menuResets = 0;
    int switchRewrites = 0;
    int events = 0;
    int commands = 0;

private:
    std::vector<ApplicationC*> m_apps;
};

// The message-box adget: an overlay pushed on the topmost application that
// takes events from the event source until escape (0), Enter (1) or the
// shut-down message (0, put back into the pending queue) answers it.
class MsgBoxD : public MsgBoxAdgIC
{
public:
    explicit MsgBoxD(std::int16_t id) : MsgBoxAdgIC(id) {}

    int run() override
    {
        m_running = true;
        ApplicationC* application = QuillIC::instance() != nullptr ? QuillIC::instance()->getTopApplication() : nullptr;
        if (application == nullptr || !application->pushDialog(this))
        {
            m_running = false;
            // Without an application to take the box, no loop is run and the answer is the one
            // held before: -1 for a new box, or the result of an earlier run.
            return m_answer;
        }
        m_done = false;
        while (!m_done)
        {
            EventC* event = getNextEvent();
            // An empty result does not end the loop; only close() does, by setting m_done.
            if (event == nullptr)
                continue;
            ++events;
            CommandC* command = nullptr;
            handleEvent(event, command);
            delete event;
            // Only commands of this kind are executed inside the nested loop. Others, such as the
            // NopCmdC marking a handled key, are just deleted.
            if (EdCmdC* ed = toEdCmd(command))
                ed->execute();
            delete command;
        }
        // Members are still used after this, so popping must leave the box itself alive.
        application->popDialog();
        m_running = false;
        return m_answer;
    }
    int getAnswer() const override { return m_answer; }
    bool isRunning() const override { return m_running; }
    void handleEvent(EventC* event, CommandC*& command) override
    {
        switch (event->getType())
        {
        case UI_EVENT_KEY:
            onKey(event, command);
            break;
        case UI_EVENT_TIMER:
            onTimer(event, command);
            break;
        case UI_EVENT_SERIAL_LINE:
            onSerialLine(event, command);
            break;
        default:
            break;
        }
        if (command != nullptr && command->getTarget() == nullptr)
            command->setTarget(this);
    }
    void onTimer(EventC*, CommandC*&) override { ++otherTimers; }
    void onKey(EventC* event, CommandC*& command) override
    {
        const KeyEvtC* key = KeyEvtC::fromEvent(event);
        // A command made earlier in the chain means the key has already been answered.
        if (command != nullptr || key == nullptr)
            return;
        // 14 closes with 0 and 15 with 1. Key 35 gets no command at all, while any other key gets
        // an empty one that marks it as handled.
        if (key->getKeyCode() == 14 || key->getKeyCode() == 15)
            close(key->getKeyCode() == 15 ? 1 : 0, command);
        else if (key->getKeyCode() != 35)
            command = new NopCmdC();
    }
    void onSerialLine(EventC* event, CommandC*& command) override
    {
        if (const SerialIOEvtC* line = toSerialIOEvt(event))
        {
            // The line answers the box but is meant for the code outside it. run() deletes the
            // handled event, so a copy goes into the queue, which takes ownership of it.
            close(0, command);
            if (EventQueueIC* queue = EventQueueIC::instance())
                queue->push(new SerialIOEvtC(*line));
        }
    }
    void onOtherEvent(EventC*, CommandC*&) override {}
    void onDeviceMessage(EventC* event, CommandC*& command) override
    {
        const MirtEvtC* message = MirtEvtC::fromEvent(event);
        if (message == nullptr || message->getCode() != 6)
            return;
        close(0, command);
        if (EventQueueIC* queue = EventQueueIC::instance())
            queue->push(new MirtEvtC(*message));
    }
    void onSoftkeyCommand(CommandC*&) override {}

    int events = 0;
    int otherTimers = 0;

private:
    void close(int answer, CommandC*& command)
    {
        m_answer = answer;
        m_done = true;
        // Any command already made is dropped for an empty one, so closing leaves nothing to
        // execute. The loop in run() ends once the current event is finished.
        delete command;
        command = new NopCmdC();
    }

    int m_answer = -1;
    bool m_done = true;
    bool m_running = false;
};

// Device properties by id.
class PropertiesD : public doubles::SystemUtilityD
{
public:
    explicit PropertiesD(doubles::CallLogC& log) : doubles::SystemUtilityD(log) {}
    // The count check comes first because operator[] alone would insert an entry for each id asked
    // about; an unknown id is answered with false.
    bool hasProperty(int id) override { return properties.count(id) != 0 && properties[id]; }
    std::map<int, bool> properties;
};

// A fresh instrument root with the default pools, the real event manager
// and pools, the doubles of everything the framework reaches beyond them,
// and the manual clock.
class FrameworkFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        plat::setDebugSink([](const std::string&) {});
        // Installed before the pools and the event manager are set up, so that they run on manual
        // time from the start.
        plat::ClockC::install(&clock);
        ASSERT_TRUE(root.valid());
        namespace fs = std::filesystem;
        // The directories and default files have to be in the temporary root before the two pools
        // are initialised further down.
        fs::create_directories(root.host("Windows"));
        fs::create_directories(root.host("Internal Memory/System"));
        for (const char* name : {"CPLDEFAULT.conf", "SPLDEFAULT.conf", "FACTORYDEF.conf"})
            fs::copy_file(std::string(ORLA_RESOURCE_DIR) + "/Windows/" + name,
                          root.host(std::string("Windows/") + name));
        properties.properties[0] = true; // numeric keyboard
        SystemUtilityIC::install(&properties);
        d.fs.m_short = 26; // no file found
        ASSERT_EQ(CPLMgr::getInstance()->init(), 1);
        ASSERT_TRUE(SPLMgrC::getInstance()->init());
        EventMgrC::getInstance()->init();
        WidgetFactoryIC::install(&factory);
        DisplayContextIC::install(&display);
        EventQueueIC::install(&queue);
        setEventWaitMask(WAIT_MASK_ALL);
        setCurrentDialogId(0);
        keySeqStopRecording();
        keySeqDisarmPlayback();
        keySeqClear(); // the sequence is process-wide
        WidgetLogT::calls.clear();
    }
    void TearDown() override
    {
        EventQueueIC::install(nullptr);
        WidgetFactoryIC::install(nullptr);
        DisplayContextIC::install(nullptr);
        EventMgrC* mgr = EventMgrC::getInstance();
        // Timer slots count from 1 up to and including TIMER_SLOTS. They are reset while the
        // manager still exists, so no timer of this test stays armed.
        for (char slot = 1; slot <= EventMgrC::TIMER_SLOTS; ++slot)
            mgr->ResetEventTimer(slot);
        mgr->cleanup();
        EventMgrC::destroyInstance();
        // Destroying the singletons makes the next test build its pools afresh from its own root.
        CPLMgr::destroyInstance();
        SPLMgrC::destroyInstance();
        TPLMgrC::destroy();
        RegistryC::destroyInstance();
        keySeqStopRecording();
        keySeqDisarmPlayback();
        setEventWaitMask(WAIT_MASK_ALL);
        // The clock is a member of the fixture, so the process must let go of it before the
        // fixture is destroyed.
        plat::ClockC::install(nullptr);
        plat::setDebugSink({});
    }

    CDunvInterface* dunv() { return CDunvInterface::GetInstance(); }
    void key(unsigned short deviceCode) { dunv()->SendAKeyEvent(deviceCode); }
    void message(int deviceCode)
    {
        TSMirtMsgEventC event(static_cast<EVENT_TYPE>(deviceCode));
        dunv()->SendEvent(event);
    }
    short status(unsigned short id)
    {
        // Stays -1 if devGetStatus writes nothing, which makes a failed read visible in the
        // comparison.
        short v = -1;
        devGetStatus(id, v);
        return v;
    }

    plat::ManualClockC clock;
    TempRootC root;
    // Declared before properties, which keeps a reference to its log.
    doubles::AllDoublesC d;
    PropertiesD properties{d.log};
    WidgetFactoryD factory;
    DisplayContextD display;
    EventQueueD queue;
};
} // namespace fw
