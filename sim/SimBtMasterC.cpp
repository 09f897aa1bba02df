/*
 * Plays a Bluetooth master module that is driven by AT commands over a pseudo-terminal. serve()
 * reads the instrument's bytes on one thread and hands them to take(), which either splits them
 * into commands for answer() or, once connected, passes them to the chosen peripheral. A second
 * thread, serveLink(), carries bytes from a "link" peripheral's terminal back to the instrument.
 * m_lock guards the connection, settings and line buffer shared with outside callers, while
 * m_writeLock keeps written texts whole. Stopping means raising m_stop, interrupting the waits and
 * then joining.
 */
#include "sim/SimBtMasterC.h"

#include "platform/PseudoTerminalC.h"

#include <thread>

namespace
{
// With the 1 ms pause after each incomplete try, writePort() gives a full terminal roughly 200 ms
// before it gives up.
constexpr int SIMBTM_WRITE_TRIES = 200;
// Bounds how long serve() sits waiting without input, and so how late a due GNSS log can go out.
constexpr int SIMBTM_WAIT_MS = 100;
// Commands beyond this count are still answered, just no longer recorded.
constexpr size_t SIMBTM_RECEIVED_KEPT = 1000;

// With start position 0, rfind can match only at the beginning and does not search the rest of the
// text.
bool simBtmBegins(const std::string& text, const char* prefix)
{
    return text.rfind(prefix, 0) == 0;
}

// 0 stands for an unknown code, which answer() turns into "ERROR".
uint32_t simBtmBaudOf(const std::string& code)
{
    if (code == "4")
        return 9600;
    if (code == "6")
        return 38400;
    if (code == "8")
        return 115200;
    return 0;
}

// A speed outside the three known ones, which the scene could set, is reported as "8".
const char* simBtmCodeOf(uint32_t baud)
{
    return baud == 9600 ? "4" : baud == 38400 ? "6" : "8";
}
} // namespace

const char* const SimBtMasterC::VERSION_LINE =
    "+BOLUTEK Firmware V2.43-orla(sim), a simulated master module of the instrument's desktop build";

// Both terminals belong to the caller and must outlive the threads. linkPort may be null: then no
// link thread runs and connecting to a "link" peripheral fails.
SimBtMasterC::SimBtMasterC(plat::PseudoTerminalC& port, const SimSceneC& scene, plat::PseudoTerminalC* linkPort)
    : m_port(port), m_linkPort(linkPort), m_scene(scene)
{
    m_baud.store(scene.btmBaud);
}

SimBtMasterC::~SimBtMasterC()
{
    stop();
}

// Does nothing while already running. The stop flag and the interrupts left by an earlier
// requestStop() are cleared before the threads start, or they would end at once.
void SimBtMasterC::start()
{
    if (m_thread.isRunning())
        return;
    m_stop.store(false);
    m_port.clearInterrupt();
    m_thread.start([this](plat::ThreadC&) { serve(); });
    if (m_linkPort != nullptr)
    {
        m_linkPort->clearInterrupt();
        m_linkThread.start([this](plat::ThreadC&) { serveLink(); });
    }
}

// The flag goes up before the interrupts, so a woken thread finds it set. Nothing is joined here,
// which lets a caller tell several boards to stop before waiting for any.
void SimBtMasterC::requestStop()
{
    m_stop.store(true);
    m_port.interruptWait();
    if (m_linkPort != nullptr)
        m_linkPort->interruptWait();
}

void SimBtMasterC::stop()
{
    requestStop();
    m_thread.join();
    m_linkThread.join();
}

void SimBtMasterC::setPowered(bool powered)
{
    // exchange returns the previous state, so repeating the current one leaves a live connection
    // alone.
    if (m_powered.exchange(powered) == powered)
        return;
    std::lock_guard<std::mutex> lock(m_lock);
    // Off ends a connection and forgets a half line; the settings stay.
    m_connected = -1;
    m_pending.clear();
}

std::vector<std::string> SimBtMasterC::received() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_received;
}

void SimBtMasterC::clearReceived()
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_received.clear();
}

std::string SimBtMasterC::connectedName() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    // m_connected is an index into the scene's peripherals, with -1 for no connection.
    return m_connected >= 0 ? m_scene.btPeripherals[size_t(m_connected)].name : std::string();
}

void SimBtMasterC::disconnect()
{
    {
        std::lock_guard<std::mutex> lock(m_lock);
        if (m_connected < 0)
            return;
        // The lock is released before the send, which may wait on a full terminal and would
        // otherwise hold up the other users of m_lock.
        m_connected = -1;
    }
    send("+DISC:SUCCESS\r\n");
}

// The result points into m_scene, which answer() relies on to work out an index. With duplicate
// addresses the first one wins.
const SimSceneC::BtPeripheralT* SimBtMasterC::peripheral(const std::string& address) const
{
    for (const SimSceneC::BtPeripheralT& p : m_scene.btPeripherals)
        if (p.address == address)
            return &p;
    return nullptr;
}

// The terminal may take only part of a text: if 6 of 10 bytes go, the next try offers the other 4.
// On false, a part may already have been written.
bool SimBtMasterC::writePort(plat::PseudoTerminalC& port, const std::string& text)
{
    std::lock_guard<std::mutex> lock(m_writeLock);
    size_t sent = 0;
    for (int tries = 0; sent < text.size() && tries < SIMBTM_WRITE_TRIES && !m_stop.load(); ++tries)
    {
        size_t taken = 0;
        if (!port.writeMaster(text.data() + sent, text.size() - sent, taken))
            return false;
        sent += taken;
        if (sent < text.size())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return sent == text.size();
}

bool SimBtMasterC::send(const std::string& text)
{
    return sendAt(text, m_baud.load());
}

bool SimBtMasterC::sendAt(const std::string& text, uint32_t baud)
{
    // At another speed than the instrument's the module's words are noise:
    // nothing the instrument could read.
    if (text.empty() || !m_powered.load() || m_port.deviceBaud() != baud)
        return false;
    return writePort(m_port, text);
}

// Only builds the reply; take() sends it. It holds m_lock throughout, so the caller must not hold
// it. Commands compared whole take no argument, while those matched by prefix read theirs directly
// after the name.
std::string SimBtMasterC::answer(const std::string& command)
{
    std::lock_guard<std::mutex> lock(m_lock);
    auto reply = [](const std::string& line) { return line + "\r\n"; };
    if (command == "AT" || command == "AT+RESET" || command == "AT+CLEAR" || command == "AT+INQC")
        return reply("OK");
    if (command == "AT+VERSION")
        return reply(VERSION_LINE);
    struct SettingT
    {
        const char* command;
        const char* answer;
        std::string* text;
    };
    const SettingT texts[] = {{"AT+NAME", "+NAME=", &m_name}, {"AT+PIN", "+PIN=", &m_pin}};
    for (const SettingT& s : texts)
        if (simBtmBegins(command, s.command))
        {
            // "AT+NAMEabc" stores "abc" and answers "+NAME=abc"; a bare "AT+NAME" just reports the
            // current text.
            const std::string value = command.substr(std::string(s.command).size());
            if (!value.empty())
                *s.text = value;
            return reply(s.answer + *s.text);
        }
    if (simBtmBegins(command, "AT+ROLE"))
    {
        const std::string value = command.substr(7);
        if (value == "0" || value == "1")
            m_role = value[0] - '0';
        else if (!value.empty())
            return reply("ERROR");
        return reply("+ROLE=" + std::to_string(m_role));
    }
    if (simBtmBegins(command, "AT+BAUD"))
    {
        const std::string value = command.substr(7);
        if (value.empty())
            return reply(std::string("+BAUD=") + simBtmCodeOf(m_baud.load()));
        const uint32_t baud = simBtmBaudOf(value);
        if (baud == 0)
            return reply("ERROR");
        // The answer still goes at the old speed; the new one counts after it.
        m_baud.store(baud);
        return reply("+BAUD=" + value);
    }
    if (command == "AT+LADDR")
        return reply("+LADDR=00:1A:7D:DA:71:13");
    if (command == "AT+STATE")
        return reply(std::string("+STATE=") + (m_connected >= 0 ? "5" : "1"));
    // This and the next two settings are echoed but not stored.
    if (simBtmBegins(command, "AT+INQM"))
        return reply("+INQM=" + command.substr(7));
    if (simBtmBegins(command, "AT+AUTOINQ"))
        return reply("+AUTOINQ=" + command.substr(10));
    if (simBtmBegins(command, "AT+AUTOCONN"))
        return reply("+AUTOCONN=" + command.substr(11));
    if (command == "AT+BIND")
        return reply("+BIND=" + m_bound);
    if (command == "AT+INQ")
    {
        // Every peripheral of the scene is listed, those that refuse a connection included.
        std::string out = reply("+INQS");
        for (const SimSceneC::BtPeripheralT& p : m_scene.btPeripherals)
            out += reply("+INQ:" + p.address + "," + p.deviceClass + "," + std::to_string(p.rssi));
        return out + reply("+INQE") + reply("+READY");
    }
    // Addresses come with ',' for ':'.
    auto address = [](std::string text) {
        for (char& c : text)
            if (c == ',')
                c = ':';
        return text;
    };
    if (simBtmBegins(command, "AT+RNAME"))
    {
        const SimSceneC::BtPeripheralT* p = peripheral(address(command.substr(8)));
        return p != nullptr ? reply("+RNAME=" + p->name) : reply("ERROR");
    }
    if (simBtmBegins(command, "AT+CONNECT"))
    {
        // "AT+CONNECT11,22,33,44,55,66" looks for 11:22:33:44:55:66. A failed attempt leaves
        // m_connected and m_bound untouched.
        const std::string wanted = address(command.substr(10));
        std::string out = reply("+CONNECTING>>" + wanted);
        const SimSceneC::BtPeripheralT* p = peripheral(wanted);
        if (p == nullptr || p->kind == "refuses" || (p->kind == "link" && m_linkPort == nullptr))
            return out + reply("+CONNECTION FAILED");
        // Pointer distance from the first peripheral gives the index.
        m_connected = int(p - m_scene.btPeripherals.data());
        m_bound = wanted;
        m_nextLog = std::chrono::steady_clock::now() + std::chrono::seconds(1);
        return out + reply("+CONNECTED");
    }
    return reply("ERROR");
}

void SimBtMasterC::take(const char* bytes, size_t count)
{
    // The state is read once per chunk, so commands that follow an AT+CONNECT in the same chunk
    // are still answered as commands.
    int connected = -1;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        connected = m_connected;
    }
    if (connected >= 0)
    {
        // Connected: the bytes are the peripheral's.
        const SimSceneC::BtPeripheralT& p = m_scene.btPeripherals[size_t(connected)];
        if (p.kind == "gnss")
            send(m_gnss.take(bytes, count));
        else if (p.kind == "link" && m_linkPort != nullptr)
            writePort(*m_linkPort, std::string(bytes, count));
        return;
    }
    std::vector<std::string> commands;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        // Bytes gather until a line is complete: "AT\r\nAT+VER" yields "AT" and keeps "AT+VER" for
        // the next chunk. A "\r\n" split across two chunks is found as well.
        m_pending.append(bytes, count);
        for (size_t end = m_pending.find("\r\n"); end != std::string::npos; end = m_pending.find("\r\n"))
        {
            commands.push_back(m_pending.substr(0, end));
            m_pending.erase(0, end + 2);
        }
        // Complete lines are already taken out, so only an overlong unfinished rest is dropped.
        if (m_pending.size() > LINE_LIMIT)
            m_pending.clear();
        // Recorded before any answer goes out, so whoever has seen an answer also finds its
        // command in received().
        for (const std::string& c : commands)
            if (!c.empty() && m_received.size() < SIMBTM_RECEIVED_KEPT)
                m_received.push_back(c);
    }
    // Runs without m_lock, because answer() takes that mutex itself.
    for (const std::string& c : commands)
    {
        if (c.empty())
            continue;
        // An answer goes at the speed the command came at ("AT+BAUD8" too).
        const uint32_t speed = m_baud.load();
        sendAt(answer(c), speed);
    }
}

void SimBtMasterC::serve()
{
    while (!m_stop.load())
    {
        const bool input = m_port.waitMaster(SIMBTM_WAIT_MS);
        if (m_stop.load())
            break;
        bool gnssLog = false;
        uint32_t logNumber = 0;
        {
            std::lock_guard<std::mutex> lock(m_lock);
            if (m_connected >= 0 && m_scene.btPeripherals[size_t(m_connected)].kind == "gnss" &&
                std::chrono::steady_clock::now() >= m_nextLog)
            {
                gnssLog = true;
                logNumber = m_logs++;
                // Stepping from the planned time rather than from now keeps the logs from
                // drifting; after a delay, the missed ones follow one per pass.
                m_nextLog += std::chrono::seconds(1);
            }
        }
        if (gnssLog)
            send(SimGnssC::bestPosLog(logNumber));
        if (!input)
            continue;
        // The bytes are read before power and speed are checked, so what arrives in the wrong
        // state is gone and not kept for later.
        char chunk[512];
        size_t got = 0;
        if (!m_port.readMaster(chunk, sizeof chunk, got) || got == 0)
            continue;
        // Unpowered, or at another speed, the module understands nothing.
        if (!m_powered.load())
            continue;
        if (m_port.deviceBaud() != m_baud.load())
        {
            // Counts only bytes lost to a speed mismatch, not those sent to an unpowered module.
            m_misheard += got;
            continue;
        }
        take(chunk, got);
    }
}

void SimBtMasterC::serveLink()
{
    while (!m_stop.load())
    {
        // requestStop() sets m_stop before it interrupts this wait, so the loop condition then
        // ends the thread.
        if (!m_linkPort->waitMaster(-1))
            continue;
        char chunk[512];
        size_t got = 0;
        if (!m_linkPort->readMaster(chunk, sizeof chunk, got) || got == 0)
        {
            // Keeps the loop from spinning when the wait reports input but the read brings none.
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            continue;
        }
        // Checked after the read, so bytes that arrive without a connection are discarded.
        bool linked = false;
        {
            std::lock_guard<std::mutex> lock(m_lock);
            linked = m_connected >= 0 && m_scene.btPeripherals[size_t(m_connected)].kind == "link";
        }
        // The outside program speaks only through a connection.
        if (linked)
            send(std::string(chunk, got));
    }
}
