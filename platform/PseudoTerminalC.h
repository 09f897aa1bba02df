#pragma once
#include "platform/InstrumentRoot.h"
#include "platform/ThreadC.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace plat
{

// A pseudo-terminal of the host: the master side stays here, the device side
// has a path ("/dev/pts/N") that a port opens like a serial device. The
// device side is in raw mode from the start (no echo, no CR to LF) and a
// descriptor of it is kept open, so that the master is never hung up while
// the port is closed and reopened (a hung-up master makes poll report it
// ready forever).
class PseudoTerminalC
{
public:
    PseudoTerminalC() = default;
    ~PseudoTerminalC();
    PseudoTerminalC(const PseudoTerminalC&) = delete;
    PseudoTerminalC& operator=(const PseudoTerminalC&) = delete;

    Rc open();
    void close();
    bool isOpen() const { return m_master >= 0; }
    const std::string& devicePath() const { return m_path; }
    // The line speed the device side is set to (whoever opened it set it);
    // 0 while closed.
    uint32_t deviceBaud() const;

    // The master side, without waiting: true with what was read or taken.
    bool readMaster(void* buffer, size_t size, size_t& count);
    bool writeMaster(const void* buffer, size_t size, size_t& count);
    // Waits up to timeoutMs (real time, -1 without end) for input on the
    // master side; true when there is some, false at the time-out or once
    // interruptWait was called.
    bool waitMaster(int timeoutMs);
    // Ends a waitMaster that blocks now or starts later, until
    // clearInterrupt: whoever serves the master stops without a poll time-out.
    void interruptWait();
    void clearInterrupt();
    // waitMaster on several terminals at once, for one thread that serves
    // them all: true when one has input (ready[i] tells which), false at the
    // time-out or once any of them was interrupted.
    static bool waitMasters(PseudoTerminalC* const* terminals, size_t count, bool* ready, int timeoutMs);

private:
    friend class NullModemLinkC;
    // Without a wake-up of its own (interruptWait does nothing), for a
    // terminal whose master someone else's wait serves.
    Rc open(bool wakeable);
    int m_master = -1;
    int m_keptDevice = -1;
    int m_wakeFd = -1;
    std::string m_path;
};

// Null-modem cables between pairs of pseudo-terminals: what is written on
// one device side of a cable is read on the other. The instrument opens one
// end, an outside program the other. One relay thread serves every cable of
// the link (a thread per cable costs the start its creation and stack for
// cables that are idle almost always); it copies between the two masters of
// a cable through buffers of RELAY_BYTES; when a side stops reading, the
// relay stops taking from the other, whose writes then run into their
// time-out, and the other cables go on.
class NullModemLinkC
{
public:
    static constexpr size_t RELAY_BYTES = 4096;

    NullModemLinkC() = default;
    ~NullModemLinkC();
    NullModemLinkC(const NullModemLinkC&) = delete;
    NullModemLinkC& operator=(const NullModemLinkC&) = delete;

    Rc open(size_t cables = 1);
    void close();
    bool isOpen() const { return !m_instrument.empty(); }
    size_t cables() const { return m_instrument.size(); }
    const std::string& instrumentPath(size_t cable = 0) const { return m_instrument.at(cable)->devicePath(); }
    const std::string& clientPath(size_t cable = 0) const { return m_client.at(cable)->devicePath(); }

private:
    void relay();

    std::vector<std::unique_ptr<PseudoTerminalC>> m_instrument;
    std::vector<std::unique_ptr<PseudoTerminalC>> m_client;
    int m_wakeFd = -1;
    ThreadC m_thread{ThreadC::SERVICE_STACK_BYTES};
};

// Makes linkPath a symbolic link to target, replacing what was there in one
// step (a client that reopens the name finds the old or the new device,
// never nothing); the parent folders are made.
Rc publishLink(const std::string& linkPath, const std::string& target);
// Removes a published link (only a symbolic link; anything else stays).
Rc removeLink(const std::string& linkPath);

// For programs that serve until interrupted: block SIGINT and SIGTERM before
// any thread is made (threads inherit the mask), then wait for one of them.
void blockTerminationSignals();
void waitForTerminationSignal();

} // namespace plat
