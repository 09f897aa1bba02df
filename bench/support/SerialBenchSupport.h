// What the benchmarks of the simulated boards and the serial channels share:
// a temporary instrument root with the default pools, the median and
// percentiles of samples, the bare round trip of one command line over a
// simulated board's pseudo-terminal, and a plain pty echo and an echo through
// a null-modem link to compare with.
#pragma once
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/InstrumentRoot.h"
#include "platform/PseudoTerminalC.h"
#include "platform/SerialDeviceC.h"

namespace benchsupport
{

// A new root under the temporary folder named after stem, made the instrument
// root, with the default pool files and device properties; false on failure.
inline bool makeBenchRoot(const char* stem, std::string& base)
{
    namespace fs = std::filesystem;
    base = (fs::temp_directory_path() / (std::string(stem) + "-XXXXXX")).string();
    if (::mkdtemp(base.data()) == nullptr || plat::setInstrumentRoot(base) != plat::Rc::Ok)
        return false;
    std::error_code ec;
    fs::create_directories(base + "/Windows", ec);
    fs::create_directories(base + "/Internal Memory/System", ec);
    for (const char* name : {"CPLDEFAULT.conf", "SPLDEFAULT.conf", "FACTORYDEF.conf", "DeviceProperties.txt"})
        if (!fs::copy_file(std::string(ORLA_RESOURCE_DIR) + "/Windows/" + name, base + "/Windows/" + name, ec))
            return false;
    return true;
}

inline double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

// Microseconds from the command written on the port to the board's whole
// reply line, samples times; empty when the port does not open.
inline std::vector<double> bareLineRoundTrips(const char16_t* portName, const std::string& command, int samples)
{
    using Clock = std::chrono::steady_clock;
    plat::SerialDeviceC port;
    std::vector<double> us;
    if (port.open(portName) != plat::Rc::Ok)
        return us;
    plat::SerialTimeoutsT immediate;
    immediate.readInterval = plat::SerialDeviceC::MAXDWORD;
    port.setTimeouts(immediate);
    char buf[256];
    for (int i = 0; i < samples; ++i)
    {
        const auto start = Clock::now();
        size_t n = 0;
        port.write(command.data(), command.size(), n);
        std::string line;
        while (line.find("\r\n") == std::string::npos)
        {
            port.waitForInput();
            size_t got = 0;
            port.read(buf, sizeof buf, got);
            line.append(buf, got);
        }
        us.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
    }
    port.close();
    return us;
}

// The p-quantile (0 to 1) of the samples.
inline double percentile(std::vector<double> v, double p)
{
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(p * double(v.size())))];
}

// Writes all of text to a descriptor, however many writes it takes.
inline void writeAll(int fd, const char* text, size_t size)
{
    size_t done = 0;
    while (done < size)
    {
        ssize_t n = ::write(fd, text + done, size - done);
        if (n > 0)
            done += size_t(n);
    }
}

// A thread that sends back what the device side reads, until a read starts
// with 'q'.
inline std::thread echoOn(int device)
{
    return std::thread([device] {
        char buf[256];
        for (;;)
        {
            ssize_t n = ::read(device, buf, sizeof buf);
            if (n <= 0 || buf[0] == 'q')
                return;
            writeAll(device, buf, size_t(n));
        }
    });
}

// Microseconds of writing line on a pty master until an echo thread on the
// device side has sent it back, samples times.
inline std::vector<double> ptyEchoRoundTrips(const char* line, int samples)
{
    using Clock = std::chrono::steady_clock;
    const size_t length = std::char_traits<char>::length(line);
    plat::PseudoTerminalC pty;
    pty.open();
    int device = ::open(pty.devicePath().c_str(), O_RDWR | O_NOCTTY);
    std::thread echo = echoOn(device);
    std::vector<double> us;
    for (int i = 0; i < samples; ++i)
    {
        auto start = Clock::now();
        size_t sent = 0;
        while (sent < length)
        {
            size_t n = 0;
            pty.writeMaster(line + sent, length - sent, n);
            sent += n;
        }
        size_t got = 0;
        char buf[64];
        while (got < length)
        {
            size_t n = 0;
            pty.readMaster(buf, sizeof buf, n);
            got += n;
        }
        us.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
    }
    size_t n = 0;
    pty.writeMaster("q", 1, n);
    echo.join();
    ::close(device);
    return us;
}

// Microseconds of writing line on the client end of a null-modem link until
// an echo thread on its instrument end has sent it back through the relay,
// samples times: the cable's path without the instrument.
inline std::vector<double> relayEchoRoundTrips(const char* line, int samples)
{
    using Clock = std::chrono::steady_clock;
    const size_t length = std::char_traits<char>::length(line);
    plat::NullModemLinkC link;
    std::vector<double> us;
    if (link.open() != plat::Rc::Ok)
        return us;
    int device = ::open(link.instrumentPath().c_str(), O_RDWR | O_NOCTTY);
    int client = ::open(link.clientPath().c_str(), O_RDWR | O_NOCTTY);
    std::thread echo = echoOn(device);
    char buf[256];
    for (int i = 0; i < samples; ++i)
    {
        auto start = Clock::now();
        writeAll(client, line, length);
        size_t got = 0;
        while (got < length)
        {
            ssize_t n = ::read(client, buf, sizeof buf);
            if (n > 0)
                got += size_t(n);
        }
        us.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
    }
    writeAll(client, "q", 1);
    echo.join();
    ::close(client);
    ::close(device);
    link.close();
    return us;
}

} // namespace benchsupport
