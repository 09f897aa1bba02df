#pragma once
#include <atomic>

// The status-bar measuring animation as the device facade switches it.
// Installed by the animation's owner; null until then.
class StatusIconAnimationIC
{
public:
    virtual ~StatusIconAnimationIC() = default;
    virtual void start() = 0;
    virtual void stop() = 0;
    virtual bool isRunning() = 0;

    static StatusIconAnimationIC* instance() { return s_instance.load(); }
    static void install(StatusIconAnimationIC* animation) { s_instance.store(animation); }

private:
    static inline std::atomic<StatusIconAnimationIC*> s_instance{nullptr};
};
