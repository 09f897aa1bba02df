#pragma once
#include <cstdint>

#include "app/framework/ScreenSaverCtrlIC.h"
#include "app/framework/TimeStampT.h"

// The screen saver: keeps the time of the last user activity and decides in
// its idle check whether the saver (the demo slide show of the main menu)
// is active. One shared instance, created on first use and installed as the
// ScreenSaverCtrlIC; deleted by the main object at shut-down.
class ScreenSaverCtrlC : public ScreenSaverCtrlIC
{
public:
    // Status of the screen-saver setting.
    static constexpr unsigned short STATUS_SETTING = 344;
    // The slide show that serves as the saver.
    static constexpr std::int32_t SAVER_SHOW = 2;

    static ScreenSaverCtrlC* getInstance();
    static void deleteInstance();
    static bool exists() { return s_instance != nullptr; }

    ~ScreenSaverCtrlC() override;

    // Records activity now; sounds the normal beep when the saver was active;
    // with idleCheck runs checkIdle. True when the saver was active before.
    bool onUserActivity(bool idleCheck) override;
    void checkIdle() override;
    bool isActive() const { return m_active; }

    // Idle limit of a setting in seconds; 0 for a saver that is off.
    static std::uint32_t idleLimitSeconds(short setting);

private:
    ScreenSaverCtrlC();
    ScreenSaverCtrlC(const ScreenSaverCtrlC&) = delete;
    ScreenSaverCtrlC& operator=(const ScreenSaverCtrlC&) = delete;

    static ScreenSaverCtrlC* s_instance;

    TimeStampT m_lastActivity;
    bool m_active;
};
