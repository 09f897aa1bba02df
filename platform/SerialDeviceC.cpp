/*
 * Drives a serial port as a raw, non-blocking terminal whose time limits are kept by its own poll
 * loops, not by the driver. The port is opened by its mapped name and locked, then configured;
 * after that, reads and writes try the system call first and poll only when it makes no progress.
 * A wake descriptor, created with the object and kept across open and close, is polled beside the
 * port, so another thread can end a wait. The wake signal stays set until it is cleared
 * explicitly. Timeouts and the end byte are copied under a lock at the start of a transfer, so
 * changing them affects the next call, not the running one.
 */
#include "platform/SerialDeviceC.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include "platform/ClockC.h"
#include "platform/DebugOutput.h"
#include "platform/PortMap.h"
#include "platform/Text.h"

namespace plat
{
namespace
{
const char* const SOURCE = "platform/SerialDeviceC.cpp";

struct SpeedT
{
    uint32_t baud;
    speed_t code;
};
const SpeedT SPEEDS[] = {
    {50, B50},         {75, B75},         {110, B110},       {134, B134},       {150, B150},
    {200, B200},       {300, B300},       {600, B600},       {1200, B1200},     {1800, B1800},
    {2400, B2400},     {4800, B4800},     {9600, B9600},     {19200, B19200},   {38400, B38400},
    {57600, B57600},   {115200, B115200}, {230400, B230400}, {460800, B460800}, {921600, B921600},
};

// Leaves code untouched when the rate is not in the table; configure relies on this to keep the
// current speed.
bool standardSpeed(uint32_t baud, speed_t& code)
{
    for (const SpeedT& s : SPEEDS)
        if (s.baud == baud)
        {
            code = s.code;
            return true;
        }
    return false;
}

uint64_t realMs()
{
    using namespace std::chrono;
    return uint64_t(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}
} // namespace

SerialDeviceC::SerialDeviceC()
{
    // Non-blocking, so clearing an interrupt that was never raised returns at once.
    m_wakeFd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
}

SerialDeviceC::~SerialDeviceC()
{
    close();
    if (m_wakeFd >= 0)
        ::close(m_wakeFd);
}

Rc SerialDeviceC::open(std::u16string_view deviceName)
{
    close();
    if (m_wakeFd < 0)
        return Rc::IoError;
    if (equalsNoCase(deviceName, u"STM1:") && !isUsbFunctionActive())
        return Rc::NotFound;
    std::string path;
    Rc rc = lookupPort(deviceName, path);
    if (rc != Rc::Ok)
        return rc;

    // O_NONBLOCK keeps the open from waiting for a carrier and lets the transfer loops see EAGAIN;
    // O_NOCTTY keeps the port from becoming the controlling terminal of the process.
    int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
    {
        // Saved first, because the text conversion and the output call may change errno.
        int err = errno;
        debugOutput(SOURCE, "PLAT", "serial device %s: cannot open %s (errno %d)\n",
                    utf16ToUtf8(deviceName).c_str(), path.c_str(), err);
        return rcFromErrno(err);
    }
    // Only a terminal device may stand behind a port name: the map is
    // editable, and a regular file or a socket there is a mistake.
    struct stat st = {};
    termios tio = {};
    // The tcgetattr call matters too: /dev/null is a character device but fails here.
    if (::fstat(fd, &st) != 0 || !S_ISCHR(st.st_mode) || ::tcgetattr(fd, &tio) != 0)
    {
        debugOutput(SOURCE, "PLAT", "serial device %s: %s is no terminal device\n",
                    utf16ToUtf8(deviceName).c_str(), path.c_str());
        ::close(fd);
        return Rc::AccessDenied;
    }
    // The device is not shared.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0)
    {
        ::close(fd);
        // The lock belongs to this open file description, so a second open is refused even within
        // the same process.
        return Rc::Busy;
    }
    m_hostPath = path;
    // Stored last, so isOpen reports true only once the checks and the lock have succeeded.
    m_fd.store(fd);
    return Rc::Ok;
}

bool SerialDeviceC::isOpen() const
{
    return m_fd.load() >= 0;
}

void SerialDeviceC::close()
{
    // The exchange hands the descriptor to one caller only, so two overlapping calls cannot close
    // the same number twice.
    int fd = m_fd.exchange(-1);
    if (fd >= 0)
        ::close(fd);
    m_hostPath.clear();
}

// A zero baud or dataBits keeps the current setting; parity is 0 for none, 1 for odd, 2 for even.
Rc SerialDeviceC::configure(uint32_t baud, uint8_t dataBits, uint8_t parity)
{
    int fd = m_fd.load();
    if (fd < 0)
        return Rc::NotOpen;
    if ((dataBits != 0 && (dataBits < 5 || dataBits > 8)) || parity > 2)
        return Rc::InvalidArgument;
    termios tio = {};
    if (::tcgetattr(fd, &tio) != 0)
        return rcFromErrno(errno);
    // Speed and character size are taken before cfmakeraw, which forces eight data bits.
    speed_t keep = ::cfgetospeed(&tio);
    tcflag_t keepSize = tio.c_cflag & CSIZE;
    ::cfmakeraw(&tio);
    tio.c_cflag |= CLOCAL | CREAD;
    // CSIZE has to be cleared before a size is ORed in, or the bits left by cfmakeraw would mix
    // with it. Clearing HUPCL keeps the modem lines from dropping on the last close.
    tio.c_cflag &= ~(CSTOPB | CRTSCTS | HUPCL | PARENB | PARODD | CSIZE);
    tio.c_iflag &= ~(IXON | IXOFF | IXANY | INPCK);
    switch (dataBits)
    {
    case 0:
        tio.c_cflag |= keepSize;
        break;
    case 5:
        tio.c_cflag |= CS5;
        break;
    case 6:
        tio.c_cflag |= CS6;
        break;
    case 7:
        tio.c_cflag |= CS7;
        break;
    default:
        tio.c_cflag |= CS8;
        break;
    }
    if (parity == 1)
        tio.c_cflag |= PARENB | PARODD;
    else if (parity == 2)
        tio.c_cflag |= PARENB;
    // With both at zero the driver never waits for bytes; read does the timing.
    tio.c_cc[VMIN] = 0;
    tio.c_cc[VTIME] = 0;

    speed_t code = keep;
    bool custom = false;
    if (baud != 0 && !standardSpeed(baud, code))
        custom = true;
    if (!custom)
    {
        ::cfsetispeed(&tio, code);
        ::cfsetospeed(&tio, code);
    }
    if (::tcsetattr(fd, TCSANOW, &tio) != 0)
        return rcFromErrno(errno);
    // Must follow tcsetattr, which would otherwise put the kept speed back over the custom one.
    if (custom && !setCustomBaud(fd, baud))
        return Rc::InvalidArgument;
    return Rc::Ok;
}

uint32_t SerialDeviceC::currentBaud() const
{
    int fd = m_fd.load();
    return fd < 0 ? 0 : readCustomBaud(fd);
}

void SerialDeviceC::setTimeouts(const SerialTimeoutsT& timeouts)
{
    std::lock_guard<std::mutex> lock(m_timeoutLock);
    m_timeouts = timeouts;
}

void SerialDeviceC::setReadEnd(int byte)
{
    std::lock_guard<std::mutex> lock(m_timeoutLock);
    // Anything outside 0 to 255 turns the end byte off.
    m_readEnd = byte >= 0 && byte <= 0xFF ? byte : -1;
}

bool SerialDeviceC::setDtr(bool on)
{
    int fd = m_fd.load();
    if (fd < 0)
        return false;
    int bits = TIOCM_DTR;
    if (::ioctl(fd, on ? TIOCMBIS : TIOCMBIC, &bits) == 0)
        return true;
    // A pseudo-terminal has no modem lines.
    return errno == ENOTTY || errno == EINVAL;
}

bool SerialDeviceC::purge()
{
    int fd = m_fd.load();
    return fd >= 0 && ::tcflush(fd, TCIOFLUSH) == 0;
}

// Errors and hang-ups count as ready. The wake descriptor is only looked at, not drained, so the
// interrupt remains pending.
bool SerialDeviceC::pollFor(short events, int timeoutMs, bool& interrupted) const
{
    interrupted = false;
    pollfd fds[2] = {{m_fd.load(), events, 0}, {m_wakeFd, POLLIN, 0}};
    int n = ::poll(fds, 2, timeoutMs);
    if (n < 0)
        return false;
    if (fds[1].revents & POLLIN)
        interrupted = true;
    return (fds[0].revents & (events | POLLERR | POLLHUP | POLLNVAL)) != 0;
}

// A timeout or interrupt returns true with the bytes so far, possibly none.
bool SerialDeviceC::read(void* buffer, size_t size, size_t& count)
{
    count = 0;
    int fd = m_fd.load();
    if (fd < 0 || buffer == nullptr || size == 0)
        return false;
    SerialTimeoutsT t;
    int end = -1;
    {
        std::lock_guard<std::mutex> lock(m_timeoutLock);
        t = m_timeouts;
        end = m_readEnd;
    }
    bool immediate = t.readInterval == MAXDWORD && t.readTotalMultiplier == 0 && t.readTotalConstant == 0;
    // For example, multiplier 2, size 10 and constant 50 give 70 ms for the whole call; zero means
    // no total limit.
    uint64_t total = uint64_t(t.readTotalMultiplier) * size + t.readTotalConstant;
    uint64_t start = realMs();
    uint64_t lastByte = 0;
    auto* out = static_cast<unsigned char*>(buffer);
    for (;;)
    {
        ssize_t n = ::read(fd, out + count, size - count);
        if (n > 0)
        {
            // Only the new bytes are searched. Bytes that arrived behind the end byte in the same
            // chunk are delivered too.
            const unsigned char* taken = out + count;
            count += size_t(n);
            lastByte = realMs();
            if (count == size || (end >= 0 && std::memchr(taken, end, size_t(n)) != nullptr))
                return true;
            continue;
        }
        // Bytes already taken are still reported as a success.
        if (n < 0 && errno != EAGAIN && errno != EINTR)
            return count > 0;
        if (immediate)
            return true;
        uint64_t now = realMs();
        int64_t wait = -1;
        if (total != 0)
        {
            if (now >= start + total)
                return true;
            wait = int64_t(start + total - now);
        }
        // The gap between bytes counts only after the first one has arrived.
        if (t.readInterval != 0 && t.readInterval != MAXDWORD && count > 0)
        {
            if (now >= lastByte + t.readInterval)
                return true;
            int64_t gap = int64_t(lastByte + t.readInterval - now);
            // The nearer limit wins: 40 ms of total and 10 ms of gap left give a 10 ms poll.
            wait = wait < 0 ? gap : std::min(wait, gap);
        }
        bool interrupted = false;
        pollFor(POLLIN, int(wait), interrupted);
        if (interrupted)
            return true;
    }
}

bool SerialDeviceC::write(const void* buffer, size_t size, size_t& count)
{
    count = 0;
    int fd = m_fd.load();
    if (fd < 0)
        return false;
    if (buffer == nullptr || size == 0)
        return true;
    SerialTimeoutsT t;
    {
        std::lock_guard<std::mutex> lock(m_timeoutLock);
        t = m_timeouts;
    }
    uint64_t total = uint64_t(t.writeTotalMultiplier) * size + t.writeTotalConstant;
    // Without a configured total, the limit applies to each stall and restarts on progress; a
    // configured total is one fixed deadline.
    bool stallLimit = total == 0;
    uint64_t limit = stallLimit ? WRITE_STALL_MS : total;
    // Keeps the bytes of concurrent writers apart. The deadline is set afterwards, so waiting for
    // this lock does not use it up.
    std::lock_guard<std::mutex> lock(m_writeLock);
    uint64_t deadline = ClockC::monotonicMs() + limit;
    const auto* in = static_cast<const unsigned char*>(buffer);
    while (count < size)
    {
        ssize_t n = ::write(fd, in + count, size - count);
        if (n > 0)
        {
            count += size_t(n);
            if (stallLimit)
                deadline = ClockC::monotonicMs() + limit;
            continue;
        }
        if (n < 0 && errno != EAGAIN && errno != EINTR)
            return false;
        // A timeout is also true, so the caller must compare count with size.
        if (ClockC::monotonicMs() >= deadline)
            return true;
        // Short slices, so that a deadline on a manual clock is seen.
        bool interrupted = false;
        pollFor(POLLOUT, 20, interrupted);
    }
    return true;
}

SerialDeviceC::WaitT SerialDeviceC::waitForInput()
{
    int fd = m_fd.load();
    if (fd < 0)
        return WaitT::Failed;
    for (;;)
    {
        pollfd fds[2] = {{fd, POLLIN, 0}, {m_wakeFd, POLLIN, 0}};
        int n = ::poll(fds, 2, -1);
        if (n < 0 && errno != EINTR)
            return WaitT::Failed;
        // Checked before input, so an interrupt wins when both are ready. After EINTR both revents
        // are still zero and the loop polls again.
        if (fds[1].revents & POLLIN)
            return WaitT::Interrupted;
        // Tested before hang-up, so input that is still buffered gets read first.
        if (fds[0].revents & POLLIN)
            return WaitT::Input;
        // Hung up (no device behind the other end) or failed: no input will
        // come; the caller must not poll again at once.
        if (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL))
            return WaitT::Failed;
    }
}

// Interrupts add up in one counter, and a single clearInterrupt resets them all.
void SerialDeviceC::interruptWait()
{
    uint64_t one = 1;
    if (m_wakeFd >= 0)
        (void)!::write(m_wakeFd, &one, sizeof one);
}

void SerialDeviceC::clearInterrupt()
{
    uint64_t value = 0;
    if (m_wakeFd >= 0)
        (void)!::read(m_wakeFd, &value, sizeof value);
}

} // namespace plat
