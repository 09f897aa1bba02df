#pragma once
#include "platform/InstrumentRoot.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace plat
{

class StreamDriverC;

// An open handle on one of the simulated stream devices, by its device name
// ("BUZ1:", "TMP1:", "KDM1:", "DSK1:", "BAT1:", "BTM1:"; case-insensitive). The data flash
// "DFP1:" has its own driver (DataFlashDriverC). Closed on destruction.
class StreamDeviceC
{
public:
    StreamDeviceC() = default;
    ~StreamDeviceC();
    StreamDeviceC(const StreamDeviceC&) = delete;
    StreamDeviceC& operator=(const StreamDeviceC&) = delete;

    // NotFound for an unknown name or a device that is not present.
    Rc open(std::u16string_view deviceName);
    bool isOpen() const { return m_driver != nullptr; }
    void close();

    // False on a closed handle or when the driver refuses.
    bool deviceIoControl(uint32_t code, const void* in, size_t inSize, void* out, size_t outSize,
                         uint32_t* bytesReturned = nullptr);

    // The driver behind a device name, or null.
    static StreamDriverC* driverFor(std::u16string_view deviceName);

private:
    StreamDriverC* m_driver = nullptr;
};

} // namespace plat
