#pragma once
#include <atomic>
#include <cstdint>

#include "app/framework/AppStackT.h"
#include "app/framework/EventHandlerC.h"
#include "app/framework/QuillIC.h"

class EventC;
class CommandC;

// The framework's main object: head of the handler chain, owner of the
// stack of running applications (the topmost one is active and is this
// object's next handler) and of the main loop, which fetches one event at a
// time, hands it down the chain and executes the command that comes back.
// The stack owns its applications.
class QuillC : public EventHandlerC, public QuillIC
{
public:
    // Values of the running flag.
    static constexpr std::int32_t NOT_RUNNING = 0;
    static constexpr std::int32_t RUNNING = 1;
    static constexpr std::int32_t SHUT_DOWN = 2;
    static constexpr std::int32_t SHUTDOWN_MESSAGE = 6;

    QuillC();
    // Stops the topmost application, then deletes every application.
    ~QuillC() override;

    void handleEvent(EventC* event, CommandC*& command) override;
    // An application command gets this object as its executor.
    void filterCommand(CommandC*& command) override;
    // The main loop; 0.
    virtual int run();
    virtual std::int32_t isRunning() const { return m_running; }
    // Ends every application above the bottom one.
    virtual void returnToMainLevel();
    // Draws the topmost dialog and flushes the frame.
    virtual void refreshDisplay();
    // Once per pass of the main loop, before the next event is fetched.
    virtual void beforeNextEvent() {}
    virtual bool hasAnyApplication() const { return !m_apps.isEmpty(); }

    // QuillIC
    int startApplication(ApplicationC* application) override;
    int switchApplication(ApplicationC* application) override;
    int endApplication() override;
    int returnToMain() override;
    ApplicationC* getTopApplication() const override { return m_apps.getTop(); }
    void setDisplayRefresh(bool on) override { m_displayRefresh = on; }

    void setRunning(std::int32_t value) { m_running = value; }
    bool getDisplayRefresh() const { return m_displayRefresh; }
    // On device message 6: every application ends and the loop ends after
    // this pass. Other messages are left alone.
    void onShutdownMessage(EventC* event, CommandC*& command);
    const AppStackT& getAppStack() const { return m_apps; }
    // Hands one event down the chain and executes the command that comes
    // back (taking both): one user action, ended here.
    void dispatchEvent(EventC* event);

protected:
    // One pass of the loop without the redraw; false when the source gave
    // nothing.
    bool dispatchNextEvent();

private:
    // Stops, pops and deletes every application.
    void deleteAllApplications();
    // The topmost application becomes the next handler (null when none).
    void linkTop();

    AppStackT m_apps;
    // Read by other threads (the starter, tests) while the loop runs.
    std::atomic<std::int32_t> m_running;
    bool m_displayRefresh;
};
