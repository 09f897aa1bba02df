#pragma once
#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>

#include "devices/channels/ComPortC.h"
#include "platform/SerialDeviceC.h"
#include "platform/SyncEventC.h"

// Line settings of a serial port. All zero keeps what the device has.
struct SerialSettingsT
{
    uint8_t parity = 0; // 0 none, 1 odd, 2 even
    uint8_t dataBits = 8;
    uint32_t baud = 0;
};

// A serial port opened by its device name ("COM4:"). Constructing it only
// stores name, settings and time-outs; open opens and configures the device
// and raises DTR, close drops DTR and closes it.
//
// A port that is not open makes every read and write pause
// NOT_OPEN_PAUSE_MS on the current clock and fail, so a reader loop on a
// port that failed to open tries once in ten seconds; interrupt ends the
// pause at once.
class SerialPortC : public ComPortC
{
public:
    static constexpr uint32_t NOT_OPEN_PAUSE_MS = 10000;

    // readEnd: a read also ends once it has taken this byte (-1: none).
    SerialPortC(const char16_t* deviceName, const SerialSettingsT& settings, const plat::SerialTimeoutsT& timeouts,
                int readEnd = -1);
    ~SerialPortC() override;

    bool open() override;
    bool close() override;
    bool isOpen() override;
    bool read(void* buffer, unsigned long size, unsigned long& count) override;
    bool write(const void* buffer, unsigned long size, unsigned long& count) override;
    bool purge() override;
    bool waitForInput() override;
    void interrupt() override;
    void clearInterrupt() override;

    // Applies new line settings to the open port and keeps them; false while
    // the port is closed or when the device refuses them.
    bool setLineSettings(uint32_t baud, uint8_t dataBits, uint8_t parity);
    SerialSettingsT settings() const;
    const std::u16string& deviceName() const { return m_name; }
    // The speed the device runs at (0 while closed).
    uint32_t deviceBaud() const { return m_device.currentBaud(); }

protected:
    // The pause of a port that is not open or failed; false when interrupted.
    bool pause();

    plat::SerialDeviceC m_device;

private:
    plat::SerialTimeoutsT m_timeouts;
    int m_readEnd;
    std::atomic<bool> m_open{false};
    std::u16string m_name;
    mutable std::mutex m_settingsLock;
    SerialSettingsT m_settings;
    plat::SyncEventC m_wake{true, false};
};
