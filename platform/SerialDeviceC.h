#pragma once
#include "platform/InstrumentRoot.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>

namespace plat
{

// The time-out record of a serial device, in milliseconds, as the instrument
// code sets it. A read waits at most readTotalConstant + readTotalMultiplier
// * size and returns what came by then, maybe nothing; with readInterval set
// it also returns once that long passed after a byte without another one.
// readInterval MAXDWORD with both read totals 0 returns at once with what is
// pending. All read values 0: wait until the buffer is full.
// A write ends at writeTotalConstant + writeTotalMultiplier * size; with both
// 0 it ends when the device took nothing for WRITE_STALL_MS (so a peer that
// stops reading never hangs a writer).
struct SerialTimeoutsT
{
    uint32_t readInterval = 0;
    uint32_t readTotalMultiplier = 0;
    uint32_t readTotalConstant = 0;
    uint32_t writeTotalMultiplier = 0;
    uint32_t writeTotalConstant = 0;
};

// One serial device of the instrument, opened by its device name through the
// port map (PortMap.h): a terminal device of the host, a pseudo-terminal or a
// real port. Raw 8-bit transfer, no flow control, no echo.
//
// Reads, writes and waits of different threads may overlap; writes go out
// one whole call after the other.
class SerialDeviceC
{
public:
    static constexpr uint32_t MAXDWORD = 0xFFFFFFFFu;
    static constexpr uint32_t WRITE_STALL_MS = 2000;

    SerialDeviceC();
    ~SerialDeviceC();
    SerialDeviceC(const SerialDeviceC&) = delete;
    SerialDeviceC& operator=(const SerialDeviceC&) = delete;

    // NotFound: the port map has no device for the name (for "STM1:" also
    // while the USB function is not active) or the host device is missing;
    // AccessDenied: the path is no terminal device; Busy: another handle of
    // this host has it open.
    Rc open(std::u16string_view deviceName);
    bool isOpen() const;
    void close();
    // The host path behind the open device ("" while closed).
    const std::string& hostPath() const { return m_hostPath; }

    // Raw mode, one stop bit, no flow control, and the given line settings.
    // A baud rate of 0 or data bits of 0 keep the device's current value (a
    // speed of 0 would hang up a terminal). Parity 0 none, 1 odd, 2 even.
    // InvalidArgument for settings the device cannot have.
    Rc configure(uint32_t baud, uint8_t dataBits, uint8_t parity);
    // The speed the device runs at now (0 while closed).
    uint32_t currentBaud() const;
    void setTimeouts(const SerialTimeoutsT& timeouts);
    // A read also ends as soon as it has taken this byte, so a reader of
    // lines has a complete line at once instead of after its time-out; -1
    // (the default): only the time-outs and a full buffer end a read.
    void setReadEnd(int byte);

    // Raises or drops DTR. A device without modem lines (a pseudo-terminal)
    // answers true: there is nothing to switch.
    bool setDtr(bool on);
    // Drops what is pending in both directions.
    bool purge();

    // False on a closed device, a size of 0, or when the device failed;
    // true with the count otherwise (0 when nothing came in time).
    bool read(void* buffer, size_t size, size_t& count);
    // False on a closed device or when it failed; true with the count of
    // bytes taken, which is short of size when the write time-out ran out.
    // The longer time-outs run on the current clock (ClockC).
    bool write(const void* buffer, size_t size, size_t& count);

    // Blocks until input is pending, interruptWait is called, or the device
    // fails (hung up: nothing will come). A read after Input does not wait.
    enum class WaitT
    {
        Input,
        Interrupted,
        Failed,
    };
    WaitT waitForInput();
    // Ends a waitForInput or read that blocks now or starts later, until
    // clearInterrupt.
    void interruptWait();
    void clearInterrupt();

private:
    bool pollFor(short events, int timeoutMs, bool& interrupted) const;

    std::atomic<int> m_fd{-1};
    int m_wakeFd = -1;
    std::string m_hostPath;
    SerialTimeoutsT m_timeouts;
    int m_readEnd = -1;
    mutable std::mutex m_timeoutLock;
    std::mutex m_writeLock;
};

// Sets a speed that has no standard termios constant (14400 baud); in a
// source of its own because the kernel's termios2 header clashes with the C
// library's.
bool setCustomBaud(int fd, uint32_t baud);
uint32_t readCustomBaud(int fd);
// Raw mode as cfmakeraw gives it, receiver on and modem lines ignored
// (CREAD, CLOCAL), in one read and one write of the line's settings.
bool setRawLine(int fd);

} // namespace plat
