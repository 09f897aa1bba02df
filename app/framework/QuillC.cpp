/*
 * Runs the main loop: each pass fetches an event, hands it down the handler chain, deletes it and
 * then executes and deletes the command that came back. The application stack decides who receives
 * events, so the methods that change it stop the old top, relink the next handler and start the
 * new top, in an order that lets a refused start be undone. A shut-down message empties the stack
 * and sets the flag that ends the loop.
 */
#include "app/framework/QuillC.h"

#include "app/framework/ApplCmdC.h"
#include "app/framework/ApplicationC.h"
#include "app/framework/EventC.h"
#include "app/framework/EventSource.h"
#include "app/framework/GraphicsServicesIC.h"
#include "app/framework/JobStorageIC.h"
#include "app/framework/KeyEvtC.h"
#include "app/framework/MirtEvtC.h"
#include "app/framework/NopCmdC.h"
#include "platform/StopSteps.h"

QuillC::QuillC() : m_running(NOT_RUNNING), m_displayRefresh(true)
{
}

QuillC::~QuillC()
{
    deleteAllApplications();
}

// Must follow each change of the stack; otherwise events would still go to an application that is
// covered or already deleted.
void QuillC::linkTop()
{
    setNextHandler(m_apps.getTop());
}

void QuillC::deleteAllApplications()
{
    // Only the top needs stopping: startApplication stopped each of the others when it put a new
    // one above it.
    if (ApplicationC* top = m_apps.getTop())
        top->stop();
    while (ApplicationC* application = m_apps.pop())
        delete application;
    setNextHandler(nullptr);
}

void QuillC::handleEvent(EventC* event, CommandC*& command)
{
    if (event == nullptr)
        return;
    const std::int32_t type = event->getType();
    if (type != UI_EVENT_KEY && type != UI_EVENT_MIRT)
    {
        EventHandlerC::handleEvent(event, command);
        return;
    }
    if (getNextHandler() != nullptr)
        getNextHandler()->handleEvent(event, command);
    if (type == UI_EVENT_KEY)
    {
        const KeyEvtC* key = KeyEvtC::fromEvent(event);
        // A key event with code 0 that no application answered still yields a command, one that
        // does nothing.
        if (command == nullptr && key != nullptr && key->getKeyCode() == 0)
            command = new NopCmdC(0);
    }
    else
    {
        onShutdownMessage(event, command);
    }
    // A target set further down the chain is kept; only a command without one is aimed at this
    // object.
    if (command != nullptr && command->getTarget() == nullptr)
        command->setTarget(this);
    filterCommand(command);
}

void QuillC::filterCommand(CommandC*& command)
{
    if (ApplCmdC* appl = toApplCmd(command))
        appl->setExecutor(this);
}

void QuillC::onShutdownMessage(EventC* event, CommandC*& command)
{
    const MirtEvtC* message = MirtEvtC::fromEvent(event);
    if (message == nullptr || message->getCode() != SHUTDOWN_MESSAGE)
        return;
    // A command an application answered may point into the applications
    // deleted here; it must not run after them.
    delete command;
    command = nullptr;
    plat::noteStopStep("app/framework/QuillC.cpp", "shut-down message taken");
    deleteAllApplications();
    plat::noteStopStep("app/framework/QuillC.cpp", "applications ended");
    // run() tests this flag after the dispatch returns, so the command created below is still
    // executed before the loop ends.
    m_running = SHUT_DOWN;
    command = new NopCmdC(0);
}

bool QuillC::dispatchNextEvent()
{
    EventC* event = getNextEvent();
    if (event == nullptr)
        return false;
    dispatchEvent(event);
    return true;
}

void QuillC::dispatchEvent(EventC* event)
{
    CommandC* command = nullptr;
    handleEvent(event, command);
    // The event is gone before the command runs, so a command must not keep a pointer into it.
    delete event;
    if (command != nullptr)
    {
        command->execute();
        delete command;
    }
    // The boxes an event shows run their own loops inside it: only here is
    // its action over.
    if (JobStorageIC* storage = JobStorageIC::instance())
        storage->endUserAction();
}

int QuillC::run()
{
    // The caller has to set the flag with setRunning(RUNNING) first, or the loop is never entered.
    if (isRunning() != RUNNING)
        return 0;
    for (;;)
    {
        if (m_displayRefresh)
            refreshDisplay();
        beforeNextEvent();
        if (!dispatchNextEvent())
            continue;
        if (isRunning() != RUNNING)
            break;
    }
    // After a shut-down message the stack is already empty and pop gives null. When the flag was
    // changed another way, only the top ends here and the rest wait for the destructor.
    if (ApplicationC* top = m_apps.pop())
    {
        top->stop();
        delete top;
        linkTop();
    }
    return 0;
}

int QuillC::startApplication(ApplicationC* application)
{
    // Tested before anything is stopped, so on -1 the running application is untouched and the
    // caller still owns the new one.
    if (application == nullptr || m_apps.isFull())
        return -1;
    ApplicationC* previous = m_apps.getTop();
    if (previous != nullptr)
        previous->stop();
    m_apps.push(application);
    // Linked before start(), so the new application is already the next handler while it starts.
    linkTop();
    if (application->start())
        return 0;
    m_apps.pop();
    delete application;
    linkTop();
    if (previous != nullptr)
        previous->start();
    return -2;
}

int QuillC::switchApplication(ApplicationC* application)
{
    if (application == nullptr)
        return -1;
    // Popping first frees a place, so no test for a full stack is needed. The old application is
    // only set aside, not deleted, until the new one has started.
    ApplicationC* aside = m_apps.pop();
    if (aside != nullptr)
        aside->stop();
    m_apps.push(application);
    linkTop();
    if (application->start())
    {
        delete aside;
        return 0;
    }
    m_apps.pop();
    delete application;
    if (aside != nullptr)
    {
        m_apps.push(aside);
        linkTop();
        // The one set aside was stopped; left so it would sit on top unable
        // to take events.
        aside->start();
    }
    else
    {
        linkTop();
    }
    return -2;
}

int QuillC::endApplication()
{
    // The bottom application cannot be ended this way, so there is one left to start again below.
    if (m_apps.count() < 2)
        return -1;
    ApplicationC* top = m_apps.pop();
    top->stop();
    delete top;
    linkTop();
    m_apps.getTop()->start();
    return 0;
}

int QuillC::returnToMain()
{
    returnToMainLevel();
    return 0;
}

void QuillC::returnToMainLevel()
{
    // Each round restarts the application it uncovers: with three on the stack, the middle one is
    // started and then stopped again by the second round.
    while (m_apps.count() > 1)
        endApplication();
    m_displayRefresh = true;
}

void QuillC::refreshDisplay()
{
    GraphicsServicesIC* graphics = GraphicsServicesIC::instance();
    ApplicationC* top = m_apps.getTop();
    DialogAdgC* dialog = top != nullptr ? top->getTopDialog() : nullptr;
    if (graphics != nullptr && dialog != nullptr)
        graphics->drawDialog(*dialog);
}
