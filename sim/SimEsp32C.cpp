#include "sim/SimEsp32C.h"

#include <chrono>
#include <cstdlib>

#include "platform/PseudoTerminalC.h"

namespace
{
constexpr int SIMESP_WRITE_TRIES = 200;
constexpr size_t SIMESP_RECEIVED_KEPT = 1000;
const char* const SIMESP_OK = "\r\nOK\r\n";

// Query answers before anything was set.
const std::map<std::string, std::string>& simEspDefaults()
{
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
    std::string out;
    if (at >= text.size() || text[at] != '"')
        return out;
    ++at;
    while (at < text.size() && text[at] != '"')
    {
        if (text[at] == '\\' && at + 1 < text.size())
            ++at;
        out += text[at++];
    }
    if (at < text.size())
        ++at;
    if (at < text.size() && text[at] == ',')
        ++at;
    return out;
}
} // namespace

const char* const SimEsp32C::VERSION_LINES[] = {
    "AT version:2.4.0.0-orla(sim) - the simulated module of the instrument's desktop build\r\n",
    "SDK version:orla-sim-sdk 1.0.3, no radio: every network and peer is made up\r\n",
    "compile time(orla):Jan  1 2026 00:00:00, built with the instrument from the same tree\r\n",
    "Bin version:2.4.0(MINI-1), flash 4 MB, answers the AT commands the instrument sends\r\n",
    "Serial:orla-sim-0001\r\n",
    "Notes:long enough that an instrument keeping 256 bytes cuts the text\r\n",
    nullptr};

SimEsp32C::SimEsp32C(plat::PseudoTerminalC& port, const SimSceneC& scene) : m_port(port), m_scene(scene) {}

SimEsp32C::~SimEsp32C()
{
    stop();
}

void SimEsp32C::start()
{
    if (m_thread.joinable())
        return;
    m_stop.store(false);
    m_port.clearInterrupt();
    m_thread = std::thread([this] { serve(); });
}

void SimEsp32C::requestStop()
{
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_stop.store(true);
    }
    m_wake.notify_all();
    m_port.interruptWait();
}

void SimEsp32C::stop()
{
    requestStop();
    if (m_thread.joinable())
        m_thread.join();
}

void SimEsp32C::setPowered(bool powered)
{
    bool was = m_powered.exchange(powered);
    if (!powered || was)
        return;
    {
        std::lock_guard<std::mutex> lock(m_lock);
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
    if (!m_powered.load())
        return false;
    return writeAll(text);
}

bool SimEsp32C::writeAll(const std::string& text)
{
    std::lock_guard<std::mutex> lock(m_writeLock);
    size_t sent = 0;
    for (int tries = 0; sent < text.size() && tries < SIMESP_WRITE_TRIES && !m_stop.load(); ++tries)
    {
        size_t taken = 0;
        if (!m_port.writeMaster(text.data() + sent, text.size() - sent, taken))
            return false;
        sent += taken;
        if (sent < text.size())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return sent == text.size();
}

std::string SimEsp32C::value(const std::string& key) const
{
    auto it = m_values.find(key);
    if (it != m_values.end())
        return it->second;
    auto d = simEspDefaults().find(key);
    return d != simEspDefaults().end() ? d->second : "";
}

std::string SimEsp32C::answer(const std::string& command)
{
    std::lock_guard<std::mutex> lock(m_lock);
    if (m_received.size() >= SIMESP_RECEIVED_KEPT)
        m_received.erase(m_received.begin());
    m_received.push_back(command);
    const size_t cut = command.find_first_of("=?");
    const std::string name = command.substr(0, cut);
    const bool isQuery = cut != std::string::npos && command[cut] == '?';
    const bool isSet = cut != std::string::npos && command[cut] == '=';
    const std::string argument = isSet ? command.substr(cut + 1) : "";
    if (m_scene.esp32Busy)
        return "busy p...\r\n";
    for (const std::string& refused : m_scene.esp32Refused)
        if (refused == name)
            return "\r\nERROR\r\n";
    if (name == "AT")
        return SIMESP_OK;
    if (name == "ATE0" || name == "ATE1")
    {
        m_echo = name == "ATE1";
        return SIMESP_OK;
    }
    if (name == "AT+RST" || name == "AT+RESTORE")
    {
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
    if (name.rfind("AT+", 0) != 0)
        return "\r\nERROR\r\n";
    const std::string key = name.substr(3);
    if (key == "BLESCAN" && isSet)
    {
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
    if ((key == "BLEGATTSNTFY" || key == "BLEGATTSIND" || key == "BLEGATTSSETATTR") && isSet)
    {
        const size_t last = argument.rfind(',');
        m_dataDue = last == std::string::npos ? 0 : std::atol(argument.c_str() + last + 1);
        if (m_dataDue <= 0)
            return "\r\nERROR\r\n";
        return "\r\n>";
    }
    if (key == "BLESPP" && !isSet && !isQuery)
    {
        m_transparent = true;
        return "\r\nOK\r\n\r\n>";
    }
    if (key == "BLEDISCONN" && isSet)
    {
        const size_t comma = argument.find(',');
        return "+BLEDISCONN:0," + (comma == std::string::npos ? std::string("\"\"") : argument.substr(comma + 1)) +
               "\r\n" + SIMESP_OK;
    }
    if (key == "BLECONN" && isQuery)
        return SIMESP_OK;
    if (key == "CWJAP")
    {
        if (isQuery)
        {
            if (m_joined.empty())
                return "No AP\r\n" + std::string(SIMESP_OK);
            return "+CWJAP:\"" + m_joined + "\",\"24:0a:c4:00:11:22\",6,-48\r\n" + SIMESP_OK;
        }
        size_t at = 0;
        const std::string ssid = simEspUnquote(argument, at);
        const std::string password = simEspUnquote(argument, at);
        if (ssid.empty())
            return "+CWJAP:1\r\n\r\nFAIL\r\n";
        m_joined = ssid;
        m_password = password;
        return "WIFI CONNECTED\r\nWIFI GOT IP\r\n" + std::string(SIMESP_OK);
    }
    if (key == "CWLAP")
    {
        static const char* const networks[][2] = {{"3", "orla-net"}, {"4", "site-office"}, {"0", "guest"}};
        static const int rssi[] = {-52, -67, -80};
        std::string out;
        size_t at = 0;
        const std::string wanted = isSet ? simEspUnquote(argument, at) : "";
        for (size_t i = 0; i < 3; ++i)
            if (wanted.empty() || wanted == networks[i][1])
                out += "+CWLAP:(" + std::string(networks[i][0]) + ",\"" + networks[i][1] + "\"," +
                       std::to_string(rssi[i]) + ")\r\n";
        return out + SIMESP_OK;
    }
    if (key == "CWLIF" && !isSet && !isQuery)
        return "+CWLIF:\"192.168.4.2\",\"a4:cf:12:0b:7e:40\"\r\n" + std::string(SIMESP_OK);
    if (key == "CIPSTATUS" && !isSet && !isQuery)
        return "STATUS:" + std::string(m_joined.empty() ? "5" : "2") + "\r\n" + SIMESP_OK;
    if (key == "CIPSTA" && isQuery)
        return "+CIPSTA:ip:" + value("CIPSTA") + "\r\n+CIPSTA:gateway:\"192.168.4.1\"\r\n" +
               "+CIPSTA:netmask:\"255.255.255.0\"\r\n" + SIMESP_OK;
    if (isQuery)
    {
        const std::string v = value(key);
        if (v.empty())
            return "\r\nERROR\r\n";
        return "+" + key + ":" + v + "\r\n" + SIMESP_OK;
    }
    if (isSet)
    {
        if (argument.empty())
            return "\r\nERROR\r\n";
        m_values[key] = key == "BLEADDR" && argument.rfind("1,", 0) == 0 ? argument.substr(2) : argument;
        return SIMESP_OK;
    }
    static const std::set<std::string> plain = {"BLEADVSTART", "BLEADVSTOP", "BLEGATTSSRVCRE", "BLEGATTSSRVSTART",
                                                "BLEGATTSSRVSTOP"};
    return plain.count(key) != 0 ? SIMESP_OK : "\r\nERROR\r\n";
}

void SimEsp32C::take(const char* bytes, size_t count)
{
    for (size_t i = 0; i < count; ++i)
    {
        std::string reply;
        {
            std::lock_guard<std::mutex> lock(m_lock);
            if (m_dataDue > 0)
            {
                m_data += bytes[i];
                if (--m_dataDue == 0)
                    reply = "\r\nOK\r\n";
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
                if (m_pending.size() > LINE_LIMIT)
                    m_pending.clear();
            }
        }
        if (!reply.empty())
        {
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
        while (!command.empty() && (command.back() == '\n' || command.back() == '\r'))
            command.pop_back();
        if (command.empty())
            continue;
        if (m_scene.esp32Silent)
        {
            std::lock_guard<std::mutex> lock(m_lock);
            m_received.push_back(command);
            continue;
        }
        std::string out = echo ? command + "\r\n" : "";
        out += answer(command);
        writeAll(out);
    }
}

void SimEsp32C::serve()
{
    while (!m_stop.load())
    {
        if (!m_port.waitMaster(-1))
            continue;
        char chunk[512];
        size_t got = 0;
        if (!m_port.readMaster(chunk, sizeof chunk, got))
        {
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
