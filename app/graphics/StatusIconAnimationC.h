#pragma once
#include <atomic>
#include <cstdint>

#include "app/framework/QelmExport.h"
#include "app/graphics/StatusIconAnimationIC.h"
#include "platform/ThreadC.h"

// The measuring animation the facade runs around distance measurements: a
// worker thread that, in EDM mode 9, sounds a short beep about every 300 ms
// while the stake-out beep is not already sounding.
class QELM_API StatusIconAnimationC : public StatusIconAnimationIC
{
public:
    static constexpr std::uint32_t PERIOD_MS = 100;
    static constexpr std::uint32_t BEEP_INTERVAL_MS = 300;
    static constexpr std::int32_t ICON_TYPE = 7;

    StatusIconAnimationC();
    ~StatusIconAnimationC() override;
    StatusIconAnimationC(const StatusIconAnimationC&) = delete;
    StatusIconAnimationC& operator=(const StatusIconAnimationC&) = delete;

    // The facade's instance, created and installed on first use.
    static StatusIconAnimationC* getInstance();
    static void deleteInstance();

    // 0 when already running, else 1.
    int startAnimation();
    // 0 when not running, else 1 (after the thread ended).
    int stopAnimation();

    void start() override { startAnimation(); }
    void stop() override { stopAnimation(); }
    bool isRunning() override { return !m_stopped.load(); }

    std::uint32_t getBeepCount() const { return m_beeps.load(); }

private:
    void run(plat::ThreadC& thread);

    static StatusIconAnimationC* s_instance;
    plat::ThreadC m_thread{plat::ThreadC::SERVICE_STACK_BYTES};
    std::atomic<bool> m_stopped;
    std::atomic<std::uint32_t> m_beeps;
};
