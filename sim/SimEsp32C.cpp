/*
 * Plays a radio module at the far end of a pseudo-terminal. serve() reads bytes on one thread,
 * take() sorts them into data and command lines, answer() finds the reply and writeAll() writes it
 * back. A second thread, servePeers(), reads the terminals of a phone and a TCP client; their
 * bytes go through peerBytes(), which wraps them in records for the instrument, and data for them
 * leaves through toPeer(). Shared state is kept under m_lock, which methods ending in Locked
 * expect to be held already, and terminals are written after it is released. After a stop(),
 * start() has to come before openPeers(), because servePeers() leaves as soon as it sees m_stop
 * set.
 */
#include "sim/SimEsp32C.h"

#include <chrono>
#include <cstdlib>
#include <sstream>
#include <thread>

#include "platform/PseudoTerminalC.h"

namespace
{
// Writes give up after this many 1 ms tries in a row that took nothing (a
// long stream of records goes on while the instrument reads it).
constexpr int SIMESP_WRITE_TRIES = 200;
// Once the log holds this many lines, answer() drops the oldest for each new one.
constexpr size_t SIMESP_RECEIVED_KEPT = 1000;
const char* const SIMESP_OK = "\r\nOK\r\n";
const char* const SIMESP_ERROR = "\r\nERROR\r\n";
// Used in the connect and disconnect records alike, so that both name the same phone.
const char* const SIMESP_PHONE = "5c:f3:70:8a:12:34";
// Without networks in the scene the module finds these, and joins any
// network but the empty one.
const SimSceneC::WifiNetworkT SIMESP_NETWORKS[] = {
    {"orla-net", -52, 3, ""}, {"site-office", -67, 4, ""}, {"guest", -80, 0, ""}};

// Query answers before anything was set.
const std::map<std::string, std::string>& simEspDefaults()
{
    // Keys come without "AT+". Text values keep their quotes because answer() puts them unchanged
    // behind the key: "AT+BLENAME?" gives +BLENAME:"ESP32".
    static const std::map<std::string, std::string> defaults = {
        {"UART_DEF", "115200,8,1,0,3"},
        {"BLEINIT", "0"},
        {"BLEADDR", "\"24:0a:c4:09:3e:01\""},
        {"BLENAME", "\"ESP32\""},
        {"BLESCANPARAM", "0,0,0,100,50"},
        {"BLEADVPARAM", "32,64,0,0,7,0,0,\"00:00:00:00:00:00\""},
        {"BLECONNPARAM", "0,0,24,24,0,500"},
        {"BLECFGMTU", "0,23"},
        {"CWMODE", "0"},
        {"CWSAP", "\"orla-ap\",\"apsecret\",1,3,4,0"},
        {"CIPSTA", "\"192.168.4.20\""},
    };
    return defaults;
}

// A quoted text with its backslash escapes taken out; past it and a comma.
std::string simEspUnquote(const std::string& text, size_t& at)
{
    // For "a\,b","pw" the first call returns a,b and leaves at on index 7, the quote that opens
    // pw, so a second call returns pw.
    std::string out;
    // Without an opening quote the result is empty and at does not move.
    if (at >= text.size() || text[at] != '"')
        return out;
    ++at;
    while (at < text.size() && text[at] != '"')
    {
        // The character after a backslash is taken as it is, so an escaped quote does not end the
        // text. A backslash as the very last character stands for itself.
        if (text[at] == '\\' && at + 1 < text.size())
            ++at;
        out += text[at++];
    }
    // The closing quote may be missing; then the text ran to the end and there is nothing to step
    // over.
    if (at < text.size())
        ++at;
    if (at < text.size() && text[at] == ',')
        ++at;
    return out;
}
} // namespace

// The closing nullptr ends the loop in answer(), so new lines go in front of it.
const char* const SimEsp32C::VERSION_LINES[] = {
    "AT version:2.4.0.0-orla(sim) - the simulated module of the instrument's desktop build\r\n",
    "SDK version:orla-sim-sdk 1.0.3, no radio: every network and peer is made up\r\n",
    "compile time(orla):Jan  1 2026 00:00:00, built with the instrument from the same tree\r\n",
    "Bin version:2.4.0(MINI-1), flash 4 MB, answers the AT commands the instrument sends\r\n",
    "Serial:orla-sim-0001\r\n",
    "Notes:long enough that an instrument keeping 256 bytes cuts the text\r\n",
    nullptr};

// The port is held by reference and must outlive this object. The scene is copied, so later
// changes to the caller's scene have no effect here.
SimEsp32C::SimEsp32C(plat::PseudoTerminalC& port, const SimSceneC& scene) : m_port(port), m_scene(scene) {}

SimEsp32C::~SimEsp32C()
{
    // Both threads work on this object's members, so they have to end before the members go.
    stop();
}

void SimEsp32C::start()
{
    if (m_thread.isRunning())
        return;
    // Cleared before the thread starts, or serve() would see the flag of an earlier stop and leave
    // at once.
    m_stop.store(false);
    m_port.clearInterrupt();
    m_thread.start([this](plat::ThreadC&) { serve(); });
}

void SimEsp32C::requestStop()
{
    {
        // The flag is atomic, yet it is set under the lock: a thread between testing it and
        // falling asleep on m_wake would otherwise miss the notification.
        std::lock_guard<std::mutex> lock(m_lock);
        m_stop.store(true);
    }
    m_wake.notify_all();
    // The reading threads wait on their terminals without a time limit, where m_wake cannot reach
    // them, so each terminal is interrupted as well.
    m_port.interruptWait();
    if (m_phonePty)
        m_phonePty->interruptWait();
    if (m_tcpPty)
        m_tcpPty->interruptWait();
}

void SimEsp32C::stop()
{
    // The order matters: the flag and interrupts let both loops end, the join makes sure that
    // take() no longer writes to a peer terminal, and only then are those terminals freed.
    requestStop();
    m_thread.join();
    closePeers();
}

void SimEsp32C::setPowered(bool powered)
{
    // exchange() gives the former state, so only a real change acts; power-on repeated while on is
    // no second boot.
    bool was = m_powered.exchange(powered);
    if (powered == was)
        return;
    {
        // Off or booting, the radio knows no peer: they drop without a word.
        std::lock_guard<std::mutex> lock(m_lock);
        m_advertising = false;
        m_phoneConnected = false;
        m_tcpServer = false;
        for (bool& c : m_tcpConnected)
            c = false;
        // A data block cut off by the power change is dropped, and its target with it.
        m_dataTarget = DATA_KEPT;
        m_dataBlock.clear();
    }
    if (!powered)
        return;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        // Only the line and data state starts afresh. Stored settings and the joined network stay
        // through a power cycle.
        m_echo = true;
        m_transparent = false;
        m_dataDue = 0;
        m_pending.clear();
    }
    if (!m_scene.esp32Silent)
        send("\r\nready\r\n");
}

std::vector<std::string> SimEsp32C::received() const
{
    // The caller gets a copy made under the lock, so it can be read while the module thread goes
    // on recording.
    std::lock_guard<std::mutex> lock(m_lock);
    return m_received;
}

void SimEsp32C::clearReceived()
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_received.clear();
    m_data.clear();
}

std::string SimEsp32C::receivedData() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_data;
}

std::string SimEsp32C::joinedNetwork() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_joined;
}

std::string SimEsp32C::joinPassword() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_password;
}

bool SimEsp32C::send(const std::string& text)
{
    // Records that come unasked pass this power check; take() writes its replies straight through
    // writeAll().
    if (!m_powered.load())
        return false;
    return writeAll(text);
}

bool SimEsp32C::writeAll(const std::string& text)
{
    // A lock of its own keeps a reply and a peer's record, written by different threads, from
    // mixing within a text. Since it is not m_lock, a full terminal does not hold up the state
    // queries.
    std::lock_guard<std::mutex> lock(m_writeLock);
    size_t sent = 0;
    int idle = 0;
    // The terminal may take a text in parts, so the loop goes on from sent. A stop ends it early,
    // and the result is then false unless everything had gone out.
    while (sent < text.size() && idle < SIMESP_WRITE_TRIES && !m_stop.load())
    {
        size_t taken = 0;
        if (!m_port.writeMaster(text.data() + sent, text.size() - sent, taken))
            return false;
        sent += taken;
        if (taken > 0)
        {
            // Any progress starts the count again: after 199 idle tries a single accepted byte
            // gives another 200.
            idle = 0;
            continue;
        }
        ++idle;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return sent == text.size();
}

std::string SimEsp32C::value(const std::string& key) const
{
    // A value that was set goes before the default; an empty result means there is neither.
    // Callers already hold m_lock, so it is not taken here.
    auto it = m_values.find(key);
    if (it != m_values.end())
        return it->second;
    auto d = simEspDefaults().find(key);
    return d != simEspDefaults().end() ? d->second : "";
}

std::string SimEsp32C::answer(const std::string& command)
{
    // Held for the whole answer. The mutex is not recursive, so nothing called from here may lock
    // it again.
    std::lock_guard<std::mutex> lock(m_lock);
    if (m_received.size() >= SIMESP_RECEIVED_KEPT)
        m_received.erase(m_received.begin());
    m_received.push_back(command);
    // The first '=' or '?' decides: "AT+CWMODE=1" is a set with argument "1", "AT+CWMODE?" a
    // query, and "AT+BLEADVSTART" neither. A '?' inside the argument of a set stays part of it.
    const size_t cut = command.find_first_of("=?");
    const std::string name = command.substr(0, cut);
    const bool isQuery = cut != std::string::npos && command[cut] == '?';
    const bool isSet = cut != std::string::npos && command[cut] == '=';
    const std::string argument = isSet ? command.substr(cut + 1) : "";
    // Checked after recording, so received() also shows commands that a busy or refusing module
    // turned down.
    if (m_scene.esp32Busy)
        return "busy p...\r\n";
    // Compared without the argument: an entry "AT+CWJAP" refuses both the query and the join.
    for (const std::string& refused : m_scene.esp32Refused)
        if (refused == name)
            return "\r\nERROR\r\n";
    if (name == "AT")
        return SIMESP_OK;
    if (name == "ATE0" || name == "ATE1")
    {
        // take() has read the echo setting before this call, so "ATE0" itself is still echoed and
        // the next command is the first without echo.
        m_echo = name == "ATE1";
        return SIMESP_OK;
    }
    if (name == "AT+RST" || name == "AT+RESTORE")
    {
        // A restore forgets the stored settings, so queries give the defaults again; a plain reset
        // keeps them.
        if (name == "AT+RESTORE")
            m_values.clear();
        m_echo = true;
        return "\r\nOK\r\n\r\nready\r\n";
    }
    if (name == "AT+GMR")
    {
        std::string out;
        for (const char* const* line = VERSION_LINES; *line != nullptr; ++line)
            out += *line;
        return out + SIMESP_OK;
    }
    // rfind() from position 0 can match only at the start, so it tests for the prefix that
    // substr(3) then cuts off.
    if (name.rfind("AT+", 0) != 0)
        return "\r\nERROR\r\n";
    const std::string key = name.substr(3);
    bool handled = false;
    // Commands with effects beyond a stored value are tried first. "CWMODE=0", for one, must also
    // close the TCP links, which the general set further down would not do.
    std::string radio = bleAnswerLocked(key, isSet, isQuery, argument, handled);
    if (!handled)
        radio = wifiAnswerLocked(key, isSet, isQuery, argument, handled);
    if (handled)
        return radio;
    if (key == "BLESCAN" && isSet)
    {
        // Argument "0" gets a bare OK; any other argument reports one made-up device first.
        if (argument == "0")
            return SIMESP_OK;
        return "+BLESCAN:\"e4:5f:01:2a:33:10\",-61,\"0201060a094f726c612d5461\",\"\",0\r\n" + std::string(SIMESP_OK);
    }
    if (key == "BLEGATTSSRV" && isQuery)
        return "+BLEGATTSSRV:1,1,0xA002,1\r\n+BLEGATTSSRV:2,1,0xA003,1\r\n" + std::string(SIMESP_OK);
    if (key == "BLEGATTSCHAR" && isQuery)
        return "+BLEGATTSCHAR:\"char\",1,1,0xC300,0x02\r\n+BLEGATTSCHAR:\"desc\",1,1,1,0x2901\r\n"
               "+BLEGATTSCHAR:\"char\",1,2,0xC301,0x1A\r\n" +
               std::string(SIMESP_OK);
    if (key == "BLESPP" && !isSet && !isQuery)
    {
        // From the next byte on, take() keeps what arrives as data, until "+++" ends this mode.
        m_transparent = true;
        return "\r\nOK\r\n\r\n>";
    }
    if (key == "BLEDISCONN" && isSet)
    {
        // The record repeats whatever follows the first comma, or carries empty quotes when there
        // is no comma.
        const size_t comma = argument.find(',');
        return "+BLEDISCONN:0," + (comma == std::string::npos ? std::string("\"\"") : argument.substr(comma + 1)) +
               "\r\n" + SIMESP_OK;
    }
    if (key == "BLECONN" && isQuery)
        return SIMESP_OK;
    if (key == "CWLIF" && !isSet && !isQuery)
        return "+CWLIF:\"192.168.4.2\",\"a4:cf:12:0b:7e:40\"\r\n" + std::string(SIMESP_OK);
    if (key == "CIPSTATUS" && !isSet && !isQuery)
        return "STATUS:" + std::string(m_joined.empty() ? "5" : "2") + "\r\n" + SIMESP_OK;
    if (isQuery)
    {
        // A key that was neither set nor given a default answers ERROR.
        const std::string v = value(key);
        if (v.empty())
            return "\r\nERROR\r\n";
        return "+" + key + ":" + v + "\r\n" + SIMESP_OK;
    }
    if (isSet)
    {
        if (argument.empty())
            return "\r\nERROR\r\n";
        // The leading "1," of a BLEADDR set is cut off, so a later query gives the quoted address
        // alone, in the form of the default. Other arguments are stored as they came, also for
        // keys this class does not know.
        m_values[key] = key == "BLEADDR" && argument.rfind("1,", 0) == 0 ? argument.substr(2) : argument;
        return SIMESP_OK;
    }
    // BLEGATTSSRVSTART comes this far only with BLEINIT at "2"; bleAnswerLocked() has refused it
    // otherwise.
    static const std::set<std::string> plain = {"BLEADVSTART", "BLEADVSTOP", "BLEGATTSSRVCRE", "BLEGATTSSRVSTART",
                                                "BLEGATTSSRVSTOP"};
    return plain.count(key) != 0 ? SIMESP_OK : "\r\nERROR\r\n";
}

void SimEsp32C::take(const char* bytes, size_t count)
{
    // Goes byte by byte because the mode can change within a chunk. In "AT+CIPSEND=0,3\r\nabc", on
    // a connected link, the newline completes the command and makes three bytes due, so "abc" is
    // already data.
    for (size_t i = 0; i < count; ++i)
    {
        std::string reply;
        std::string block;
        int forward = -1;
        {
            std::lock_guard<std::mutex> lock(m_lock);
            // While bytes are due they are only counted: line ends and "+++" have no special
            // meaning.
            if (m_dataDue > 0)
            {
                m_data += bytes[i];
                m_dataBlock += bytes[i];
                if (--m_dataDue == 0)
                {
                    reply = "\r\nOK\r\n";
                    if (m_dataTarget == DATA_PHONE)
                    {
                        // The length is noted even when no phone is connected; only the forwarding
                        // depends on the connection.
                        m_indications.push_back(m_dataBlock.size());
                        forward = m_phoneConnected ? 0 : -1;
                    }
                    else if (m_dataTarget == DATA_TCP)
                    {
                        // The link is tested again because it may have closed since the prompt. A
                        // requested failure is used up by this block, whichever way it fails.
                        const bool fails = m_sendFails || !m_tcpConnected[m_dataLink];
                        m_sendFails = false;
                        reply = fails ? "\r\nSEND FAIL\r\n"
                                      : "\r\nRecv " + std::to_string(m_dataBlock.size()) + " bytes\r\n\r\nSEND OK\r\n";
                        // toPeer() counts the phone as 0 and TCP link n as 1 + n; -1 forwards
                        // nothing.
                        forward = fails ? -1 : 1 + m_dataLink;
                    }
                    // The block is moved out here because toPeer() takes m_lock itself and so has
                    // to run after this scope.
                    block.swap(m_dataBlock);
                    m_dataBlock.clear();
                    m_dataTarget = DATA_KEPT;
                }
            }
            else if (m_transparent)
            {
                m_data += bytes[i];
                // "+++" alone leaves the serial profile.
                if (m_data.size() >= 3 && m_data.compare(m_data.size() - 3, 3, "+++") == 0)
                {
                    m_transparent = false;
                    m_data.erase(m_data.size() - 3);
                }
            }
            else
            {
                m_pending += bytes[i];
                // An overlong line is dropped without an answer, which bounds the memory a stream
                // without newlines can take.
                if (m_pending.size() > LINE_LIMIT)
                    m_pending.clear();
            }
        }
        if (!reply.empty())
        {
            // The peer has the data before the module reports it sent.
            if (forward >= 0)
                toPeer(forward, block);
            writeAll(reply);
            continue;
        }
        std::string command;
        bool echo = false;
        {
            std::lock_guard<std::mutex> lock(m_lock);
            if (m_pending.empty() || m_pending.back() != '\n')
                continue;
            command = m_pending;
            m_pending.clear();
            echo = m_echo;
        }
        // Takes off LF, CR LF or several CRs alike. A line with nothing else in it gets neither
        // echo nor answer.
        while (!command.empty() && (command.back() == '\n' || command.back() == '\r'))
            command.pop_back();
        if (command.empty())
            continue;
        // answer() is skipped here, so the line is recorded in this branch instead.
        if (m_scene.esp32Silent)
        {
            std::lock_guard<std::mutex> lock(m_lock);
            m_received.push_back(command);
            continue;
        }
        // Echo and answer go out as one text, so no peer record can slip in between them.
        std::string out = echo ? command + "\r\n" : "";
        out += answer(command);
        {
            std::lock_guard<std::mutex> lock(m_lock);
            // Only the text waits: answer() has already set up the data block. The echo is held
            // along with it, and so is an error answer to the same command.
            if (m_holdSends && command.rfind("AT+CIPSEND=", 0) == 0)
            {
                m_heldSends += out;
                out.clear();
            }
        }
        writeAll(out);
        // Advertising or a server just started: waiting peers come in.
        std::string records;
        {
            // Runs after the answer is written, so a "+BLECONN" record follows the OK of the
            // command that started advertising.
            std::lock_guard<std::mutex> lock(m_lock);
            records = connectPeersLocked();
        }
        if (!records.empty())
            writeAll(records);
    }
}

void SimEsp32C::serve()
{
    while (!m_stop.load())
    {
        // An interrupted wait leads back to the loop condition, which is how a stop is noticed.
        if (!m_port.waitMaster(-1))
            continue;
        char chunk[512];
        size_t got = 0;
        if (!m_port.readMaster(chunk, sizeof chunk, got))
        {
            // A failed read pauses 50 ms so that the loop does not spin; waiting on m_wake lets a
            // stop cut the pause short.
            std::unique_lock<std::mutex> lock(m_lock);
            m_wake.wait_for(lock, std::chrono::milliseconds(50), [this] { return m_stop.load(); });
            continue;
        }
        // Unpowered, the module hears nothing.
        if (m_powered.load())
            take(chunk, got);
        else
            m_unheard += got;
    }
}

// ---- the far side: BLE phone and TCP clients --------------------------------------------------

std::string SimEsp32C::bleAnswerLocked(const std::string& key, bool isSet, bool isQuery, const std::string& argument,
                                       bool& handled)
{
    // Each return before the last one counts as an answer; only falling through to the end leaves
    // the command to the other handlers.
    handled = true;
    if ((key == "BLEGATTSNTFY" || key == "BLEGATTSIND" || key == "BLEGATTSSETATTR") && isSet)
    {
        // The length is the last field, however many come before it: "0,1,7,5" makes five bytes
        // due for characteristic 7. No comma, or a last field that is no number, gives 0 and so an
        // error.
        const size_t last = argument.rfind(',');
        m_dataDue = last == std::string::npos ? 0 : std::atol(argument.c_str() + last + 1);
        if (m_dataDue <= 0)
            return SIMESP_ERROR;
        // Indications and notifications on characteristic 7 reach the phone.
        int connection = -1, service = -1, characteristic = -1;
        std::sscanf(argument.c_str(), "%d,%d,%d", &connection, &service, &characteristic);
        m_dataTarget = key != "BLEGATTSSETATTR" && characteristic == 7 ? DATA_PHONE : DATA_KEPT;
        m_dataBlock.clear();
        return "\r\n>";
    }
    if (key == "BLEINIT" && isSet)
    {
        m_values[key] = argument;
        std::string out;
        // Leaving the server role ends advertising and drops a connected phone; its disconnect
        // record goes out ahead of the OK.
        if (argument != "2")
        {
            m_advertising = false;
            if (m_phoneConnected)
                out = "+BLEDISCONN:0,\"" + std::string(SIMESP_PHONE) + "\"\r\n";
            m_phoneConnected = false;
        }
        return out + SIMESP_OK;
    }
    if (key == "BLECFGMTU" && isQuery)
        return "+BLECFGMTU:0," + std::to_string(m_scene.bleMtu) + "\r\n" + SIMESP_OK;
    // Services and advertising need BLE initialised as the server.
    if ((key == "BLEADVSTART" || key == "BLEGATTSSRVSTART") && !isSet && !isQuery && value("BLEINIT") != "2")
        return SIMESP_ERROR;
    if ((key == "BLEADVSTART" || key == "BLEADVSTOP") && !isSet && !isQuery)
    {
        // A connected phone ends advertising; asked again, it stays off.
        m_advertising = key == "BLEADVSTART" && !m_phoneConnected;
        return SIMESP_OK;
    }
    handled = false;
    return "";
}

std::string SimEsp32C::wifiAnswerLocked(const std::string& key, bool isSet, bool isQuery, const std::string& argument,
                                        bool& handled)
{
    handled = true;
    // A local list, so the pointers that network() returns hold only within this call.
    std::vector<SimSceneC::WifiNetworkT> networks(m_scene.wifiNetworks);
    const bool scened = !networks.empty();
    if (!scened)
        networks.assign(std::begin(SIMESP_NETWORKS), std::end(SIMESP_NETWORKS));
    auto network = [&](const std::string& ssid) -> const SimSceneC::WifiNetworkT* {
        for (const SimSceneC::WifiNetworkT& n : networks)
            if (n.ssid == ssid)
                return &n;
        return nullptr;
    };
    if (key == "CWJAP")
    {
        if (isQuery)
        {
            if (m_joined.empty())
                return "No AP\r\n" + std::string(SIMESP_OK);
            const SimSceneC::WifiNetworkT* n = network(m_joined);
            // The scene's signal strength is used when it lists the joined network, otherwise a
            // fixed one.
            const int rssi = scened && n != nullptr ? n->rssi : -48;
            return "+CWJAP:\"" + m_joined + "\",\"24:0a:c4:00:11:22\",6," + std::to_string(rssi) + "\r\n" + SIMESP_OK;
        }
        size_t at = 0;
        const std::string ssid = simEspUnquote(argument, at);
        const std::string password = simEspUnquote(argument, at);
        // Also the way out for a join without a quoted name, since simEspUnquote() then gives
        // nothing.
        if (ssid.empty())
            return "+CWJAP:1\r\n\r\nFAIL\r\n";
        // Name and password are checked only against networks from the scene; with the built-in
        // list any name joins with any password.
        if (scened)
        {
            const SimSceneC::WifiNetworkT* n = network(ssid);
            if (n == nullptr)
                return "+CWJAP:3\r\n\r\nFAIL\r\n";
            if (n->password != password)
                return "+CWJAP:2\r\n\r\nFAIL\r\n";
        }
        // Reached only after the checks, so a failed join leaves the former network and password
        // in place.
        m_joined = ssid;
        m_password = password;
        return "WIFI CONNECTED\r\nWIFI GOT IP\r\n" + std::string(SIMESP_OK);
    }
    if (key == "CWLAP")
    {
        std::string out;
        size_t at = 0;
        // With a name, only that network is listed, and an unknown name gives a bare OK. No name,
        // or an empty one, lists them all.
        const std::string wanted = isSet ? simEspUnquote(argument, at) : "";
        for (const SimSceneC::WifiNetworkT& n : networks)
            if (wanted.empty() || wanted == n.ssid)
                out += "+CWLAP:(" + std::to_string(n.encryption) + ",\"" + n.ssid + "\"," + std::to_string(n.rssi) +
                       ")\r\n";
        return out + SIMESP_OK;
    }
    if (key == "CIPSTA" && isQuery)
    {
        // An address set by command goes first, then the scene's, then the default. The scene's is
        // quoted here because the other two already carry their quotes.
        std::string address = value("CIPSTA");
        if (m_values.count("CIPSTA") == 0 && !m_scene.wifiAddress.empty())
            address = "\"" + m_scene.wifiAddress + "\"";
        return "+CIPSTA:ip:" + address + "\r\n+CIPSTA:gateway:\"192.168.4.1\"\r\n" +
               "+CIPSTA:netmask:\"255.255.255.0\"\r\n" + SIMESP_OK;
    }
    if (key == "CIPSERVER" && isSet)
    {
        m_values[key] = argument;
        // Only new connections depend on this flag: links already connected stay so when the
        // server is stopped.
        m_tcpServer = argument.rfind("1", 0) == 0;
        return SIMESP_OK;
    }
    if (key == "CWMODE" && isSet)
    {
        m_values[key] = argument;
        if (argument == "0")
        {
            m_tcpServer = false;
            for (bool& c : m_tcpConnected)
                c = false;
        }
        return SIMESP_OK;
    }
    if (key == "CIPSEND" && isSet)
    {
        int link = -1;
        long length = 0;
        // Both numbers must be there, with the link from 0 to 4 and the length from 1 to 2048;
        // anything else is refused before the connection is looked at.
        if (std::sscanf(argument.c_str(), "%d,%ld", &link, &length) != 2 || link < 0 || link >= TCP_LINKS ||
            length <= 0 || length > 2048)
            return SIMESP_ERROR;
        if (!m_tcpConnected[link])
            return "link is not valid\r\n" + std::string(SIMESP_ERROR);
        m_dataDue = length;
        m_dataTarget = DATA_TCP;
        m_dataLink = link;
        m_dataBlock.clear();
        return std::string(SIMESP_OK) + "\r\n>";
    }
    handled = false;
    return "";
}

std::string SimEsp32C::peerLinesLocked(int peer)
{
    // Takes out complete lines and leaves the rest for later bytes: "ab\ncd" gives a record for
    // "ab\n" and keeps "cd".
    std::string out;
    std::string& pending = m_peerPending[peer];
    for (size_t end = pending.find('\n'); end != std::string::npos; end = pending.find('\n'))
    {
        out += peerRecordLocked(peer, pending.substr(0, end + 1));
        pending.erase(0, end + 1);
    }
    return out;
}

std::string SimEsp32C::peerRecordLocked(int peer, const std::string& bytes) const
{
    // The size counts the newline: "ab\n" becomes "+WRITE:0,1,5,,3,ab\n" from the phone and
    // "+IPD,0,3:ab\n" from TCP link 0.
    if (peer == 0)
        return "+WRITE:0,1,5,," + std::to_string(bytes.size()) + "," + bytes;
    return "+IPD," + std::to_string(peer - 1) + "," + std::to_string(bytes.size()) + ":" + bytes;
}

bool SimEsp32C::peerConnectedLocked(int peer) const
{
    return peer == 0 ? m_phoneConnected : m_tcpConnected[peer - 1];
}

std::string SimEsp32C::connectPeersLocked()
{
    // While unpowered, nothing connects and the peers' bytes stay where they are.
    if (!m_powered.load())
        return "";
    std::string out;
    if (!m_phoneConnected && m_advertising && !m_peerPending[0].empty())
    {
        m_phoneConnected = true;
        // After a disconnect the phone cannot come back until the instrument starts advertising
        // again.
        m_advertising = false;
        out += "+BLECONN:0,\"" + std::string(SIMESP_PHONE) + "\"\r\n+BLECFGMTU:0," + std::to_string(m_scene.bleMtu) +
               "\r\n";
    }
    // Not an else: the line that brought the phone in is delivered in the same pass, right behind
    // its connect record.
    if (m_phoneConnected)
        out += peerLinesLocked(0);
    for (int link = 0; link < TCP_LINKS; ++link)
    {
        // Unlike advertising, the server keeps running after a connection, so several links can be
        // open side by side.
        if (!m_tcpConnected[link] && m_tcpServer && !m_peerPending[1 + link].empty())
        {
            m_tcpConnected[link] = true;
            out += std::to_string(link) + ",CONNECT\r\n";
        }
        if (m_tcpConnected[link])
            out += peerLinesLocked(1 + link);
    }
    return out;
}

void SimEsp32C::peerBytes(int peer, const std::string& bytes)
{
    std::string records;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        // A peer that cannot connect yet keeps what it sent, as a phone app
        // keeps its command until the instrument shows up.
        if (!peerConnectedLocked(peer) && m_peerPending[peer].size() + bytes.size() > LINE_LIMIT)
            m_peerPending[peer].clear();
        m_peerPending[peer] += bytes;
        records = connectPeersLocked();
        // A connected peer's line longer than the module holds goes on in
        // pieces, as the module passes on what it receives: none of its
        // bytes is lost.
        if (peerConnectedLocked(peer) && m_peerPending[peer].size() > LINE_LIMIT)
        {
            records += peerRecordLocked(peer, m_peerPending[peer]);
            m_peerPending[peer].clear();
        }
    }
    if (!records.empty())
        send(records);
}

void SimEsp32C::phoneSends(const std::string& bytes)
{
    peerBytes(0, bytes);
}

void SimEsp32C::tcpSends(int link, const std::string& bytes)
{
    // peerBytes() uses the number as an index without testing it, so a link out of range is
    // ignored here.
    if (link >= 0 && link < TCP_LINKS)
        peerBytes(1 + link, bytes);
}

void SimEsp32C::toPeer(int peer, const std::string& bytes)
{
    // The pointer is fetched under the lock but written to without it. It stays valid because
    // stop() joins the module thread, the only caller, before the terminals are freed.
    plat::PseudoTerminalC* pty = nullptr;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        if (peer == 0)
        {
            m_phoneGot += bytes;
            pty = m_phonePty.get();
        }
        else if (peer >= 1 && peer <= TCP_LINKS)
        {
            m_tcpGot[peer - 1] += bytes;
            // Only link 0 has a terminal; for the others the bytes are just kept for
            // tcpReceived().
            pty = peer == 1 ? m_tcpPty.get() : nullptr;
        }
    }
    size_t sent = 0;
    // Counts every try, not just idle ones as writeAll() does. What the terminal has not taken by
    // then is dropped, though phoneReceived() or tcpReceived() still has the whole text.
    for (int tries = 0; pty != nullptr && sent < bytes.size() && tries < SIMESP_WRITE_TRIES; ++tries)
    {
        size_t taken = 0;
        if (!pty->writeMaster(bytes.data() + sent, bytes.size() - sent, taken))
            break;
        sent += taken;
        if (sent < bytes.size())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

void SimEsp32C::phoneDisconnects()
{
    std::string out;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_peerPending[0].clear();
        // A phone that was only waiting leaves without a record, since the instrument never heard
        // of it.
        if (m_phoneConnected)
            out = "+BLEDISCONN:0,\"" + std::string(SIMESP_PHONE) + "\"\r\n";
        m_phoneConnected = false;
    }
    if (!out.empty())
        send(out);
}

void SimEsp32C::tcpCloses(int link)
{
    if (link < 0 || link >= TCP_LINKS)
        return;
    std::string out;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        // With the server still running, bytes left here would connect the link again after the
        // instrument's next command.
        m_peerPending[1 + link].clear();
        if (m_tcpConnected[link])
            out = std::to_string(link) + ",CLOSED\r\n";
        m_tcpConnected[link] = false;
    }
    if (!out.empty())
        send(out);
}

bool SimEsp32C::peerCommand(const std::string& line)
{
    std::istringstream words(line);
    std::string a, b, rest;
    // A third word makes the line unknown, while extra spaces between the two words do no harm.
    words >> a >> b >> rest;
    if (!rest.empty())
        return false;
    if (a == "ble" && b == "disconnect")
        phoneDisconnects();
    else if (a == "tcp" && b == "close")
        tcpCloses(0);
    else
        return false;
    return true;
}

std::string SimEsp32C::phoneReceived() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_phoneGot;
}

std::string SimEsp32C::tcpReceived(int link) const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return link >= 0 && link < TCP_LINKS ? m_tcpGot[link] : std::string();
}

std::vector<size_t> SimEsp32C::indicationLengths() const
{
    // One entry for each finished block on characteristic 7, notification or indication, whether
    // or not a phone was there to get it.
    std::lock_guard<std::mutex> lock(m_lock);
    return m_indications;
}

void SimEsp32C::clearPeerRecords()
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_phoneGot.clear();
    for (std::string& t : m_tcpGot)
        t.clear();
    m_indications.clear();
}

bool SimEsp32C::isAdvertising() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_advertising;
}

bool SimEsp32C::isPhoneConnected() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_phoneConnected;
}

bool SimEsp32C::isTcpServerRunning() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_tcpServer;
}

void SimEsp32C::failNextSend()
{
    std::lock_guard<std::mutex> lock(m_lock);
    // Used up when the data of a TCP send is complete, so that send still gets its prompt first.
    m_sendFails = true;
}

void SimEsp32C::holdSends(bool hold)
{
    std::string kept;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_holdSends = hold;
        // Answers held back from several sends come out together, in the order they were given.
        if (!hold)
            kept.swap(m_heldSends);
    }
    if (!kept.empty())
        writeAll(kept);
}

void SimEsp32C::servePeers()
{
    // Both peers on one thread: they are idle almost always.
    plat::PseudoTerminalC* const peers[2] = {m_phonePty.get(), m_tcpPty.get()};
    while (!m_stop.load())
    {
        // The position in these arrays is also the peer number for peerBytes(): 0 is the phone and
        // 1 is TCP link 0.
        bool ready[2] = {false, false};
        if (!plat::PseudoTerminalC::waitMasters(peers, 2, ready, -1))
            continue;
        bool failed = false;
        for (int peer = 0; peer < 2; ++peer)
        {
            if (!ready[peer])
                continue;
            char chunk[512];
            size_t got = 0;
            // A read that brings nothing counts as failed too. The other peer is still served in
            // this round before the pause.
            if (!peers[peer]->readMaster(chunk, sizeof chunk, got) || got == 0)
                failed = true;
            else
                peerBytes(peer, std::string(chunk, got));
        }
        if (failed)
        {
            std::unique_lock<std::mutex> lock(m_lock);
            m_wake.wait_for(lock, std::chrono::milliseconds(50), [this] { return m_stop.load(); });
        }
    }
}

bool SimEsp32C::openPeers(const std::string& phoneLink, const std::string& tcpLink)
{
    closePeers();
    // Kept in locals until every step has worked, so a failure leaves the members empty and frees
    // both terminals on return.
    auto phone = std::make_unique<plat::PseudoTerminalC>();
    auto tcp = std::make_unique<plat::PseudoTerminalC>();
    if (phone->open() != plat::Rc::Ok || tcp->open() != plat::Rc::Ok ||
        plat::publishLink(phoneLink, phone->devicePath()) != plat::Rc::Ok ||
        plat::publishLink(tcpLink, tcp->devicePath()) != plat::Rc::Ok)
    {
        // The second link can fail after the first was published, so both names are taken back.
        plat::removeLink(phoneLink);
        plat::removeLink(tcpLink);
        return false;
    }
    m_phoneLink = phoneLink;
    m_tcpLink = tcpLink;
    m_phonePty = std::move(phone);
    m_tcpPty = std::move(tcp);
    // Started last, because servePeers() reads the terminal pointers once, at its beginning.
    m_peerThread.start([this](plat::ThreadC&) { servePeers(); });
    return true;
}

void SimEsp32C::closePeers()
{
    if (m_phonePty)
        m_phonePty->interruptWait();
    if (m_tcpPty)
        m_tcpPty->interruptWait();
    // The thread holds plain pointers to both terminals, so it has to end before they are reset.
    m_peerThread.join();
    // The terminal number may go to another program: no link may lead there.
    if (!m_phoneLink.empty())
        plat::removeLink(m_phoneLink);
    if (!m_tcpLink.empty())
        plat::removeLink(m_tcpLink);
    // Forgetting the names keeps a second call, as when the destructor follows a stop(), from
    // removing links that others may have published since.
    m_phoneLink.clear();
    m_tcpLink.clear();
    m_phonePty.reset();
    m_tcpPty.reset();
}
