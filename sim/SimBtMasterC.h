#pragma once
#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "platform/ThreadC.h"
#include "sim/SimGnssC.h"
#include "sim/SimSceneC.h"

namespace plat
{
class PseudoTerminalC;
}

// The simulated Bluetooth master module on the master side of the "COM8:"
// pseudo-terminal: the module's side of the AT commands the instrument
// sends (sim/README.md lists them). It runs at its own line speed and reads
// the speed the instrument set on the pseudo-terminal: what comes at another
// speed it does not understand, and it says nothing then. It finds the
// scene's peripherals and, once connected, passes bytes both ways: to the
// simulated GNSS receiver, or to the outside program on <root>/ports/BTP.
// Unpowered it hears and says nothing; power-off ends a connection.
class SimBtMasterC
{
public:
    static const char* const VERSION_LINE;
    static constexpr size_t LINE_LIMIT = 4096;

    // linkPort: the pseudo-terminal whose device side an outside program
    // opens as the "link" peripheral (none: no such peripheral connects).
    SimBtMasterC(plat::PseudoTerminalC& port, const SimSceneC& scene, plat::PseudoTerminalC* linkPort);
    ~SimBtMasterC();
    SimBtMasterC(const SimBtMasterC&) = delete;
    SimBtMasterC& operator=(const SimBtMasterC&) = delete;

    void start();
    void requestStop();
    void stop();

    void setPowered(bool powered);
    bool isPowered() const { return m_powered.load(); }
    // Every command line heard, without CR LF.
    std::vector<std::string> received() const;
    void clearReceived();
    // The connected peripheral's name ("" none).
    std::string connectedName() const;
    // The peripheral ends the connection: "+DISC:SUCCESS", command mode.
    void disconnect();
    uint32_t baud() const { return m_baud.load(); }
    uint64_t misheardBytes() const { return m_misheard.load(); }

    // The answer to one command line (no line end), as the module would;
    // it may change the module's state (speed, connection).
    std::string answer(const std::string& command);

private:
    void serve();
    void serveLink();
    void take(const char* bytes, size_t count);
    bool send(const std::string& text);
    bool sendAt(const std::string& text, uint32_t baud);
    bool writePort(plat::PseudoTerminalC& port, const std::string& text);
    const SimSceneC::BtPeripheralT* peripheral(const std::string& address) const;

    plat::PseudoTerminalC& m_port;
    plat::PseudoTerminalC* m_linkPort;
    SimSceneC m_scene;
    plat::ThreadC m_thread{plat::ThreadC::SERVICE_STACK_BYTES};
    plat::ThreadC m_linkThread{plat::ThreadC::SERVICE_STACK_BYTES};
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_powered{false};
    std::atomic<uint32_t> m_baud{115200};
    std::atomic<uint64_t> m_misheard{0};
    mutable std::mutex m_lock;
    std::mutex m_writeLock;
    std::vector<std::string> m_received;
    std::string m_pending;
    // Kept like the module's flash: name, PIN, role, bound address.
    std::string m_name = "BOLUTEK";
    std::string m_pin = "1234";
    int m_role = 0;
    std::string m_bound = "00:00:00:00:00:00";
    // The connected peripheral's index (-1 none).
    int m_connected = -1;
    SimGnssC m_gnss;
    uint32_t m_logs = 0;
    std::chrono::steady_clock::time_point m_nextLog;
};
