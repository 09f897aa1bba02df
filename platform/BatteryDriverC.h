#pragma once
#include "platform/StreamDriverC.h"

namespace plat
{

// The simulated battery device "BAT1:". Its one request the device services
// send is the restart: on the host it ends the process with the restart
// code (the starter launches the instrument again); the host itself is
// never rebooted.
class BatteryDriverC : public StreamDriverC
{
public:
    static constexpr uint32_t IOCTL_RESTART = 16850960;

    static BatteryDriverC& instance();

    // Restart requests taken (tests set a process-exit hook).
    int restartCount() const;

protected:
    bool handle(uint32_t code, const void* in, size_t inSize, void* out, size_t outSize,
                uint32_t& bytesReturned) override;
    void resetState() override { m_restarts = 0; }

private:
    int m_restarts = 0;
};

} // namespace plat
