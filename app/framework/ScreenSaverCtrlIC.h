#pragma once
#include <atomic>

// The screen-saver controller as the device facade uses it. Installed by
// the controller; null until then.
class ScreenSaverCtrlIC
{
public:
    virtual ~ScreenSaverCtrlIC() = default;
    // Ends the screen saver on user activity; true when it was active.
    virtual bool onUserActivity(bool idleCheck) = 0;
    // Decides again whether the saver is active.
    virtual void checkIdle() = 0;

    static ScreenSaverCtrlIC* instance() { return s_instance.load(); }
    static void install(ScreenSaverCtrlIC* controller) { s_instance.store(controller); }

private:
    static inline std::atomic<ScreenSaverCtrlIC*> s_instance{nullptr};
};
