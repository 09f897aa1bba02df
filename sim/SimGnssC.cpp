/*
 * Plays the receiver's side of a serial conversation. take collects bytes in m_pending, cuts them
 * into lines at CR LF and hands each line to answer, which checks the frame and checksum and picks
 * a fixed reply by sentence kind and key; sentence wraps the reply body for sending. bestPosLog
 * stands apart from this path and depends on its number alone, so only take changes the object.
 */
#include "sim/SimGnssC.h"

#include <cstdio>
#include <vector>

namespace
{
constexpr size_t SIMGNSS_LINE_LIMIT = 4096;

unsigned char simGnssXor(const std::string& text, size_t from, size_t to)
{
    unsigned char sum = 0;
    for (size_t i = from; i < to; ++i)
        sum ^= static_cast<unsigned char>(text[i]);
    return sum;
}

// The position log carries a CRC-32 of its own kind; the instrument does
// not test it.
uint32_t simGnssCrc32(const std::string& text)
{
    uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char c : text)
    {
        crc ^= c;
        // 0u - (crc & 1u) is all ones when the low bit is set and zero otherwise, so the
        // polynomial goes in without a branch.
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

std::vector<std::string> simGnssFields(const std::string& body)
{
    // One empty field to begin with, so "a,,b" gives three fields and an empty body gives one.
    std::vector<std::string> out(1);
    for (char c : body)
    {
        if (c == ',')
            out.emplace_back();
        else
            out.back() += c;
    }
    return out;
}
} // namespace

std::string SimGnssC::sentence(const std::string& body)
{
    const std::string text = "$" + body;
    char tail[8];
    std::snprintf(tail, sizeof tail, "*%02X\r\n", unsigned(simGnssXor(text, 1, text.size())));
    return text + tail;
}

std::string SimGnssC::answer(const std::string& line)
{
    // A sentence from the instrument: "$PQRV" Q|S ",KEY,..." "*HH".
    const size_t star = line.rfind('*');
    // Exactly two characters must follow the star, so a sentence with anything after its checksum
    // gets no answer.
    if (line.size() < 8 || line[0] != '$' || star == std::string::npos || star + 3 != line.size())
        return {};
    char expected[3];
    // Upper-case digits only: a checksum sent as "*5a" does not match "5A".
    std::snprintf(expected, sizeof expected, "%02X", unsigned(simGnssXor(line, 1, star)));
    if (line.compare(star + 1, 2, expected) != 0)
        return {};
    const std::vector<std::string> f = simGnssFields(line.substr(1, star - 1));
    if (f.size() < 2 || (f[0] != "PQRVQ" && f[0] != "PQRVS"))
        return {};
    const bool set = f[0] == "PQRVS";
    const std::string& key = f[1];
    if (set && (key == "CNF" || key == "CTL"))
        return sentence("PQRVR,ACK," + key + ",0");
    if (!set && key == "INF")
        // Thirteen fields: model, serial, firmware, hardware, board, channels,
        // rate, constellations, antenna, licence, boot, uptime, status.
        return sentence("PQRVR,INF,ORLA-GNSS,SIM0001,1.4.2,B2,MB-7,184,5,GREC,ANT-1,RTK,BOOT-3,3600,0");
    if (!set && key == "CNF")
        return sentence("PQRVR,CNF,base,0,200");
    if (!set && key == "CTL")
        return sentence("PQRVR,CTL,128,0");
    return sentence("PQRVR,ACK," + key + ",1");
}

std::string SimGnssC::bestPosLog(uint32_t n)
{
    char body[256];
    std::snprintf(body, sizeof body,
                  "BESTPOSA,COM1,0,55.0,FINESTEERING,2345,%u.000,02000000,b1f6,16809;"
                  "SOL_COMPUTED,SINGLE,47.40123456,8.50123456,452.1234,48.2000,WGS84,1.2031,1.0142,2.3315,"
                  "\"\",0.000,0.000,14,12,12,0,00,06,00,33",
                  unsigned(345600 + n));
    char tail[16];
    // The checksum covers the body without its '#'; log 5 carries the second 345605.000.
    std::snprintf(tail, sizeof tail, "*%08x\r\n", unsigned(simGnssCrc32(body)));
    return std::string("#") + body + tail;
}

std::string SimGnssC::take(const char* bytes, size_t count)
{
    std::string out;
    m_pending.append(bytes, count);
    for (size_t end = m_pending.find("\r\n"); end != std::string::npos; end = m_pending.find("\r\n"))
    {
        const std::string line = m_pending.substr(0, end);
        m_pending.erase(0, end + 2);
        const std::string reply = answer(line);
        if (!reply.empty())
        {
            ++m_answered;
            out += reply;
        }
    }
    // No CR LF is left here, so what remains is one unfinished line, dropped beyond 4096 bytes.
    if (m_pending.size() > SIMGNSS_LINE_LIMIT)
        m_pending.clear();
    return out;
}
