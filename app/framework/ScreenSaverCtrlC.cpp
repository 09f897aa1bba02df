#include "app/framework/ScreenSaverCtrlC.h"

#include "app/framework/DevFacade.h"
#include "app/framework/MainMenuIC.h"
#include "app/framework/ScreenSaverDisableLockC.h"

ScreenSaverCtrlC* ScreenSaverCtrlC::s_instance = nullptr;

ScreenSaverCtrlC* ScreenSaverCtrlC::getInstance()
{
    if (s_instance == nullptr)
    {
        s_instance = new ScreenSaverCtrlC();
        ScreenSaverCtrlIC::install(s_instance);
    }
    return s_instance;
}

void ScreenSaverCtrlC::deleteInstance()
{
    if (ScreenSaverCtrlIC::instance() == s_instance)
        ScreenSaverCtrlIC::install(nullptr);
    delete s_instance;
    s_instance = nullptr;
}

ScreenSaverCtrlC::ScreenSaverCtrlC() : m_active(false)
{
    m_lastActivity.setNow();
}

ScreenSaverCtrlC::~ScreenSaverCtrlC() = default;

std::uint32_t ScreenSaverCtrlC::idleLimitSeconds(short setting)
{
    switch (setting)
    {
    case 0:
        return 0;
    case 2:
        return 120;
    case 3:
        return 300;
    case 4:
        return 600;
    default:
        return 60;
    }
}

bool ScreenSaverCtrlC::onUserActivity(bool idleCheck)
{
    const bool wasActive = m_active;
    m_lastActivity.setNow();
    if (wasActive)
        devBeepNormal();
    if (idleCheck)
        checkIdle();
    return wasActive;
}

void ScreenSaverCtrlC::checkIdle()
{
    // The operator's setting is only read here: clearing it before the read
    // would switch the saver off for good at the first check.
    short setting = 0;
    if (devGetStatus(STATUS_SETTING, setting) != 0)
        setting = 0;

    bool shouldBeActive = false;
    if (setting != 0 && ScreenSaverDisableLockC::getLockCount() == 0)
    {
        TimeStampT now;
        now.setNow();
        const std::uint32_t last = m_lastActivity.getSeconds();
        const std::uint32_t current = now.getSeconds();
        // An invalid or backwards clock gives no idle time.
        const bool valid = m_lastActivity.isValid() && now.isValid() && current >= last;
        shouldBeActive = valid && current - last > idleLimitSeconds(setting);
    }
    if (shouldBeActive == m_active)
        return;
    m_active = shouldBeActive;
    if (!m_active)
        return;

    MainMenuIC* menu = MainMenuIC::instance();
    bool started = false;
    const bool running = menu != nullptr && menu->isDemoSlideShowRunning();
    if (menu != nullptr && !running)
        started = menu->startDemoSlideShow(SAVER_SHOW, false);
    if (running || !started)
    {
        if (menu != nullptr)
            menu->forgetDemoSlideShow();
        // A show that cannot run turns the saver off rather than failing
        // again at every check.
        devSetStatus(STATUS_SETTING, 0);
    }
}
