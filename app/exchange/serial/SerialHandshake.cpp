#include "app/exchange/serial/SerialHandshake.h"

#include <cstdio>
#include <cstring>

namespace
{
const std::uint16_t SERIAL_CAD_RELOAD = 60;
const std::uint16_t SERIAL_SETOUT_RELOAD = 10;

SerialHandshakeStateT g_serialHandshake;

// The six-bit sum as the senders have always made it: bytes from 0x80 on
// count as negative, the remainder truncates toward zero and is kept as an
// unsigned 16-bit number (the same value modulo 64).
std::uint16_t addSum6(std::uint16_t running, char byte)
{
    return static_cast<std::uint16_t>((static_cast<int>(running) + static_cast<signed char>(byte)) % 64);
}

void frameSum6(char* line)
{
    std::uint16_t running = 0;
    for (char* p = line; *p != '\0'; ++p)
    {
        if (*p == SERIAL_CHECKSUM_PLACEHOLDER)
        {
            *p = static_cast<char>((running + 32) & 0xFF);
            running = 0;
        }
        else
        {
            running = addSum6(running, *p);
        }
    }
}

void frameXor(char* line)
{
    unsigned running = 0;
    for (char* p = line; *p != '\0'; ++p)
    {
        if (*p != SERIAL_CHECKSUM_PLACEHOLDER)
        {
            running ^= static_cast<unsigned char>(*p);
            continue;
        }
        char digits[4] = {};
        std::snprintf(digits, sizeof digits, "%03u", running & 0xFFu);
        p[0] = digits[0];
        if (p[1] != '\0')
        {
            p[1] = digits[1];
            if (p[2] != '\0')
                p[2] = digits[2];
        }
        // The scan goes on after the placeholder: the digits just written
        // count for the next checksum.
        running = 0;
    }
}

// Where the checksum ends a line: followed by the end of the text or by a
// line feed.
bool endsLine(const char* text, std::size_t at, std::size_t length)
{
    return at + 1 == length || (at + 1 < length && text[at + 1] == '\n');
}

bool verifySum6(const char* line)
{
    const std::size_t length = std::strlen(line);
    bool result = false;
    std::uint16_t running = 0;
    std::size_t i = 0;
    while (i < length)
    {
        // The checksum character stands before a comma that ends the line.
        if (i + 1 < length && line[i + 1] == ',' && endsLine(line, i + 1, length))
        {
            result = static_cast<unsigned char>(line[i]) == ((running + 32) & 0xFF);
            running = 0;
            i += 3; // the checksum, the comma and the line feed
            continue;
        }
        running = addSum6(running, line[i]);
        ++i;
    }
    return result;
}

bool verifyXor(const char* line)
{
    const std::size_t length = std::strlen(line);
    bool result = false;
    unsigned running = 0;
    std::size_t i = 0;
    while (i < length)
    {
        if (i + 3 < length && line[i + 3] == SERIAL_ETX && endsLine(line, i + 3, length))
        {
            unsigned value = 0;
            bool digits = true;
            for (std::size_t k = i; k < i + 3; ++k)
            {
                digits = digits && line[k] >= '0' && line[k] <= '9';
                value = value * 10 + static_cast<unsigned>(line[k] - '0');
            }
            result = digits && value == running;
            running = 0;
            i += 5; // the digits, ETX and the line feed
            continue;
        }
        running ^= static_cast<unsigned char>(line[i]);
        ++i;
    }
    return result;
}
} // namespace

SerialHandshakeStateT& serialHandshakeState()
{
    return g_serialHandshake;
}

void resetSerialHandshake()
{
    g_serialHandshake = SerialHandshakeStateT{};
}

void enterCadHandshake()
{
    g_serialHandshake.mode = SERIAL_HANDSHAKE_CAD;
    g_serialHandshake.reload = SERIAL_CAD_RELOAD;
    g_serialHandshake.countdown = SERIAL_CAD_RELOAD;
    g_serialHandshake.lineFormat = SERIAL_LINE_SUM6;
}

void enterSetoutHandshake()
{
    g_serialHandshake.mode = SERIAL_HANDSHAKE_SETOUT;
    g_serialHandshake.reload = SERIAL_SETOUT_RELOAD;
    g_serialHandshake.countdown = SERIAL_SETOUT_RELOAD;
    g_serialHandshake.lineFormat = SERIAL_LINE_XOR;
}

bool acceptHandshakeReply(const char* line)
{
    const char* text = line != nullptr ? line : "";
    switch (g_serialHandshake.mode)
    {
    case SERIAL_HANDSHAKE_PLAIN:
        return text[0] == '?';
    case SERIAL_HANDSHAKE_CAD:
    case SERIAL_HANDSHAKE_SETOUT:
        if (text[0] == SERIAL_ACK)
        {
            g_serialHandshake.countdown = g_serialHandshake.reload;
            return true;
        }
        if (g_serialHandshake.countdown > 0)
            --g_serialHandshake.countdown;
        return false;
    default:
        return false;
    }
}

bool isHandshakeAlive()
{
    return g_serialHandshake.countdown != 0;
}

void frameOutputLine(char* line)
{
    if (line == nullptr)
        return;
    if (g_serialHandshake.lineFormat == SERIAL_LINE_SUM6)
        frameSum6(line);
    else if (g_serialHandshake.lineFormat == SERIAL_LINE_XOR)
        frameXor(line);
}

bool verifyLineChecksum(const char* line)
{
    if (g_serialHandshake.lineFormat == SERIAL_LINE_SUM6)
        return line != nullptr && verifySum6(line);
    if (g_serialHandshake.lineFormat == SERIAL_LINE_XOR)
        return line != nullptr && verifyXor(line);
    return true;
}
