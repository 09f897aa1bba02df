// Command lines reach the serial interface from any peer. Any line is cut
// into tokens within their 16 characters, parsed to a command code or
// rejected, and its checksum checked in each line format, within bounds.
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/online/SerialCommandParser.h"
#include "app/exchange/serial/SerialHandshake.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string line(reinterpret_cast<const char*>(data), size);
    const int command = parseSerialCommand(line.c_str());
    if (command != -1 && (command < SERIAL_CMD_FIRST || command > SERIAL_CMD_LAST))
        __builtin_trap();
    if (getSerialTokenCount() > SERIAL_MAX_TOKENS)
        __builtin_trap();
    getSerialNumberToken(1);
    getSerialNameArgument();
    for (std::uint8_t format : {SERIAL_LINE_PLAIN, SERIAL_LINE_SUM6, SERIAL_LINE_XOR})
    {
        serialHandshakeState().lineFormat = format;
        verifyLineChecksum(line.c_str());
    }
    resetSerialHandshake();
    return 0;
}
